/*
 * Turns drags, wheel turns and rubber-band rectangles into changes of the view's camera and
 * redraws. Rotate and Spin go through the camera's own Rotate, while the other moves write the
 * four extents of its projection window. When CanNavigate refuses, the camera is left alone.
 * ZoomToRectangle and AnimatedFit work out a target window and hand it to StepExtents, which needs
 * at least one step and redraws after each.
 */
#include "tvProEViewTransformations.h"

#include "tvCadViewServices.h"

#include "lmoCamera.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace {

// The four extents moved to the target in n equal steps, the view redrawn after each.
void StepExtents(const tvCadViewTransformations& view, lmoCamera& cam, const double target[4], int n) {
    double* extents[4] = {&cam.m_left, &cam.m_right, &cam.m_bottom, &cam.m_top};
    double step[4];
    for (int i = 0; i < 4; ++i)
        step[i] = (target[i] - *extents[i]) / n;
    // The last step assigns the target itself, so rounding in the sums leaves no remainder. From 0
    // to 10 with n = 4 an extent takes 2.5, 5, 7.5 and then exactly 10.
    for (int s = 1; s <= n; ++s) {
        for (int i = 0; i < 4; ++i)
            *extents[i] = s == n ? target[i] : *extents[i] + step[i];
        view.Redraw();
    }
}

} // namespace

void tvProEViewTransformations::Rotate(tvWindowPoint c, tvWindowPoint p) {
    if (!CanNavigate()) return;
    lmoCamera& cam = *m_view.camera;
    // A smaller window turns the model less per pixel. A height of twice the radius gives k = 0.5,
    // a tenth of that height gives 0.05.
    const double k = (cam.m_top - cam.m_bottom) * 0.25 / cam.m_radius;
    // Rotation about Y after the one about X, in eye space.
    cam.Rotate(k * (c.y - p.y) * 0.5, true, false, false);
    cam.Rotate(k * (c.x - p.x) * 0.5, false, true, false);
    Redraw();
}

void tvProEViewTransformations::Spin(tvWindowPoint c, tvWindowPoint p) {
    if (!CanNavigate()) return;
    lmoCamera& cam = *m_view.camera;
    const double k = (cam.m_top - cam.m_bottom) * 0.25 / cam.m_radius;
    cam.Rotate(k * (c.x - p.x) * 0.5, false, false, true);
    Redraw();
}

void tvProEViewTransformations::Pan(tvWindowPoint c, tvWindowPoint p) {
    if (!CanNavigate()) return;
    lmoCamera& cam = *m_view.camera;
    const double mx = std::abs(cam.m_right - cam.m_left) / cam.m_width * (c.x - p.x);
    // Pixel y grows downwards and the extents grow upwards, so my is added where mx is subtracted;
    // both ways the model follows the cursor.
    const double my = (c.y - p.y) * std::abs(cam.m_top - cam.m_bottom) / cam.m_height;
    cam.m_left -= mx;
    cam.m_right -= mx;
    cam.m_bottom += my;
    cam.m_top += my;
    Redraw();
}

void tvProEViewTransformations::Zoom(tvWindowPoint c, tvWindowPoint p) {
    if (!CanNavigate()) return;
    lmoCamera& cam = *m_view.camera;
    const double z = (c.y - p.y) * cam.m_radius * 0.004;
    const double w = std::abs(cam.m_right - cam.m_left);
    double step = -z;
    // A fast drag on a wide window moves by a tenth of it.
    if (std::abs(z) > w && w > 0.6) step = std::copysign(w / 10.0, -z);
    // Tested before any edge moves. With edges -2 and 2 and a step of -2 both sides come to 0, so
    // the window stays as it is.
    if (cam.m_right + step > cam.m_left - step) {
        cam.m_left -= step;
        cam.m_right += step;
        cam.m_bottom -= step;
        cam.m_top += step;
    }
    Redraw();
}

