/*
 * Turns mouse drags and rectangles into changes of the camera's modelview matrix and projection
 * window, then redraws. Rotate and Pan change the matrix and keep the pan offset in step with it,
 * while Zoom and ZoomToRectangle change the window edges. AnimatedFit relies on that offset to
 * undo the panning, so a move that shifted the model without recording it would leave the fit off
 * centre. The camera is not touched here when CanNavigate is false.
 */
#include "tvCatiaViewTransformations.h"

#include "tvCadViewServices.h"

#include "lmoCamera.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

void tvCatiaViewTransformations::Rotate(tvWindowPoint c, tvWindowPoint p) {
    if (!CanNavigate()) return;
    lmoCamera& cam = *m_view.camera;
    // Turns slow down when zoomed in: a window 2r high gives s = 1, so 40 pixels turn 10 degrees;
    // at r/2 high s is 0.5 and they turn 5.
    const double s = std::sqrt(std::max(0.0, (cam.m_top - cam.m_bottom) * 0.5 / cam.m_radius));
    const double aboutY = s * (c.x - p.x) * 0.25;
    const double aboutX = s * (c.y - p.y) * 0.25;
    // R = rotation about Y after the one about X, in eye space; the pan offset turns with the model.
    tvRotateVector(aboutX, 1, 0, 0, cam.m_panOffset);
    tvRotateVector(aboutY, 0, 1, 0, cam.m_panOffset);
    cam.Rotate(aboutX, true, false, false);
    cam.Rotate(aboutY, false, true, false);
    Redraw();
}

void tvCatiaViewTransformations::Pan(tvWindowPoint c, tvWindowPoint p) {
    if (!CanNavigate()) return;
    lmoCamera& cam = *m_view.camera;
    const double mx = (c.x - p.x) * std::abs(cam.m_right - cam.m_left) * 0.5 * 0.0025;
    const double my = std::abs(cam.m_top - cam.m_bottom) / cam.m_height * (c.y - p.y);
    // The offset is the opposite of the translation below, so adding it back later cancels the
    // pan; y flips because window pixels count downwards.
    cam.m_panOffset[0] -= mx;
    cam.m_panOffset[1] += my;
    tvTranslateInEyeSpace(cam.m_modelView, mx, -my, 0.0);
    Redraw();
}

void tvCatiaViewTransformations::Zoom(tvWindowPoint c, tvWindowPoint p) {
    if (!CanNavigate()) return;
    lmoCamera& cam = *m_view.camera;
    // 25 pixels down move each edge out by 0.1 r.
    const double z = (c.y - p.y) * cam.m_radius * 0.004;
    // Dragging up makes z negative; a step that would bring the left and right edges together is
    // dropped.
    if (cam.m_right + z > cam.m_left - z) {
        cam.m_left -= z;
        cam.m_right += z;
        cam.m_bottom -= z;
        cam.m_top += z;
    }
    Redraw();
}

bool tvCatiaViewTransformations::ZoomWindow(tvWindowPoint current, tvWindowPoint anchor) {
    const int x0 = std::min(current.x, anchor.x), x1 = std::max(current.x, anchor.x);
    const int y0 = std::min(current.y, anchor.y), y1 = std::max(current.y, anchor.y);
    if (x1 - x0 <= 5 || y1 - y0 <= 5) return false;
    // The tool gets the corners in drag order and its answer is not used; the zoom follows either
    // way.
    if (m_view.services) m_view.services->ToolZoomWindow(current.x, current.y, anchor.x, anchor.y);
    ZoomToRectangle(x0, y0, x1, y1);
    return true;
}

