/*
 * Links one 3D view to the checker's results by passing drawing, probing and picking to the
 * renderer it owns. The zoom and rotation-centre handlers first turn a window point into a model
 * point through the renderer and then pass it to the camera. Region display and scene switching
 * need a tv3DView, so they test the view's type first.
 */
#include "tckView.h"

#include "tckDoc.h"
#include "tckRenderer.h"

#include "ILumoCamera.h"
#include "qmMetaTool.h"
#include "tvICriticalRegionList.h"
#include "tvModelDocument.h"
#include "tv3DView.h"

namespace {
// The look-and-feel's point-probe mode.
constexpr int kProbeMode = 6;
} // namespace

tckView::tckView(CNativeTVView* view, tckDoc* doc)
    : qmMetaView(view, doc), m_renderer(std::make_unique<tckRenderer>(doc, this)) {}

// Defined here because the unique_ptr needs the complete tckRenderer, which the header only
// declares.
tckView::~tckView() = default;

void tckView::OnPresent() {
    m_renderer->OnPresent();
}

void tckView::OnDraw() {
    m_renderer->OnDraw();
}

void tckView::OnProbe(unsigned, int x, int y) {
    if (GetCadMode() == kProbeMode) m_renderer->Probe(x, y);
    Redraw();
}

void tckView::ZoomWindow(int x1, int y1, int x2, int y2) {
    ILumoCamera* camera = GetCamera();
    if (!camera) return;
    // The corners may come in either order: x values 300 and 100 give the centre 200.
    const int cx = (std::min(x1, x2) + std::max(x1, x2)) / 2, cy = (std::min(y1, y2) + std::max(y1, y2)) / 2;
    camera->SetMouseState(0, cx, cy, 0, 0, 0);
    hvpexVec3 p;
    // The second camera call needs a model point, so it is left out when the centre misses the
    // model.
    if (m_renderer->PickModelPoint(cx, cy, p)) camera->SetMouseState(1, cx, cy, p.x, p.y, p.z);
}

void tckView::SetRotationCentreAt(const int xy[2]) {
    ILumoCamera* camera = GetCamera();
    hvpexVec3 p;
    if (camera && m_renderer->PickModelPoint(xy[0], xy[1], p)) camera->SetRotationCentre(p.x, p.y, p.z);
}

bool tckView::CanClipAtSelection() {
    return m_renderer->CanClipAtSelection() != 0;
}

bool tckView::GetSelectionPlane(hvpexVec3& point, hvpexVec3& normal) {
    return m_renderer->GetSelectionPlane(point, normal);
}

void tckView::GetHighlightedRegionBox(double box[6]) {
    m_renderer->GetProbedFacetBox(box);
}

bool tckView::GetProbedPoint(hvpexVec3& point, double& value, double& secondValue) {
    return m_renderer->GetProbedPoint(point, value, secondValue);
}

void tckView::SetHasResults(bool on) {
    m_renderer->SetHasResults(on);
}

int tckView::PickCriticalRegion(int x, int y) {
    tvICriticalRegionList* list = GetToolDoc()->GetTool()->GetCriticalRegionList();
    return list ? list->FindRegionOf(m_renderer->PickFacet(x, y)) : -1;
}

void tckView::SetModelOpacity(float opacity) {
    if (tvModelDocument* model = static_cast<tckDoc*>(GetToolDoc())->GetModel()) {
        model->SetMeshOpacity(opacity);
        // Released after the opacity is set, so that lists built from here on start with the new
        // value.
        model->ReleaseMeshDisplayLists();
    }
}

void tckView::ShowRegion(tvCriticalRegion* region, const double box[6]) {
    ShowRegionAlong(region, {0, 0, 0}, box);
}

void tckView::ShowRegionAlong(tvCriticalRegion* region, const hvpexVec3& direction, const double box[6]) {
    if (auto* view = dynamic_cast<tv3DView*>(GetTVView()))
        view->ShowRegion(region, -direction, box);
    else
        Redraw();
}

void tckView::ResetPick() {
    m_renderer->ResetPick();
}

void tckView::ShowScene(bool results) {
    if (auto* view = dynamic_cast<tv3DView*>(GetTVView())) {
        if (results)
            view->ShowSecondScene();
        else
            view->ShowModelScene();
    }
    double m[16];
    if (GetModelView(m)) {
        // Elements 12 to 14 are the translation and 3, 7 and 11 the projective terms; the rotation
        // and m[15] stay as they were.
        for (int i : {3, 7, 11, 12, 13, 14})
            m[i] = 0.0;
        SetViewMatrix(m);
    }
    // Done even when the view is not a tv3DView or gives no matrix.
    ResetPick();
}
