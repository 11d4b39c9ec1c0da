#pragma once
// The 3D view's one model clipping plane in GL: clip plane 0 applied from the plane's equation, the
// semi-transparent square with its corner points, the handles, and their pick in a selection pass. Where
// the plane lies and how a drag moves it is tvClippingPlaneGeometry's; this layer only draws, picks and
// hands the view's camera to it. GL calls run in the owning view's context.

#include "tvClippingPlaneGeometry.h"

#include <string>

class ILumoCamera;
class tv3DView;

// GL clip planes 0 and 1 off: every caller that switches clipping off.
void tvDisableClipPlanes();

// The drag speeds and handle sizes read the camera's view extents and radius through this.
struct tvClipCameraView {
    double halfHeight = 0.0; // (top - bottom) / 2 of the view extents
    double top = 0.0, bottom = 0.0;
    double radius = 0.0;
};

class tvClippingPlane {
public:
    // The view owns the plane and outlives it.
    explicit tvClippingPlane(tv3DView* view);

    void InitFromBox(const double box[6]);
    // False, after "Failed to draw plane", when no square can be built; the plane is then unchanged.
    bool SetPlane(const hvpexVec3& point, const hvpexVec3& normal);
    hvpexVec3 GetPoint() const { return m_geometry.GetPoint(); }
    hvpexVec3 GetNormal() const { return m_geometry.GetNormal(); }
    // Corners 2, 1 and 0, in that order.
    void GetCorners(hvpexVec3* c2, hvpexVec3* c1, hvpexVec3* c0) const { m_geometry.GetCorners(c2, c1, c0); }

    // Enables clip plane 0, keeping the side opposite the normal.
    void Apply() const;
    void Flip();
    void ToggleVisible() { m_geometry.ToggleVisible(); }
    void SetVisible(bool on) { m_geometry.SetVisible(on); }
    void ShowHandles(bool on) { m_geometry.ShowHandles(on); }
    bool IsVisible() const { return m_geometry.IsVisible(); }
    bool HandlesShown() const { return m_geometry.HandlesShown(); }
    bool IsActive() const { return m_geometry.IsActive(); }
    // Without a current tool the view shows the cleared hover at once.
    void ClearHover();
    void ClearSquareHover() { m_geometry.ClearSquareHover(); }
    void SetOpacity(float opacity) { m_geometry.SetOpacity(opacity); }
    void CentreSquareOnPoint() { m_geometry.CentreSquareOnPoint(); }

    // Pass 1 (scene pass) writes the square's depth only; pass 0 (overlay) draws it in colour.
    void Draw(int pass);

    // Mouse input in window coordinates with the input record's flags.
    void OnLButtonDown(int flags, int x, int y);
    void OnLButtonUp(int flags, int x, int y);
    // True when the move dragged an engaged element.
    bool OnMouseMove(int flags, int x, int y);

    const tvClippingPlaneGeometry& Geometry() const { return m_geometry; }

private:
    ILumoCamera* Camera() const;
    tvClipCameraView CameraView() const;
    std::string ToolName() const;
    bool SectionToolCurrent() const;
    void Pick(int x, int y);
    void DrawSquare(int pass) const;
    void DrawHandles(bool named);
    void DrawCentreMarker(const tvClipHandles& h) const;
    void DrawArrow(const tvClipHandles& h) const;
    void DrawPointSphere(const tvClipHandles& h) const;
    void DrawArc(tvClipElement arc, const tvClipHandles& h) const;
    void LoadModelView() const;

    tv3DView* m_view; // owner
    tvClippingPlaneGeometry m_geometry;
};
