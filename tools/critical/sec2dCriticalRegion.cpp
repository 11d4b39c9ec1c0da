#include "sec2dCriticalRegion.h"

#include "tvCriticalRegionHost.h"

#include "hvpexEdge.h"
#include "hvpexImpExp.h"
#include "hvpexLibBody.h"
#include "hvpexLibrary.h"
#include "hvpexLoop.h"
#include "hvpexSectionFace.h"

#include <algorithm>

namespace {
constexpr float kNoExtreme = 1e9f;
} // namespace

sec2dCriticalRegion::sec2dCriticalRegion(const std::string& title, ILumoCamera* camera,
                                         tvICriticalRegionHost* host)
    : tvCriticalRegion(title, camera, host) {
    m_color = kEdgeRegionColor;
}

void sec2dCriticalRegion::Reset() {
    tvCriticalRegion::Reset();
    m_rep = -1;
}

double sec2dCriticalRegion::GetRepresentativeValue() const {
    hvpexEdge* e = GetRepresentativeEdge();
    return e ? e->GetDisplayValue() : -1.0;
}

bool sec2dCriticalRegion::SectionNormal(hvpexVec3& out) const {
    return Host() && Host()->IsToolRunning() && Host()->GetSectionNormal(out);
}

void sec2dCriticalRegion::Select(hvpexVec3& out) {
    m_selected = true;
    hvpexVec3 n;
    if (m_rep >= 0 && SectionNormal(n)) out = n;
    UpdateGlColor();
}

void sec2dCriticalRegion::GetLocation(hvpexVec3& point, hvpexVec3& normal) {
    const hvpexEdge* e = GetRepresentativeEdge();
    if (!e) return;
    e->GetMidPoint(point);
    hvpexVec3 n;
    if (SectionNormal(n)) e->GetInPlaneNormal(n, normal);
}

void sec2dCriticalRegion::ComputeArea() {
    m_area = 0.0;
    for (hvpexEdge* e : m_edges)
        m_area += e->GetLength();
}

void sec2dCriticalRegion::ComputeMin() {
    ComputeEdgeExtreme(false);
}

void sec2dCriticalRegion::ComputeMax() {
    ComputeEdgeExtreme(true);
}

void sec2dCriticalRegion::ComputeEdgeExtreme(bool maximum) {
    for (hvpexEdge* e : m_edges)
        for (const hvpexVec3* p : {&e->GetStart(), &e->GetEnd()}) {
            const double c[3] = {p->x, p->y, p->z};
            for (int i = 0; i < 3; ++i) {
                m_box[i] = std::min(m_box[i], c[i]);
                m_box[i + 3] = std::max(m_box[i + 3], c[i]);
            }
        }
    m_rep = -1;
    float best = maximum ? -kNoExtreme : kNoExtreme;
    for (size_t i = 0; i < m_edges.size(); ++i) {
        const float v = static_cast<float>(m_edges[i]->GetDisplayValue());
        if (v < 0.0f) continue;
        if (maximum ? v > best : v < best) {
            best = v;
            m_rep = static_cast<int>(i);
        }
    }
    (maximum ? m_max : m_min) = m_rep >= 0 ? best : -1.0f;
    KeepCameraState();
}

void sec2dCriticalRegion::Draw(bool) {
    if (Host()) Host()->DrawSectionRegion(*this, m_glColor);
}

void sec2dCriticalRegion::DrawSelected(bool) {
    float rgba[4];
    GetEmphasisColor(rgba);
    if (Host()) Host()->DrawSectionRegion(*this, rgba);
}

void sec2dCriticalRegion::AddEdge(hvpexEdge* edge, const tvEdgePlace& place) {
    m_edges.push_back(edge);
    m_places.push_back(place);
}

bool sec2dCriticalRegion::ContainsEdge(const hvpexEdge* edge) const {
    return std::find(m_edges.begin(), m_edges.end(), edge) != m_edges.end();
}

void sec2dCriticalRegion::Rebind(std::vector<hvpexEdge*> edges, std::vector<tvEdgePlace> places,
                                 int representative) {
    m_edges = std::move(edges);
    m_places = std::move(places);
    m_rep = representative >= 0 && representative < static_cast<int>(m_edges.size()) ? representative : -1;
}

void sec2dCriticalRegion::SaveToRecord(hvpexImpExpRegion& record, tvRegionLocator&) {
    SaveCommonFields(record);
    // The representative names its own loop: the same as the region's unless the region runs over
    // loops that touch.
    tvEdgePlace rep{m_body, m_sectionFace, m_loop, -1};
    if (m_rep >= 0) rep = m_places[size_t(m_rep)];
    record.element = rep.position;
    record.faceId = rep.face;
    record.bodyId = rep.body;
    record.loopIndex = rep.loop;
    record.ClearFacets();
    for (const tvEdgePlace& p : m_places) {
        auto* ref = new hvpexImpExpRegionFacet;
        ref->element = p.position;
        ref->faceId = p.face;
        ref->bodyId = p.body;
        ref->loopIndex = p.loop;
        record.AddFacet(ref);
    }
    record.facetCount = static_cast<int32_t>(m_places.size());
}

bool sec2dCriticalRegion::LoadFromRecord(const hvpexImpExpRegion& record) {
    hvpexLibrary* library = Host() ? Host()->GetLibrary() : nullptr;
    const tvEdgePlace rep{record.bodyId, record.faceId, record.loopIndex, record.element};
    hvpexEdge* representative = tvResolveSectionEdge(library, rep);
    if (!representative) return false;
    m_min = record.minValue;
    m_max = record.maxValue;
    SetPlace(rep.loop, rep.face, rep.body);
    LoadCommonFields(record);
    m_edges.clear();
    m_places.clear();
    m_rep = -1;
    hvpexCursorList& refs = const_cast<hvpexCursorList&>(record.facets);
    for (int i = 0; i < refs.GetCount(); ++i) {
        const auto* ref = static_cast<const hvpexImpExpRegionFacet*>(refs.GetAt(i)->element);
        const tvEdgePlace place{ref->bodyId, ref->faceId, ref->loopIndex, ref->element};
        hvpexEdge* e = tvResolveSectionEdge(library, place);
        if (!e) continue;
        if (e == representative && m_rep < 0) m_rep = static_cast<int>(m_edges.size());
        AddEdge(e, place);
    }
    // A representative outside the listed edges still marks the region's extreme.
    if (m_rep < 0) {
        m_rep = static_cast<int>(m_edges.size());
        AddEdge(representative, rep);
    }
    UpdateColorAndBuffers();
    return true;
}

hvpexLoop* tvResolveSectionLoop(hvpexLibrary* library, int body, int sectionFace, int loop) {
    if (!library || body < 0 || body >= library->GetBodyCount()) return nullptr;
    hvpexLibBody* b = library->GetBody(body);
    if (!b || sectionFace < 0 || sectionFace >= b->GetSectionFaceCount()) return nullptr;
    hvpexSectionFace* f = b->GetSectionFace(sectionFace);
    if (!f) return nullptr;
    return loop < 0 ? f->GetOuterLoop() : f->GetInnerLoop(loop);
}

hvpexEdge* tvResolveSectionEdge(hvpexLibrary* library, const tvEdgePlace& place) {
    hvpexLoop* loop = tvResolveSectionLoop(library, place.body, place.face, place.loop);
    return loop ? loop->GetEdge(place.position) : nullptr;
}