void tvCatiaViewTransformations::ZoomToRectangle(int x0, int y0, int x1, int y1) {
    if (!CanNavigate() || x1 <= x0 || y1 <= y0) return;
    lmoCamera& cam = *m_view.camera;
    const int W = cam.m_width, H = cam.m_height;
    cam.m_viewportCentre[0] = W / 2;
    cam.m_viewportCentre[1] = H / 2;
    const int cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;

    // The rectangle's offset once the view is re-centred on the point under it.
    int moveX = 0, moveY = 0;
    bool fromMouseState = false;
    float hit[3];
    cam.ApplyModelView(); // the pick and the re-centring read the GL matrices
    if (cam.PickPoint(cx, cy, hit) == LUMO_OK) {
        cam.SetRotationCentre(hit[0], hit[1], hit[2]);
        moveX = W / 2 - cx;
        moveY = H / 2 - cy;
    } else if (cam.m_mouseMode == 1) {
        // Nothing was hit, so the point kept in the camera's mouse state serves; outside mouse
        // mode 1 the view zooms without re-centring.
        cam.SetRotationCentre(cam.m_mousePoint[0], cam.m_mousePoint[1], cam.m_mousePoint[2]);
        moveX = W / 2 - cam.m_mouseA;
        moveY = H / 2 - cam.m_mouseB;
        fromMouseState = true;
    }

    int w = x1 - x0, h = y1 - y0;
    int rectLeft = x0, rectTop = y0;
    // The relatively shorter side grows about its middle to the view's proportions: 200 by 50 in
    // an 800 by 600 view becomes 200 by 150.
    if (static_cast<double>(h) / H < static_cast<double>(w) / W) {
        h = static_cast<int>(static_cast<double>(w) / W * H);
        rectTop = (y0 + y1 - h) / 2;
    } else {
        w = static_cast<int>(static_cast<double>(h) / H * W);
        rectLeft = (x0 + x1 - w) / 2;
    }
    rectLeft += moveX;
    rectTop += moveY;
    // Units per pixel, taken before the edges move; rows count down from the top edge.
    const double n = (cam.m_top - cam.m_bottom) / H;
    const double q = (cam.m_right - cam.m_left) / W;
    // One size for both axes makes the new window square.
    const double size = std::max(n * h, q * w);
    cam.m_left += q * rectLeft;
    cam.m_right = cam.m_left + size;
    cam.m_top -= n * rectTop;
    cam.m_bottom = cam.m_top - size;
    if (fromMouseState) cam.m_mouseMode = 0;
    Redraw();
}

void tvCatiaViewTransformations::SetRotationCentreAt(tvWindowPoint point) {
    if (m_view.services && m_view.services->ToolSetRotationCentreAt(point.x, point.y)) return;
    if (!CanNavigate()) return;
    m_view.camera->ApplyModelView();
    m_view.camera->SetRotationCentreFromPick(point.x, point.y);
}

void tvCatiaViewTransformations::AnimatedFit() {
    if (!CanNavigate()) return;
    lmoCamera& cam = *m_view.camera;
    tvTranslateInEyeSpace(cam.m_modelView, cam.m_panOffset[0], cam.m_panOffset[1], cam.m_panOffset[2]);
    cam.m_panOffset[0] = cam.m_panOffset[1] = cam.m_panOffset[2] = 0.0;
    // With a clipping plane on, the view stays where the user put it.
    if (!m_view.services || !m_view.services->IsClipping()) {
        cam.ApplyModelView();
        cam.SetRotationCentre(cam.m_centre[0], cam.m_centre[1], cam.m_centre[2]);
    }

    const double r = cam.m_radius;
    const double span = std::max(cam.m_top - cam.m_bottom, cam.m_right - cam.m_left);
    // One step per 5 % of r: a half span of 2r takes 20 steps, while 3r would take 40 and is cut
    // to 30. The limit is applied before the cast, and a non-finite value gets the limit, since an
    // int cannot hold it.
    const double steps = std::abs(span * 0.5 - r) / r / 0.05;
    int n = std::isfinite(steps) ? static_cast<int>(std::min(steps, double{kCatiaMaxFitSteps}))
                                 : kCatiaMaxFitSteps;
    if (GetTriangleCount() > kMaxAnimatedTriangles) n = 1;
    if (n > 1) {
        // Each edge has its own step, so an off-centre window slides back while it resizes.
        const double dl = (cam.m_left + r) / n, dr = (r - cam.m_right) / n;
        const double dt = (r - cam.m_top) / n, db = (cam.m_bottom + r) / n;
        for (int i = 0; i < n; ++i) {
            cam.m_left -= dl;
            cam.m_right += dr;
            cam.m_bottom -= db;
            cam.m_top += dt;
            Redraw();
        }
    }
    // Exactly the fitted window at the end, whatever the steps' rounding.
    cam.m_left = cam.m_bottom = -r;
    cam.m_right = cam.m_top = r;
    if (n <= 1) Redraw();
    Redraw();
}
