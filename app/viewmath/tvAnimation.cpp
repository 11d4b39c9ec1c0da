/*
 * Camera moves are cut into frames here: for each frame the camera state is written and then
 * handed to the callback. Pan and zoom leave the animation object unchanged, while turns go
 * through Turn, which multiplies a small quaternion into m_orientation and rebuilds the
 * modelview's rotation from it. The stored m_direction is where a turn starts from, so RotateTo
 * replaces it only after Turn has used it.
 */
#include "tvAnimation.h"

#include "hvpexGeometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {
constexpr double kPi = std::numbers::pi;
// Tolerance of the turn's special directions and of the zoom's empty box.
constexpr double kAxisTol = 1e-5;

void Render(const tvCameraState& camera, const tvFrameFn& frame) {
    if (frame) frame(camera);
}

bool AlongAxis(const hvpexVec3& v, int axis) {
    for (int i = 0; i < 3; ++i) {
        double c = std::fabs(v[i]);
        if (i == axis ? (c <= 0.99999 || c >= 1.00001) : c >= kAxisTol) return false;
    }
    return true;
}

// a projected onto the plane normal to the unit vector v, normalised; false when nothing is left.
bool ProjectedUnit(const hvpexVec3& a, const hvpexVec3& v, hvpexVec3* out) {
    hvpexVec3 p = a - v * hvpexDot(a, v);
    if (p.Length() < kAxisTol) return false;
    *out = p / p.Length();
    return true;
}
} // namespace

