#pragma once
// Moves the 3D view's camera in visible steps: pans the target to a point, zooms the view extents towards
// a box and turns the view towards a direction by quaternion steps. Each step writes the camera state and
// hands it to the frame callback, which stores it in the camera and renders. Large models get few frames.

#include "tvMatrix4.h"

#include <functional>

// The camera values the animation reads and writes.
struct tvCameraState {
    double radius = 0.0; // half the diagonal of the fitted box
    double left = 0.0, right = 0.0, bottom = 0.0, top = 0.0;
    tvMatrix4 modelview;
};
using tvFrameFn = std::function<void(const tvCameraState&)>;

struct tvQuaternion {
    double x = 0.0, y = 0.0, z = 0.0, w = 1.0;
};
// a then b: the Hamilton product a (x) b.
tvQuaternion operator*(const tvQuaternion& a, const tvQuaternion& b);

// Above this many triangles a zoom shows at most six frames.
constexpr long kTvManyTriangles = 120000;

class tvAnimation {
public:
    // For the triangle count of the view's model; 0 or less keeps the small-model defaults.
    explicit tvAnimation(long triangles = 0);
    virtual ~tvAnimation() = default;

    int PanSteps() const { return m_panSteps; }
    double Step() const { return m_step; }
    const hvpexVec3& Direction() const { return m_direction; }
    const tvQuaternion& Orientation() const { return m_orientation; }
    void SetDirection(double x, double y, double z) { m_direction.Set(x, y, z); }

    // Each returns the number of frames rendered. Without animation a movement is done in one step.
    int PanTo(tvCameraState& camera, const hvpexVec3& target, bool animated, const tvFrameFn& frame) const;
    // box: min x, y, z, max x, y, z.
    int ZoomToBox(tvCameraState& camera, const double box[6], double fraction, bool animated,
                  const tvFrameFn& frame) const;
    // The direction becomes the stored view direction.
    int RotateTo(tvCameraState& camera, const hvpexVec3& direction, bool animated, const tvFrameFn& frame);
    // As RotateTo, a quarter turn further; the stored view direction is left as it is.
    int RotateToOpposite(tvCameraState& camera, const hvpexVec3& direction, bool animated,
                         const tvFrameFn& frame);

private:
    int Turn(tvCameraState& camera, const hvpexVec3& direction, bool opposite, bool animated,
             const tvFrameFn& frame);

    int m_panSteps = 10;
    double m_step = 0.05;
    hvpexVec3 m_direction{0.0, 0.0, 1.0};
    tvQuaternion m_orientation;
    long m_triangles = 0;
};

// The modelview of an orientation: its rotation, zero translation, element 15 kept from base.
tvMatrix4 tvOrientationMatrix(const tvQuaternion& q, const tvMatrix4& base);
// The turning axis from d to v: unit(d x v), or for parallel directions a fixed axis normal to v.
hvpexVec3 tvTurnAxis(const hvpexVec3& d, const hvpexVec3& v);
