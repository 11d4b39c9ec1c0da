/*
 * Derives a region's area, box, extremes and representative facet from its facets, and moves the
 * result in and out of fixed-size file records. Rebuild runs the sequence: defaults, area, colour,
 * then both extremes, of which the one computed last decides the representative. Selection,
 * location and saving read that representative. Records name a facet by body position, face
 * position and id: saving gets the positions from a locator over the library, loading resolves
 * them in the host's library. The facets are borrowed pointers, so the library must outlive their
 * use here.
 */
#include "tvCriticalRegion.h"

#include "tvCriticalRegionHost.h"
#include "tvCriticalStrings.h"

#include "hvpexImpExp.h"
#include "hvpexLibBody.h"
#include "hvpexLibFace.h"
#include "hvpexLibFacet.h"
#include "hvpexLibVertex.h"
#include "hvpexLibrary.h"
#include "uiStringTable.h"

#include <algorithm>
#include <cstring>

namespace {
// Start of an inverted box: the lower corner at +1e9 and the upper at -1e9, so the first vertex
// replaces both. Coordinates have to stay within this magnitude.
constexpr double kBoxReset = 1e9;
constexpr float kNoExtreme = 1e9f;

// The blink's toggle: one for the program, flipped by every emphasis request while a region blinks.
bool g_emphasisToggle = false;

// Pairs the English key written to records with the string id of the local text shown to the user,
// so a stored status does not depend on the language.
struct StatusKey {
    const char* key;
    int id;
};
constexpr StatusKey kStatusKeys[] = {
    {"Not Inspected", tvStrNotInspected}, {"Relevant", tvStrRelevant}, {"Irrelevant", tvStrIrrelevant}};

// Copies at most width - 1 characters and the terminator into the record field.
void PutField(char* field, int width, const std::string& text) {
    std::memset(field, 0, static_cast<size_t>(width));
    // std::string::copy writes no terminator; the zeros set above supply it. "Not Inspected" has
    // 13 characters and fits the 15-byte status field with two zero bytes left.
    text.copy(field, static_cast<size_t>(width - 1));
}

// A file's field need not hold its terminator: never read past it.
std::string GetField(const char* field, int width) {
    return std::string(field, strnlen(field, static_cast<size_t>(width)));
}
} // namespace

tvCriticalRegion::tvCriticalRegion(const std::string& title, ILumoCamera* camera, tvICriticalRegionHost* host)
    : m_title(title), m_camera(camera), m_host(host) {
    // The strings are registered before Reset, which loads the default status text from the table.
    tvRegisterCriticalStrings();
    tvCriticalRegion::Reset();
}

// Returns everything derived or entered to its default, status and comment included. Title,
// m_color and the facet list survive, which is what lets Rebuild start here.
void tvCriticalRegion::Reset() {
    m_glColor[0] = 1.0f;
    m_glColor[1] = m_glColor[2] = 0.0f;
    m_glColor[3] = 1.0f;
    m_min = m_max = -1.0f;
    m_status = uiLoadString(tvStrNotInspected);
    m_comment.clear();
    m_representative = nullptr;
    for (int i = 0; i < 3; ++i) {
        m_box[i] = kBoxReset;
        m_box[i + 3] = -kBoxReset;
    }
    m_selected = false;
    m_blink = false;
    // A radius of -1 marks that no camera state has been kept yet.
    m_cameraState[3] = -1.0;
    m_area = 0.0;
}

// Unpacks red from the low byte upwards: 0x000080FF gives red 1.0, green 128/255 (about 0.5) and
// blue 0. Alpha is left as it was.
void tvCriticalRegion::UpdateGlColor() {
    m_glColor[0] = static_cast<float>(m_color & 0xFF) / 255.0f;
    m_glColor[1] = static_cast<float>((m_color >> 8) & 0xFF) / 255.0f;
    m_glColor[2] = static_cast<float>((m_color >> 16) & 0xFF) / 255.0f;
}

void tvCriticalRegion::ClearHighlight() {
    m_selected = false;
    UpdateGlColor();
}

void tvCriticalRegion::Select(hvpexVec3& out) {
    m_selected = true;
    if (m_representative) m_representative->GetNormal(out);
    UpdateGlColor();
}

// Reads the facet's present display value, which can differ from m_min and m_max if values were
// set after the extremes were computed.
double tvCriticalRegion::GetRepresentativeValue() const {
    return m_representative ? m_representative->GetDisplayValue() : -1.0;
}

void tvCriticalRegion::GetLocation(hvpexVec3& point, hvpexVec3& normal) {
    if (!m_representative) return;
    m_representative->GetMeasurePoint(point);
    m_representative->GetNormal(normal);
}

void tvCriticalRegion::ComputeArea() {
    m_area = 0.0;
    for (hvpexLibFacet* f : m_facets)
        m_area += f->GetArea();
}

void tvCriticalRegion::ComputeMin() {
    ComputeExtreme(false);
}

