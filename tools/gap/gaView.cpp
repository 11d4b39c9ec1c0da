#include "gaView.h"

#include "gaDoc.h"

#include "CNativeTVView.h"
#include "hvpexLibFacet.h"
#include "qmMetaTool.h"

namespace {
// The look-and-feel's point-probe mode.
constexpr int kProbeMode = 6;
} // namespace

gaView::gaView(CNativeTVView* view, gaDoc* doc) : qmMetaView(view, doc), m_doc(doc), m_renderer(doc, view) {}

void gaView::OnPresent() {
    if (!m_doc->HasResults()) return;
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
    if (!f) return false;
    point = f->Centroid();
    value = f->GetThickness();
    secondValue = -1.0;
    return true;
}
