#pragma once
// The geometry of the 3D view's model clipping plane: the plane and the slightly shifted plane actually
// applied, the square drawn for it, its handles, what a pick hit, and how dragging the square, the normal
// arrow or the two arcs moves or turns the plane. The view's GL layer draws, picks and applies clip
// plane 0 from these values and shows the messages whose ids come back.

#include "tvMatrix4.h"

#include <array>
#include <span>
#include <vector>

// String id of "Failed to draw plane".
constexpr int kTvStrFailedToDrawPlane = 61562;

struct tvPlaneRecord {
    hvpexVec3 point;
    hvpexVec3 normal{0.0, 0.0, 1.0};
};

// The pickable elements and their selection names.
enum class tvClipElement {
    None = 0,
    Square = 200,
    Arrow = 300,
    Point = 400,
    VArc = 500,
    UArc = 600,
    Centre = 700
};

// One GL selection hit: its minimum depth and its name stack.
struct tvClipPickHit {
    unsigned minDepth = 0;
    std::vector<int> names;
};

// Recomputed before every handle draw and pick, from the camera's view extents.
struct tvClipHandles {
    double scale = 0.0, arrowLength = 0.0, sphereSize = 0.0, size = 0.0;
    hvpexVec3 u, v; // unit: corner 0 to 1, corner 1 to 2
    hvpexVec3 arrowBase, arrowTip;
    hvpexVec3 base, vArcStart, uArcStart;
};

// Points of a handle arc: a quarter turn in 25 segments.
constexpr int kTvArcPoints = 26;

// What a left-button release asks of the view.
enum class tvClipRelease { None, CentredSquare, PlaneToCentre };

// What a drag step did.
struct tvClipDrag {
    tvClipElement element = tvClipElement::None; // None: the move engaged nothing
    bool accepted = false;                       // square: the new point lay inside the enlarged cube box
    double step = 0.0;                           // square: the signed distance moved along the normal
};

// The left-button bit of the input flags.
constexpr int kTvLeftButton = 1;

class tvClippingPlaneGeometry {
public:
    // box: min x, y, z, max x, y, z. Places the plane through the box centre (a little above it), normal +Z.
    void InitFromBox(const double box[6]);
    // 0, or kTvStrFailedToDrawPlane when no square can be built (a zero or non-finite normal, a non-finite
    // point): the plane and the square are then left as they were.
    int SetPlane(const hvpexVec3& point, const hvpexVec3& normal);
    int Flip() { return SetPlane(m_plane.point, -m_plane.normal); }

    hvpexVec3 GetPoint() const { return m_plane.point; }
    hvpexVec3 GetNormal() const { return m_plane.normal; }
    const tvPlaneRecord& ClipRecord() const { return m_clip; }
    // Corners 2, 1 and 0, in that order.
    void GetCorners(hvpexVec3* c2, hvpexVec3* c1, hvpexVec3* c0) const;
    const std::array<hvpexVec3, 4>& Corners() const { return m_corners; }
    const hvpexVec3& Centre() const { return m_centre; }
    double Radius() const { return m_radius; }
    const double* CubeBox() const { return m_cube; }
    // GL clip plane 0's equation: keeps the side opposite the normal.
    std::array<double, 4> ClipEquation() const;
    // Inside the cube box enlarged 2.5 times about its centre.
    bool InEnlargedCube(const hvpexVec3& p) const;

    bool IsVisible() const { return m_visible; }
    bool HandlesShown() const { return m_handlesShown; }
    bool IsActive() const { return m_active; }
    bool On(tvClipElement e) const;
    // Shown again with no element engaged, so that the next left drag reaches the navigation.
    void ToggleVisible();
    // The clip commands show and hide the square and the handles apart.
    void SetVisible(bool on) { m_visible = on; }
    void ShowHandles(bool on) { m_handlesShown = on; }
    void ClearHover();
    // A rotate press ends the square's hover only.
    void ClearSquareHover() { m_onSquare = false; }
    void SetOpacity(float opacity) { m_opacity = opacity; }
    float Opacity() const { return m_opacity; }
    bool SquareWithoutDepthTest() const { return m_opacity < 0.15f; }

    // The element of the nearest hit: the first handle name after the first name, the square only alone.
    static tvClipElement ResolvePick(std::span<const tvClipPickHit> hits);
    void TakePick(tvClipElement element);

    // H is half the camera's view height (top - bottom) / 2.
    const tvClipHandles& UpdateHandles(double viewTop, double viewBottom);
    const tvClipHandles& Handles() const { return m_handles; }
    std::array<hvpexVec3, kTvArcPoints> ArcPoints(tvClipElement arc) const;

    // Mouse input in window coordinates. viewHalfHeight is H, cameraRadius the camera's radius.
    void LButtonDown(int x, int y);
    tvClipDrag MouseMove(int flags, int x, int y, const tvProjector& projector, double viewHalfHeight,
                         double cameraRadius);
    tvClipRelease LButtonUp(int x, int y);
    void CentreSquareOnPoint();

private:
    tvClipDrag Translate(const tvProjector& projector, double viewHalfHeight);
    void FreeRotate(const tvProjector& projector, double viewHalfHeight, double cameraRadius);
    void TurnAbout(const hvpexVec3& axis, const hvpexVec3& handle, double sign, const tvProjector& projector,
                   double viewHalfHeight, double cameraRadius);
    void SetRecords(const hvpexVec3& point, const hvpexVec3& unitNormal);
    void ClearElements();

    bool m_visible = false;
    bool m_handlesShown = false;
    tvPlaneRecord m_plane;
    tvPlaneRecord m_clip;
    double m_cube[6] = {0, 0, 0, 0, 0, 0};
    double m_radius = 0.0;
    int m_current[2] = {0, 0}, m_previous[2] = {0, 0}, m_press[2] = {0, 0};
    float m_opacity = 1.0f;
    bool m_active = false;
    bool m_onSquare = false, m_onArrow = false, m_onPoint = false, m_onVArc = false, m_onUArc = false;
    bool m_onCentre = false;
    std::array<hvpexVec3, 4> m_corners;
    hvpexVec3 m_centre;
    tvClipHandles m_handles;
};
