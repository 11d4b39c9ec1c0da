#pragma once
// Pro/ENGINEER's camera moves: rotation and spin of the modelview; pan, zoom and wheel zoom by moving
// the projection window; zoom to a rectangle and the fit animated in steps.

#include "tvCadViewTransformations.h"

class tvProEViewTransformations : public tvCadViewTransformations {
public:
    using tvCadViewTransformations::tvCadViewTransformations;

    // Drag steps from the previous point (the caller's anchor) to the current one; each redraws.
    void Rotate(tvWindowPoint current, tvWindowPoint previous);
    // About the view axis, by the horizontal motion.
    void Spin(tvWindowPoint current, tvWindowPoint previous);
    void Pan(tvWindowPoint current, tvWindowPoint previous);
    // Dragging down narrows the window (zooms in); the window never turns inside out.
    void Zoom(tvWindowPoint current, tvWindowPoint previous);
    // A wheel turn at a window point: a tenth of the window per turn, and a fifth of the cursor's offset
    // towards the cursor when zooming in (away from it when zooming out). delta as the wheel gives it.
    void WheelZoom(tvWindowPoint point, int delta);
    // The end of a rubber band: a rectangle wider and taller than 5 pixels is zoomed to. False when it
    // was too small.
    bool ZoomWindow(tvWindowPoint current, tvWindowPoint anchor);
    // Pixels x0 < x1, y0 < y1; animated in up to kProEMaxZoomSteps steps.
    void ZoomToRectangle(int x0, int y0, int x1, int y1);
    // Back to the window (-r, r, -r, r) in 16 to 30 steps; orientation and panning stay.
    void AnimatedFit();
};

constexpr int kProEMaxZoomSteps = 15;
constexpr int kProEMinFitSteps = 16;
constexpr int kProEMaxFitSteps = 30;