void tvCriticalRegion::ComputeMax() {
    ComputeExtreme(true);
}

// The order matters because both passes set m_representative and the second one wins: with
// maxFirst the region ends up represented by its smallest value, otherwise by its largest.
void tvCriticalRegion::ComputeExtremes(bool maxFirst) {
    if (maxFirst) {
        ComputeMax();
        ComputeMin();
    } else {
        ComputeMin();
        ComputeMax();
    }
}

// Grows the box over all vertices, then picks the facet with the extreme display value. The box is
// never shrunk here, so facets that were removed or moved need a Reset first.
void tvCriticalRegion::ComputeExtreme(bool maximum) {
    for (hvpexLibFacet* f : m_facets)
        for (int k = 0; k < 3; ++k) {
            const hvpexVec3& p = f->GetVertex(k)->Position();
            const double c[3] = {p.x, p.y, p.z};
            for (int i = 0; i < 3; ++i) {
                m_box[i] = std::min(m_box[i], c[i]);
                m_box[i + 3] = std::max(m_box[i + 3], c[i]);
            }
        }
    m_representative = nullptr;
    float best = maximum ? -kNoExtreme : kNoExtreme;
    for (hvpexLibFacet* f : m_facets) {
        const float v = static_cast<float>(f->GetDisplayValue());
        // Negative display values do not take part; if no facet qualifies, the extreme becomes -1
        // and there is no representative.
        if (v < 0.0f) continue;
        // The comparison is strict, so the first facet wins a tie: for values 2, 5, 5 the maximum
        // is represented by the second facet.
        if (maximum ? v > best : v < best) {
            best = v;
            m_representative = f;
        }
    }
    (maximum ? m_max : m_min) = m_representative ? best : -1.0f;
    KeepCameraState();
}

void tvCriticalRegion::KeepCameraState() {
    // The camera exposes no centre or radius of its own; the box's centre and half diagonal stand for
    // the view that shows the region.
    if (!m_host || !m_host->IsToolRunning() || !m_camera || m_box[0] > m_box[3]) return;
    // A box from (0, 0, 0) to (10, 10, 1) gives the centre (5, 5, 0.5) and a radius of half the
    // diagonal, about 7.09.
    hvpexVec3 lo(m_box[0], m_box[1], m_box[2]), hi(m_box[3], m_box[4], m_box[5]);
    hvpexVec3 c = (lo + hi) * 0.5;
    m_cameraState[0] = c.x;
    m_cameraState[1] = c.y;
    m_cameraState[2] = c.z;
    m_cameraState[3] = (hi - lo).Length() * 0.5;
}

void tvCriticalRegion::UpdateColorAndBuffers() {
    UpdateGlColor();
}

void tvCriticalRegion::Merge(const tvCriticalRegion& other, bool maxFirst) {
    AppendFacetsOf(other);
    Rebuild(maxFirst);
}

// Duplicates are not filtered: a facet held by both regions would be listed twice and count twice
// in the area. The other region must not be this one, since a vector cannot insert its own range.
// Derived values are stale until Rebuild.
void tvCriticalRegion::AppendFacetsOf(const tvCriticalRegion& other) {
    m_facets.insert(m_facets.end(), other.m_facets.begin(), other.m_facets.end());
}

// Reset has to come first, as it would wipe the area and extremes and turn the drawing colour red;
// UpdateColorAndBuffers then restores the colour from m_color.
void tvCriticalRegion::Rebuild(bool maxFirst) {
    Reset();
    ComputeArea();
    UpdateColorAndBuffers();
    ComputeExtremes(maxFirst);
}

bool tvCriticalRegion::Contains(const hvpexLibFacet* facet) const {
    return std::find(m_facets.begin(), m_facets.end(), facet) != m_facets.end();
}

void tvCriticalRegion::SetStatusByKey(const std::string& key) {
    for (const StatusKey& s : kStatusKeys)
        if (key == s.key) m_status = uiLoadString(s.id);
}

// Matches the stored local text against the table's current texts, so it relies on both being in
// the same language.
std::string tvCriticalRegion::GetStatusKey() const {
    for (const StatusKey& s : kStatusKeys)
        if (m_status == uiLoadString(s.id)) return s.key;
    return m_status;
}

void tvCriticalRegion::GetEmphasisColor(float rgba[4]) const {
    if (m_blink) {
        g_emphasisToggle = !g_emphasisToggle;
        rgba[0] = 0.8f;
        rgba[1] = 0.2f;
        rgba[2] = g_emphasisToggle ? 0.8f : 0.2f;
    } else {
        std::copy(m_glColor, m_glColor + 3, rgba);
    }
    rgba[3] = 1.0f;
}