void tvProEViewTransformations::WheelZoom(tvWindowPoint point, int delta) {
    if (!CanNavigate()) return;
    lmoCamera& cam = *m_view.camera;
    const double L = cam.m_left, R = cam.m_right, B = cam.m_bottom, T = cam.m_top;
    const double W = cam.m_width, H = cam.m_height;
    const double size = std::abs(R - L) / 10.0;
    // Just the sign of the low 16 bits counts: 65416 reads as -120 and zooms in, and so does 0.
    const double step = static_cast<std::int16_t>(delta) > 0 ? size : -size;
    if (R + step > L - step) {
        const double o = step > 0 ? -1.0 : 1.0;
        // Zooming in at x = 600 of 800 pixels on a window 20 wide gives mx = 1. The width falls to
        // 16, and the point under the cursor keeps its horizontal place.
        const double mx = -o * (W / 2 - point.x) * (R - L) / W / 5;
        const double my = -o * (B - T) * (H / 2 - point.y) / H / 5;
        cam.m_left = L - step + mx;
        cam.m_right = R + step + mx;
        cam.m_bottom = B - step + my;
        cam.m_top = T + step + my;
    }
    Redraw();
}

bool tvProEViewTransformations::ZoomWindow(tvWindowPoint current, tvWindowPoint anchor) {
    const int x0 = std::min(current.x, anchor.x), x1 = std::max(current.x, anchor.x);
    const int y0 = std::min(current.y, anchor.y), y1 = std::max(current.y, anchor.y);
    // True means that the band was large enough; ZoomToRectangle may still leave the view alone.
    if (x1 - x0 <= 5 || y1 - y0 <= 5) return false;
    ZoomToRectangle(x0, y0, x1, y1);
    return true;
}

void tvProEViewTransformations::ZoomToRectangle(int x0, int y0, int x1, int y1) {
    if (!CanNavigate() || x1 <= x0 || y1 <= y0) return;
    lmoCamera& cam = *m_view.camera;
    const double W = cam.m_width, H = cam.m_height;
    int w = x1 - x0, h = y1 - y0;
    // The side that is too short grows about the rectangle's middle. In an 800 by 600 window a
    // rectangle of 400 by 100 becomes 400 by 300.
    if (h / H < w / W) {
        h = static_cast<int>(w / W * H);
        y0 = (y0 + y1 - h) / 2;
    } else {
        w = static_cast<int>(h / H * W);
        x0 = (x0 + x1 - w) / 2;
    }
    // A rectangle of no height or width after the fit to the window's shape would zoom without end.
    if (w < 1 || h < 1) return;
    // Stronger magnification takes more steps: twice gives 2 / 0.45, cut to 4.
    const int n = std::min(static_cast<int>(std::max(H / h, W / w) / 0.45), kProEMaxZoomSteps);
    const double nh = (cam.m_top - cam.m_bottom) / H;
    const double qw = (cam.m_right - cam.m_left) / W;
    // One size serves both directions, so the target is square and hangs from the rectangle's top
    // left corner.
    const double size = std::max(nh * h, qw * w);
    const double left = cam.m_left + qw * x0, top = cam.m_top - nh * y0;
    const double target[4] = {left, left + size, top - size, top};
    StepExtents(*this, cam, target, n < 2 || GetTriangleCount() > kMaxAnimatedTriangles ? 1 : n);
}

void tvProEViewTransformations::AnimatedFit() {
    if (!CanNavigate()) return;
    lmoCamera& cam = *m_view.camera;
    const double r = cam.m_radius;
    const double s = std::max(cam.m_top - cam.m_bottom, cam.m_right - cam.m_left);
    const double b = std::abs(r / (0.5 * s));
    const double steps = b < 1.0 ? 1.0 / b / 0.45 : b / 0.45;
    int n = kProEMaxFitSteps;
    // A window ten times too small gives 22 steps. Twice too small gives 4.4, below the minimum,
    // and so takes the full 30.
    if (std::isfinite(steps) && steps >= kProEMinFitSteps && steps < kProEMaxFitSteps + 1)
        n = static_cast<int>(steps);
    if (GetTriangleCount() > kMaxAnimatedTriangles) n = 1;
    const double target[4] = {-r, r, -r, r};
    StepExtents(*this, cam, target, n);
    Redraw();
}
