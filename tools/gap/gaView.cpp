/*
 * Forwards drawing, picking and highlighting to the renderer, whose probed facet is the state they
 * share. A critical region is shown by making its representative the probed facet, so
 * GetProbedPoint then reports that facet just as it reports a picked one.
 */
#include "gaView.h"

#include "gaDoc.h"

#include "CNativeTVView.h"
#include "hvpexLibFacet.h"
#include "qmMetaTool.h"
#include "tvCriticalRegion.h"
#include "tvICriticalRegionList.h"

namespace {
// The look-and-feel's point-probe mode.
constexpr int kProbeMode = 6;
} // namespace

gaView::gaView(CNativeTVView* view, gaDoc* doc) : qmMetaView(view, doc), m_doc(doc), m_renderer(doc, view) {}

void gaView::OnPresent() {
    if (!m_doc->HasResults()) return;
    // Without a tool the surfaces are still drawn, just not in locate mode.
    const bool locate = m_doc->GetTool() && m_doc->GetTool()->IsLocateMode();
    m_renderer.Draw(locate);
}

void gaView::OnProbe(unsigned, int x, int y) {
    if (GetCadMode() != kProbeMode) return;
    m_renderer.Pick(GetCamera(), x, y);
    Redraw();
}

void gaView::SetSurfaceTransparency(float reference, float compare) {
    m_renderer.SetSurfaceTransparency(reference, compare);
}

bool gaView::GetProbedPoint(hvpexVec3& point, double& value, double& secondValue) {
    hvpexLibFacet* f = m_renderer.GetProbedFacet();
    // The outputs stay untouched here, so callers must check the result first.
    if (!f) return false;
    point = f->Centroid();
    value = f->GetThickness();
    secondValue = -1.0;
    return true;
}

void gaView::SetHighlightedRegion(tvCriticalRegion* region) {
    m_renderer.SetProbedFacet(region ? region->GetRepresentative() : nullptr);
}

void gaView::HighlightCurrentRegion() {
    // A facet already probed takes precedence over the list's highlighted one.
    if (m_renderer.GetProbedFacet()) return;
    qmMetaTool* tool = m_doc->GetTool();
    tvICriticalRegionList* regions = tool ? tool->GetCriticalRegionList() : nullptr;
    if (hvpexLibFacet* facet = regions ? regions->GetHighlightedFacet() : nullptr)
        m_renderer.SetProbedFacet(facet);
}

void gaView::ShowRegion(tvCriticalRegion*, const double[6]) {
    // Region and box are ignored; only a repaint is requested.
    Redraw();
}