tvQuaternion operator*(const tvQuaternion& a, const tvQuaternion& b) {
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
            a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

tvAnimation::tvAnimation(long triangles) : m_triangles(triangles) {
    if (triangles > 0) {
        double n = static_cast<double>(triangles);
        // More triangles mean fewer pan frames and a larger step. The factors 3 and 3.5 keep both
        // logarithms above zero even for a single triangle.
        m_panSteps = static_cast<int>(0.3 / std::log(3.0 * n) * 1000.0);
        m_step = std::log(3.5 * n) * 0.0035;
    }
}

int tvAnimation::PanTo(tvCameraState& camera, const hvpexVec3& target, bool animated,
                       const tvFrameFn& frame) const {
    int count = animated ? std::max(m_panSteps, 1) : 1;
    tvMatrix4 m = camera.modelview;
    m.SetTranslation({0.0, 0.0, 0.0});
    // The rotation alone gives the target's eye coordinates; their negative is the translation
    // that brings it to the origin.
    hvpexVec3 goal = (m * tvTranslation(-target)).Translation();
    for (int i = 1; i <= count; ++i) {
        m.SetTranslation(goal * (static_cast<double>(i) / count));
        camera.modelview = m;
        Render(camera, frame);
    }
    return count;
}

int tvAnimation::ZoomToBox(tvCameraState& camera, const double box[6], double fraction, bool animated,
                           const tvFrameFn& frame) const {
    hvpexVec3 diagonal(box[3] - box[0], box[4] - box[1], box[5] - box[2]);
    double a = diagonal.Length() / 2.0;
    if (std::fabs(a) < kAxisTol) return 0;
    if (a / camera.radius < m_step) a = camera.radius * m_step;
    double e = std::fabs(std::max(camera.top - camera.bottom, camera.right - camera.left) / 2.0 - a) / a *
               fraction / 2.0;
    if (e == 1.0) return 0;
    e *= 0.1;
    // Without animation the fixed 0.05 makes the choice between a jump and a partial move
    // independent of the step for the model's size. The two end differently: the jump lands on the
    // box size a, the loop stops at the given fraction of the way.
    int n = static_cast<int>(animated ? e / m_step : e / 0.05);
    if (n > 6 && m_triangles > kTvManyTriangles) {
        n = 6;
    } else if (n <= 1) {
        camera.left = camera.bottom = -a;
        camera.right = camera.top = a;
        Render(camera, frame);
        return 1;
    }
    // Without animation the same end point in one frame.
    if (!animated) n = 1;
    const double left = camera.left, right = camera.right, bottom = camera.bottom, top = camera.top;
    for (int i = 1; i <= n; ++i) {
        double t = fraction * i / n;
        camera.left = left - t * (a + left);
        camera.right = right + t * (a - right);
        camera.bottom = bottom - t * (a + bottom);
        camera.top = top + t * (a - top);
        Render(camera, frame);
    }
    return n;
}

hvpexVec3 tvTurnAxis(const hvpexVec3& d, const hvpexVec3& v) {
    hvpexVec3 axis;
    if (hvpexUnitCross(d, v, axis)) return axis;
    if (AlongAxis(v, 1)) return {1.0, 0.0, 0.0};
    if (AlongAxis(v, 0)) return {0.0, 1.0, 0.0};
    if (ProjectedUnit({1.0, 0.0, 0.0}, v, &axis)) return axis;
    if (ProjectedUnit({0.0, 1.0, 0.0}, v, &axis)) return axis;
    return {1.0, 0.0, 0.0};
}

tvMatrix4 tvOrientationMatrix(const tvQuaternion& q, const tvMatrix4& base) {
    const double x = q.x, y = q.y, z = q.z, w = q.w;
    tvMatrix4 m = base;
    // The elements are stored by column, so this is the transpose of q's rotation, and row i is
    // model axis i as turned by q. Row 2, the axis towards the viewer, is therefore +Z turned by
    // q: 90 degrees about Y gives (1, 0, 0).
    const double e[12] = {1 - 2 * (y * y + z * z), 2 * (x * y - z * w),     2 * (x * z + y * w),     0,
                          2 * (x * y + z * w),     1 - 2 * (x * x + z * z), 2 * (y * z - x * w),     0,
                          2 * (x * z - y * w),     2 * (y * z + x * w),     1 - 2 * (x * x + y * y), 0};
    for (int i = 0; i < 12; ++i)
        m.m[i] = e[i];
    m.m[12] = m.m[13] = m.m[14] = 0.0;
    return m;
}

int tvAnimation::Turn(tvCameraState& camera, const hvpexVec3& direction, bool opposite, bool animated,
                      const tvFrameFn& frame) {
    hvpexVec3 axis = tvTurnAxis(m_direction, direction);
    double dl = m_direction.Length(), vl = direction.Length();
    double cosine = dl > 0.0 && vl > 0.0 ? hvpexDot(m_direction, direction) / (dl * vl) : 1.0;
    // h is half the turn, as a quaternion needs. The two limits also keep a cosine rounded just
    // past 1 away from acos, which would return NaN.
    double h = 0.5 * (cosine < -0.99999 ? kPi : cosine > 0.99999 ? 0.0 : std::acos(cosine));
    // A quarter turn added to the half angle is a half turn of the view. For directions 90 degrees
    // apart h goes from 45 to 135, a turn of 270; above 90 degrees it is subtracted, so 180
    // becomes 0.
    if (opposite) h = h <= kPi / 4.0 ? h + kPi / 2.0 : h - kPi / 2.0;
    int steps = 1;
    // Since h is half the angle, h / pi is the turn as a fraction of 360 degrees: 90 degrees give
    // 0.25.
    double share = std::fabs(h / kPi);
    if (animated && share > m_step) {
        steps = std::max(static_cast<int>(share / m_step), 1);
        h /= steps;
    }
    tvQuaternion q{std::sin(h) * axis.x, std::sin(h) * axis.y, std::sin(h) * axis.z, std::cos(h)};
    double len = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    if (len >= kAxisTol) q = {q.x / len, q.y / len, q.z / len, q.w / len};
    for (int i = 0; i < steps; ++i) {
        // q stands on the left because its axis is in model space and the turn follows the
        // orientation reached so far.
        m_orientation = q * m_orientation;
        camera.modelview = tvOrientationMatrix(m_orientation, camera.modelview);
        Render(camera, frame);
    }
    return steps;
}

int tvAnimation::RotateTo(tvCameraState& camera, const hvpexVec3& direction, bool animated,
                          const tvFrameFn& frame) {
    int steps = Turn(camera, direction, false, animated, frame);
    m_direction = direction;
    return steps;
}

int tvAnimation::RotateToOpposite(tvCameraState& camera, const hvpexVec3& direction, bool animated,
                                  const tvFrameFn& frame) {
    return Turn(camera, direction, true, animated, frame);
}
