#pragma once
// CATIA's camera moves: rotation and panning of the modelview about the eye-space origin (the panning
// kept in the camera's pan offset so that a fit can undo it), zoom by the projection window, zoom to
// a rectangle about the picked point, and the animated fit.

#include "tvCadViewTransformations.h"

class tvCatiaViewTransformations : public tvCadViewTransformations {
public:
    using tvCadViewTransformations::tvCadViewTransformations;

    // Drag steps from the previous point (the caller's anchor) to the current one; each redraws.
    void Rotate(tvWindowPoint current, tvWindowPoint previous);
    void Pan(tvWindowPoint current, tvWindowPoint previous);
    // Dragging down widens the window (zooms out); the window never turns inside out.
    void Zoom(tvWindowPoint current, tvWindowPoint previous);
    // The end of a rubber band: a rectangle wider and taller than 5 pixels is told to the current tool
    // and zoomed to. False when it was too small.
    bool ZoomWindow(tvWindowPoint current, tvWindowPoint anchor);
    // Pixels x0 < x1, y0 < y1.
    void ZoomToRectangle(int x0, int y0, int x1, int y1);
    // The current tool's choice, else the model point picked there.
    void SetRotationCentreAt(tvWindowPoint point);
    // Back to the whole model: the panning undone, the model centred (unless clipped) and the window
    // grown or shrunk to (-r, r, -r, r) in steps of about 5 % of r.
    void AnimatedFit();
};

// The most steps an animated fit takes.
constexpr int kCatiaMaxFitSteps = 30;
