/*
 * Answers for a 3D view that may have no camera: camera requests are forwarded or dropped, while
 * the clipping plane is kept in the view's own fields.
 */
#include "CNativeTVView.h"

#include "ILumoCamera.h"

bool CNativeTVView::GetModelView(double matrix[16]) const {
    ILumoCamera* camera = GetCamera();
    // The camera reports success as 0, which becomes true here.
    return camera && camera->GetModelView(matrix) == 0;
}

void CNativeTVView::SetViewMatrix(const double matrix[16]) {
    if (ILumoCamera* camera = GetCamera()) camera->ResetView(true, matrix);
}

void CNativeTVView::GetClipPlane(hvpexVec3* point, hvpexVec3* normal) const {
    if (point) *point = m_clipPoint;
    if (normal) *normal = m_clipNormal;
}

void CNativeTVView::SetClipPlane(const hvpexVec3& point, const hvpexVec3& normal) {
    m_clipPoint = point;
    m_clipNormal = normal;
}

bool CNativeTVView::CaptureClient(int, int, QImage*) {
    return false;
}
