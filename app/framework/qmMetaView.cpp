/*
 * Connects one analysis to one 3D view. Drawing and mouse handlers do nothing until a derived
 * class overrides them, while camera, matrix and redraw calls are forwarded to the 3D view and
 * tolerate its absence. The saved clipping plane is a copy private to this tool view, moved in and
 * out by SaveClipPlane and RestoreClipPlane.
 */
#include "qmMetaView.h"

#include "CNativeTVView.h"
#include "ILumoCamera.h"

qmMetaView::qmMetaView(CNativeTVView* view, qmMetaDoc* toolDoc) : m_toolDoc(toolDoc), m_view(view) {}

qmMetaView::~qmMetaView() = default;

void qmMetaView::OnPresent() {}
void qmMetaView::OnProbe(unsigned, int, int) {}
void qmMetaView::OnPaint() {}
void qmMetaView::OnLButtonDown(unsigned, int, int) {}
void qmMetaView::OnPointPick(unsigned, int, int) {}
void qmMetaView::ZoomWindow(int, int, int, int) {}

void qmMetaView::SetRotationCentreAt(const int xy[2]) {
    if (ILumoCamera* camera = GetCamera()) camera->SetRotationCentreFromPick(xy[0], xy[1]);
}

void qmMetaView::OnDraw() {}
void qmMetaView::SetSurfaceTransparency(float, float) {}
void qmMetaView::SetModelOpacity(float) {}
void qmMetaView::DrawModelBlended() {}

void qmMetaView::ResetView() {
    // Uses ResetCamera because the 3D view's ResetView may itself hand over to the tool view's
    // reset, which would lead back here.
    if (m_view) m_view->ResetCamera();
}

bool qmMetaView::CanClipAtSelection() {
    return false;
}
bool qmMetaView::GetSelectionPlane(hvpexVec3&, hvpexVec3&) {
    return false;
}
void qmMetaView::SetHighlightedRegion(tvCriticalRegion*) {}
void qmMetaView::SetHighlightedProfileItem(tvProfileItem*) {}
void qmMetaView::HighlightCurrentRegion() {}
void qmMetaView::GetHighlightedRegionBox(double[6]) {}
bool qmMetaView::GetProbedPoint(hvpexVec3&, double&, double&) {
    return false;
}
void qmMetaView::ToggleDisplayOption() {}

void qmMetaView::SaveClipPlane() {
    if (m_view) m_view->GetClipPlane(&m_clipPoint, &m_clipNormal);
}

void qmMetaView::RestoreClipPlane() {
    // Before any save this sets the initial plane, through the origin with normal 0, 0, 1.
    if (m_view) m_view->SetClipPlane(m_clipPoint, m_clipNormal);
}

void qmMetaView::SetHasResults(bool) {}
void qmMetaView::ShowRegion(tvCriticalRegion*, const double[6]) {}

void qmMetaView::ShowRegionAlong(tvCriticalRegion* region, const hvpexVec3&, const double box[6]) {
    // The direction is dropped, so a derived view that only overrides ShowRegion still answers
    // both calls.
    ShowRegion(region, box);
}

int qmMetaView::PickCriticalRegion(int, int) {
    return -1;
}

int qmMetaView::GetCadMode() const {
    return m_view ? m_view->GetCadMode() : 0;
}

ILumoCamera* qmMetaView::GetCamera() const {
    return m_view ? m_view->GetCamera() : nullptr;
}

bool qmMetaView::GetModelView(double matrix[16]) const {
    // False covers both a missing 3D view and a missing camera.
    return m_view && m_view->GetModelView(matrix);
}

void qmMetaView::SetViewMatrix(const double matrix[16]) {
    if (m_view) m_view->SetViewMatrix(matrix);
}

void qmMetaView::Redraw() {
    if (m_view) m_view->Redraw();
}
