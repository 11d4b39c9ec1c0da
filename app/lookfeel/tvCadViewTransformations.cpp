/*
 * Supplies what the camera moves share: a usability check, the redraw and eye-space arithmetic. A
 * move asks CanNavigate first, changes the camera, then calls Redraw, which prefers the view's
 * services to the bare viewer. Without either, the camera still changes and nothing is drawn.
 */
#include "tvCadViewTransformations.h"

#include "tvCadViewServices.h"

#include "ILumoView.h"
#include "lmoCamera.h"

#include <cmath>
#include <numbers>

bool tvCadViewTransformations::CanNavigate() const {
    const lmoCamera* c = m_view.camera;
    // The moves divide by the radius and the pixel size; a NaN radius fails the first comparison.
    return c && c->m_radius > 0.0 && std::isfinite(c->m_radius) && c->m_width >= 1 && c->m_height >= 1;
}

void tvCadViewTransformations::Redraw() const {
    if (m_view.services) {
        m_view.services->Redraw();
    } else if (m_view.viewer && m_view.viewer->MakeCurrent()) {
        m_view.viewer->Draw();
        m_view.viewer->Present();
    }
}

long long tvCadViewTransformations::GetTriangleCount() const {
    return m_view.services ? m_view.services->GetTriangleCount() : 0;
}

void tvRotateVector(double degrees, double x, double y, double z, double v[3]) {
    // The axis (x, y, z) must have length 1; 90 degrees about Z turn (1, 0, 0) into (0, 1, 0).
    const double a = degrees * std::numbers::pi / 180.0;
    const double c = std::cos(a), s = std::sin(a), t = 1.0 - c;
    const double r[3][3] = {{t * x * x + c, t * x * y - s * z, t * x * z + s * y},
                            {t * x * y + s * z, t * y * y + c, t * y * z - s * x},
                            {t * x * z - s * y, t * y * z + s * x, t * z * z + c}};
    // A copy, since v is overwritten while later rows still need the old values.
    const double in[3] = {v[0], v[1], v[2]};
    for (int i = 0; i < 3; ++i)
        v[i] = r[i][0] * in[0] + r[i][1] * in[1] + r[i][2] * in[2];
}

void tvTranslateInEyeSpace(double matrix[16], double x, double y, double z) {
    // Row i of T * M is row i of M plus t_i times its bottom row.
    const double t[3] = {x, y, z};
    // The matrix is stored by columns; with a bottom row of 0 0 0 1 only elements 12 to 14 change.
    for (int column = 0; column < 4; ++column)
        for (int i = 0; i < 3; ++i)
            matrix[4 * column + i] += t[i] * matrix[4 * column + 3];
}