void tvCriticalRegion::SaveToRecord(hvpexImpExpRegion& record, tvRegionLocator& locator) {
    SaveCommonFields(record);
    // Locate leaves its outputs alone when it fails, so these start at -1. Resolve rejects
    // negative positions, and such a reference is dropped on loading.
    int body = -1, face = -1;
    if (m_representative) {
        record.element = m_representative->Id();
        PlaceOf(m_representative, locator, body, face);
    }
    record.faceId = face;
    record.bodyId = body;
    // Emptied first so that saving into a used record does not add to its old facets.
    record.ClearFacets();
    for (hvpexLibFacet* f : m_facets) {
        auto* ref = new hvpexImpExpRegionFacet;
        ref->element = f->Id();
        ref->faceId = ref->bodyId = -1;
        PlaceOf(f, locator, ref->bodyId, ref->faceId);
        record.AddFacet(ref);
    }
    record.facetCount = static_cast<int32_t>(m_facets.size());
}

void tvCriticalRegion::SaveCommonFields(hvpexImpExpRegion& record) const {
    PutField(record.title, kRegionTitleField, m_title);
    record.minValue = m_min;
    record.maxValue = m_max;
    record.area = m_area;
    record.color = static_cast<int32_t>(m_color);
    PutField(record.status, kRegionStatusField, GetStatusKey());
    PutField(record.comment, kRegionCommentField, m_comment);
    std::copy(m_box, m_box + 6, record.box);
    std::copy(m_cameraState, m_cameraState + 3, record.cameraCentre);
    record.cameraRadius = m_cameraState[3];
}

void tvCriticalRegion::LoadCommonFields(const hvpexImpExpRegion& record) {
    m_area = record.area;
    m_color = static_cast<tvRegionColor>(record.color);
    SetStatusByKey(GetField(record.status, kRegionStatusField));
    m_comment = GetField(record.comment, kRegionCommentField);
    std::copy(record.box, record.box + 6, m_box);
    std::copy(record.cameraCentre, record.cameraCentre + 3, m_cameraState);
    m_cameraState[3] = record.cameraRadius;
}

bool tvCriticalRegion::LoadFromRecord(const hvpexImpExpRegion& record) {
    hvpexLibrary* library = m_host ? m_host->GetLibrary() : nullptr;
    m_representative = Resolve(library, record.bodyId, record.faceId, record.element);
    // Checked before anything else is taken over: on failure the other fields and the facet list
    // keep their previous contents.
    if (!m_representative) return false;
    LoadKindFields(record);
    LoadCommonFields(record);
    m_facets.clear();
    hvpexCursorList& refs = const_cast<hvpexCursorList&>(record.facets);
    for (int i = 0; i < refs.GetCount(); ++i) {
        const auto* ref = static_cast<const hvpexImpExpRegionFacet*>(refs.GetAt(i)->element);
        if (hvpexLibFacet* f = Resolve(library, ref->bodyId, ref->faceId, ref->element))
            m_facets.push_back(f);
    }
    // Comes last so that the colour, and whatever an override builds, is based on the loaded
    // colour and facets.
    UpdateColorAndBuffers();
    return true;
}

void tvCriticalRegion::PlaceOf(const hvpexLibFacet* facet, const tvRegionLocator& locator, int& body,
                               int& face) const {
    locator.Locate(facet, body, face);
}

hvpexLibFacet* tvCriticalRegion::Resolve(hvpexLibrary* library, int body, int face, int id) const {
    return tvResolveRegionFacet(library, body, face, id);
}

// Takes a snapshot of face pointers with their positions, sorted for binary search. It must be
// rebuilt when bodies or faces are added, removed or reordered. A null library gives an empty
// table.
tvRegionLocator::tvRegionLocator(hvpexLibrary* library) {
    for (int b = 0; library && b < library->GetBodyCount(); ++b) {
        hvpexLibBody* body = library->GetBody(b);
        for (int f = 0; body && f < body->GetFaceCount(); ++f)
            m_faces.push_back({body->GetFace(f), Position{b, f}});
    }
    std::sort(m_faces.begin(), m_faces.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
}

bool tvRegionLocator::Locate(const hvpexLibFacet* facet, int& body, int& face) const {
    const void* key = facet ? facet->GetFace() : nullptr;
    auto it = std::lower_bound(m_faces.begin(), m_faces.end(), key,
                               [](const auto& e, const void* k) { return e.first < k; });
    // lower_bound returns the first entry not less than the key, which may be another face, hence
    // the equality test.
    if (!key || it == m_faces.end() || it->first != key) return false;
    body = it->second.body;
    face = it->second.face;
    return true;
}

// Body and face are positions checked against the current counts, while the id is looked up within
// that face, so the library must have the same order as when the record was saved.
hvpexLibFacet* tvResolveRegionFacet(hvpexLibrary* library, int body, int face, int id) {
    if (!library || body < 0 || body >= library->GetBodyCount()) return nullptr;
    hvpexLibBody* b = library->GetBody(body);
    if (!b || face < 0 || face >= b->GetFaceCount()) return nullptr;
    hvpexLibFace* f = b->GetFace(face);
    return f ? f->GetFacetById(id) : nullptr;
}

std::string tvRecordTitle(const hvpexImpExpRegion& record) {
    return GetField(record.title, kRegionTitleField);
}
