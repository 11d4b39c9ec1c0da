#pragma once
// What the look-and-feels ask of the 3D view that holds them, beyond its camera: the frame redraw, the
// document's triangle count, the clipping state and the current tool view's say in a few moves. The
// 3D view implements it; without one (tests, a view not yet shown) the moves still change the camera.

class tvCadViewServices {
public:
    virtual ~tvCadViewServices() = default;
    // Draws and shows one whole frame at once.
    virtual void Redraw() = 0;
    // Triangles of the view's model (the animations take one step above kMaxAnimatedTriangles).
    virtual long long GetTriangleCount() const = 0;
    // True while any of the clip planes 0 to 5 is on.
    virtual bool IsClipping() const = 0;
    // The current tool view is told of a zoom window; false when no tool is current.
    virtual bool ToolZoomWindow(int x0, int y0, int x1, int y1) = 0;
    // The current tool view sets the rotation centre at a window point; false when no tool is current.
    virtual bool ToolSetRotationCentreAt(int x, int y) = 0;
};

// Above this many triangles an animated fit or zoom jumps in one step: every step redraws the whole view.
constexpr long long kMaxAnimatedTriangles = 150000;
