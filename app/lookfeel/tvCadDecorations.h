#pragma once
// The drawing shared by the look-and-feels: backgrounds, triads, the CATIA rotation indicator, the
// Pro/ENGINEER navigation markers and the rubber band. Each draws into the GL context current for the
// camera's view, inside the frame the view is drawing, and leaves the GL state as it found it. The
// rubber band is an overlay of the frame: the emulations only say where it is and redraw.

#include "tvCadViewTransformations.h"

class lmoCamera;

// Which Pro/ENGINEER marker a drag step shows.
enum class tvProEMarker { None, Rotate, Spin, Pan, Zoom };

class tvCadDecorations {
public:
    explicit tvCadDecorations(lmoCamera* camera) : m_camera(camera) {}
    virtual ~tvCadDecorations() = default;
    lmoCamera* GetCamera() const { return m_camera; }

    // Clear colour and depth, clip planes 0 to 5 off, then the gradient.
    void DrawBlueGradient() const;
    void DrawGreyGradient() const;
    // CATIA's triad in the lower right corner, turning with the model, with labelled axes.
    void DrawCornerTriad() const;
    // Pro/ENGINEER's axes at the model centre, a small fraction of the window long.
    void DrawModelAxes() const;
    // CATIA's indicator at the window centre while rotating, its pointer at the mouse.
    void DrawRotationIndicator() const;
    // Pro/ENGINEER's marker of the last drag step, from the press point to the mouse.
    void DrawProEMarker(tvProEMarker marker, tvWindowPoint anchor) const;

    // The rubber band from the anchor to the corner, shown until hidden.
    void SetRubberBand(tvWindowPoint anchor, tvWindowPoint corner);
    void HideRubberBand() { m_bandShown = false; }
    bool IsRubberBandShown() const { return m_bandShown; }
    tvWindowPoint GetRubberBandAnchor() const { return m_bandAnchor; }
    tvWindowPoint GetRubberBandCorner() const { return m_bandCorner; }
    // The band over the frame, when shown, in black and white dashes.
    void DrawRubberBand() const;

protected:
    lmoCamera* m_camera; // not owned

private:
    bool m_bandShown = false;
    tvWindowPoint m_bandAnchor;
    tvWindowPoint m_bandCorner;
};
