#pragma once
// The camera moves of a look-and-feel; each holds the 3D view and the camera it had when made. The moves
// are arithmetic on the camera's members and redraw through the view's services: no GL of their own.

#include "tvCadViewBinding.h"

class lmoCamera;

// A window point in pixels, origin top left.
struct tvWindowPoint {
    int x = 0;
    int y = 0;
    bool operator==(const tvWindowPoint&) const = default;
};

class tvCadViewTransformations {
public:
    explicit tvCadViewTransformations(const tvCadViewBinding& view) : m_view(view) {}
    virtual ~tvCadViewTransformations() = default;
    const tvCadViewBinding& GetView() const { return m_view; }
    lmoCamera* GetCamera() const { return m_view.camera; }

    // A camera with a positive radius and a window of at least one pixel each way; every move does
    // nothing on any other, which keeps the arithmetic clear of divisions by zero.
    bool CanNavigate() const;
    // One frame through the 3D view (or the viewer alone when the view gave no services).
    void Redraw() const;
    long long GetTriangleCount() const;

protected:
    tvCadViewBinding m_view;
};

class tvDefaultViewTransformations : public tvCadViewTransformations {
public:
    using tvCadViewTransformations::tvCadViewTransformations;
};

// Eye-space helpers of the moves: they compose as glRotated and glTranslated would on the left.
// v becomes the rotation by `degrees` about the axis (x, y, z) of unit length applied to v.
void tvRotateVector(double degrees, double x, double y, double z, double v[3]);
// matrix becomes Translation(x, y, z) * matrix.
void tvTranslateInEyeSpace(double matrix[16], double x, double y, double z);
