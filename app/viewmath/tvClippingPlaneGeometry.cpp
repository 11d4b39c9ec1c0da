/*
 * A clipping plane is kept here together with the square that shows it and the handles that move
 * it. InitFromBox takes the radius and cube from the model's box, and SetPlane relies on both.
 * ResolvePick reduces a pick to one element, TakePick raises its flag, and MouseMove and LButtonUp
 * choose their action by these flags. Changes of the plane go through SetRecords, which stores it
 * along with a slightly shifted clip plane. UpdateHandles has to run before ArcPoints or an arc
 * drag, as both read the positions it stores.
 */
#include "tvClippingPlaneGeometry.h"

#include "hvpexGeometry.h"

#include <cmath>
#include <numbers>

namespace {
constexpr double kDegToRad = 0.017453292519943295;
// Projections and screen directions shorter than this count as collapsed.
constexpr double kCollapseTol = 1e-5;

bool Finite(const hvpexVec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

hvpexVec3 Unit(const hvpexVec3& v) {
    hvpexVec3 u = v;
    u.Normalize();
    return u;
}

hvpexVec3 ProjectOntoPlane(const hvpexVec3& x, const hvpexVec3& p, const hvpexVec3& n) {
    return x + n * (hvpexDot(n, p) - hvpexDot(n, x));
}

// (radius / H)^0.035: the zoom's share in the handles' sizes and drag speeds.
double ZoomFactor(double radius, double halfHeight) {
    // The small exponent keeps this a mild correction: a radius ten times the half height gives
    // only 10^0.035 = 1.08.
    return halfHeight > 0.0 ? std::pow(radius / halfHeight, 0.035) : 1.0;
}

// Window-space direction from a to b (z dropped); false when a projection fails.
bool ScreenDelta(const tvProjector& projector, const hvpexVec3& a, const hvpexVec3& b, hvpexVec3* out) {
    hvpexVec3 wa, wb;
    if (!projector.Project(a, &wa) || !projector.Project(b, &wb)) return false;
    *out = {wb.x - wa.x, wb.y - wa.y, 0.0};
    return true;
}
} // namespace

void tvClippingPlaneGeometry::InitFromBox(const double box[6]) {
    double half[3], centre[3];
    for (int i = 0; i < 3; ++i) {
        half[i] = (box[i + 3] - box[i]) / 2.0;
        centre[i] = (box[i + 3] + box[i]) / 2.0;
    }
    m_radius = std::sqrt(half[0] * half[0] + half[1] * half[1] + half[2] * half[2]);
    double largest = half[0];
    for (int i = 1; i < 3; ++i)
        if (half[i] - largest > 1e-8) largest = half[i];
    double l = 1.01 * largest;
    for (int i = 0; i < 3; ++i) {
        m_cube[i] = centre[i] - l;
        m_cube[i + 3] = centre[i] + l;
    }
    SetPlane({centre[0], centre[1], centre[2] + 0.005}, {0.0, 0.0, 1.0});
}

void tvClippingPlaneGeometry::SetRecords(const hvpexVec3& point, const hvpexVec3& unitNormal) {
    // The clip plane lies 2e further along the normal, so geometry in the plane itself falls
    // behind it. A radius of 100 gives e = 1e-4 and an offset of 2e-4; below a radius of 10 the
    // fixed 5e-6 keeps the offset from vanishing.
    double e = 1e-6 * m_radius;
    if (std::fabs(e) < 1e-5) e = 5e-6;
    m_plane = {point, unitNormal};
    m_clip = {point + unitNormal * (2.0 * e), unitNormal};
}

// Both failures return before anything is stored, so the former plane and square survive. On
// success the square is rebuilt from scratch, which drops any turn or shift within the plane that
// it had.
int tvClippingPlaneGeometry::SetPlane(const hvpexVec3& point, const hvpexVec3& normal) {
    // A zero normal would normalise to NaN and poison the square and the clip equation.
    if (!Finite(point) || !Finite(normal) || normal.Length() < kCollapseTol) return kTvStrFailedToDrawPlane;
    hvpexVec3 n = Unit(normal);
    // Projecting the origin and a far point on an axis gives a direction in the plane. The two
    // coincide when that axis runs along the normal, so the next is tried: for normal +X the Y
    // probe gives d = (0, -1, 0).
    const hvpexVec3 origin = ProjectOntoPlane({0.0, 0.0, 0.0}, point, n);
    const hvpexVec3 probes[3] = {{1000.0, 0.0, 0.0}, {0.0, 1000.0, 0.0}, {0.0, 0.0, 1000.0}};
    hvpexVec3 d;
    bool found = false;
    for (const hvpexVec3& probe : probes) {
        hvpexVec3 q = ProjectOntoPlane(probe, point, n);
        if ((origin - q).Length() > kCollapseTol) {
            d = Unit(origin - q);
            found = true;
            break;
        }
    }
    if (!found) return kTvStrFailedToDrawPlane;
    SetRecords(point, n);

    hvpexVec3 cubeCentre((m_cube[0] + m_cube[3]) / 2.0, (m_cube[1] + m_cube[4]) / 2.0,
                         (m_cube[2] + m_cube[5]) / 2.0);
    // The square is centred below the cube's centre, not on the point, so it stays by the model
    // when the point is far off along the plane.
    hvpexVec3 c = ProjectOntoPlane(cubeCentre, point, n);
    hvpexVec3 w = Unit(hvpexCross(d, n));
    double h = 1.35 * m_radius;
    // d and w are the edge directions, so the corners lie along the diagonals r and s. h is half a
    // diagonal, which makes the sides 1.35 x sqrt(2) = 1.91 radii long.
    hvpexVec3 r = Unit(d + w), s = Unit(w - d);
    m_corners = {c - r * h, c - s * h, c + r * h, c + s * h};
    m_centre = (m_corners[0] + m_corners[1] + m_corners[2] + m_corners[3]) * 0.25;
    // The recursion ends after one level: in the second call point refers to m_centre itself, so
    // the two halves of the condition contradict each other.
    if (!InEnlargedCube(point) && InEnlargedCube(m_centre)) return SetPlane(m_centre, n);
    return 0;
}

bool tvClippingPlaneGeometry::InEnlargedCube(const hvpexVec3& p) const {
    for (int i = 0; i < 3; ++i) {
        double centre = (m_cube[i] + m_cube[i + 3]) / 2.0;
        double half = 2.5 * (m_cube[i + 3] - m_cube[i]) / 2.0;
        if (!(p[i] >= centre - half && p[i] <= centre + half)) return false;
    }
    return true;
}

void tvClippingPlaneGeometry::GetCorners(hvpexVec3* c2, hvpexVec3* c1, hvpexVec3* c0) const {
    *c2 = m_corners[2];
    *c1 = m_corners[1];
    *c0 = m_corners[0];
}

std::array<double, 4> tvClippingPlaneGeometry::ClipEquation() const {
    hvpexVec3 n = Unit(m_clip.normal);
    // The equation is positive behind the plane: for normal +Z at z = 5 it is (0, 0, -1, 5), which
    // gives 5 at the origin and 0 on the plane.
    return {-n.x, -n.y, -n.z, hvpexDot(n, m_clip.point)};
}

bool tvClippingPlaneGeometry::On(tvClipElement e) const {
    switch (e) {
    case tvClipElement::Square:
        return m_onSquare;
    case tvClipElement::Arrow:
        return m_onArrow;
    case tvClipElement::Point:
        return m_onPoint;
    case tvClipElement::VArc:
        return m_onVArc;
    case tvClipElement::UArc:
        return m_onUArc;
    case tvClipElement::Centre:
        return m_onCentre;
    case tvClipElement::None:
        break;
    }
    return false;
}

void tvClippingPlaneGeometry::ClearElements() {
    m_active = m_onSquare = m_onArrow = m_onPoint = m_onVArc = m_onUArc = false;
}

void tvClippingPlaneGeometry::ToggleVisible() {
    m_visible = !m_visible;
    m_handlesShown = m_visible;
    ClearElements();
}

void tvClippingPlaneGeometry::ClearHover() {
    ClearElements();
}

tvClipElement tvClippingPlaneGeometry::ResolvePick(std::span<const tvClipPickHit> hits) {
    const tvClipPickHit* nearest = nullptr;
    for (const tvClipPickHit& hit : hits)
        if (!nearest || hit.minDepth < nearest->minDepth) nearest = &hit;
    if (!nearest) return tvClipElement::None;
    bool square = false;
    // The first name of a hit is skipped. A handle beats the square within one hit, so 200
    // followed by 400 yields 400. The enum's values have to equal these names because of the cast.
    for (size_t i = 1; i < nearest->names.size(); ++i) {
        int name = nearest->names[i];
        if (name == 300 || name == 400 || name == 500 || name == 600 || name == 700)
            return static_cast<tvClipElement>(name);
        if (name == 200) square = true;
    }
    return square ? tvClipElement::Square : tvClipElement::None;
}

void tvClippingPlaneGeometry::TakePick(tvClipElement element) {
    ClearElements();
    if (element == tvClipElement::None) return;
    m_active = true;
    m_onCentre = element == tvClipElement::Centre;
    m_onSquare = element == tvClipElement::Square;
    m_onArrow = element == tvClipElement::Arrow;
    m_onPoint = element == tvClipElement::Point;
    m_onVArc = element == tvClipElement::VArc;
    m_onUArc = element == tvClipElement::UArc;
}

const tvClipHandles& tvClippingPlaneGeometry::UpdateHandles(double viewTop, double viewBottom) {
    double halfHeight = (viewTop - viewBottom) / 2.0;
    double k = ZoomFactor(m_radius, halfHeight);
    tvClipHandles& h = m_handles;
    // k passes 1.0005 once the half height is about 1.4 percent below the radius. From there the
    // handles scale with the view height and so keep their share of the screen; otherwise they
    // follow the model. Near the change the two sizes are close, about 0.34 against 0.35 radii.
    h.scale = k > 1.0005 ? 0.17 * std::fabs(viewTop - viewBottom) : 0.35 * k * m_radius;
    h.arrowLength = 1.05 * h.scale;
    h.sphereSize = 0.2 * h.scale;
    h.size = 0.4 * h.scale;
    h.u = Unit(m_corners[1] - m_corners[0]);
    h.v = Unit(m_corners[2] - m_corners[1]);
    h.arrowBase = m_plane.point;
    h.arrowTip = h.arrowBase + m_plane.normal * h.arrowLength;
    h.base = m_plane.point + m_plane.normal * h.size;
    h.vArcStart = h.base + h.u * h.size;
    h.uArcStart = h.base + h.v * h.size;
    return h;
}

std::array<hvpexVec3, kTvArcPoints> tvClippingPlaneGeometry::ArcPoints(tvClipElement arc) const {
    const bool vArc = arc == tvClipElement::VArc;
    const hvpexVec3& axis = vArc ? m_handles.v : m_handles.u;
    const hvpexVec3 arm = (vArc ? m_handles.vArcStart : m_handles.uArcStart) - m_handles.base;
    std::array<hvpexVec3, kTvArcPoints> points;
    for (int k = 0; k < kTvArcPoints; ++k) {
        double t = k * 2.0 * std::numbers::pi / 100.0;
        // Both arcs start midway between their handle's direction and the normal and turn on
        // towards the normal in steps of 3.6 degrees. The signs differ because u x v points
        // against the normal.
        double theta = vArc ? std::numbers::pi / 4.0 + t : -std::numbers::pi / 4.0 - t;
        points[k] = m_handles.base + tvRotateAbout(arm, axis, theta);
    }
    return points;
}

void tvClippingPlaneGeometry::LButtonDown(int x, int y) {
    m_previous[0] = m_current[0];
    m_previous[1] = m_current[1];
    m_current[0] = m_press[0] = x;
    m_current[1] = m_press[1] = y;
}

tvClipDrag tvClippingPlaneGeometry::MouseMove(int flags, int x, int y, const tvProjector& projector,
                                              double viewHalfHeight, double cameraRadius) {
    // The position is tracked even when nothing is dragged, so the next movement is measured from
    // the last position seen.
    m_previous[0] = m_current[0];
    m_previous[1] = m_current[1];
    m_current[0] = x;
    m_current[1] = y;
    tvClipDrag drag;
    if (!m_active || flags != kTvLeftButton) return drag;
    if (m_onSquare) return Translate(projector, viewHalfHeight);
    if (m_onArrow) {
        FreeRotate(projector, viewHalfHeight, cameraRadius);
        drag.element = tvClipElement::Arrow;
    } else if (m_onVArc) {
        // The opposite signs of the two arcs make the normal lean towards the dragged handle when
        // the mouse moves outwards along it.
        TurnAbout(m_handles.v, m_handles.vArcStart, -1.0, projector, viewHalfHeight, cameraRadius);
        drag.element = tvClipElement::VArc;
    } else if (m_onUArc) {
        TurnAbout(m_handles.u, m_handles.uArcStart, 1.0, projector, viewHalfHeight, cameraRadius);
        drag.element = tvClipElement::UArc;
    }
    return drag;
}

tvClipRelease tvClippingPlaneGeometry::LButtonUp(int x, int y) {
    tvClipRelease release = tvClipRelease::None;
    double dx = x - m_press[0], dy = y - m_press[1];
    // Less than 2 pixels from the press counts as a click: (1, 1) does, (2, 0) does not.
    if (std::sqrt(dx * dx + dy * dy) < 2.0) {
        if (m_onPoint) {
            CentreSquareOnPoint();
            release = tvClipRelease::CentredSquare;
        } else if (m_onCentre) {
            SetPlane(m_centre, m_plane.normal);
            release = tvClipRelease::PlaneToCentre;
        }
    }
    ClearElements();
    return release;
}

// Point and centre both lie in the plane, so the shift slides the square within it and the stored
// plane needs no change.
void tvClippingPlaneGeometry::CentreSquareOnPoint() {
    hvpexVec3 shift = m_plane.point - m_centre;
    for (hvpexVec3& c : m_corners)
        c += shift;
    m_centre += shift;
}

tvClipDrag tvClippingPlaneGeometry::Translate(const tvProjector& projector, double viewHalfHeight) {
    tvClipDrag drag;
    drag.element = tvClipElement::Square;
    const hvpexVec3 p = m_plane.point, n = m_plane.normal;
    double b = m_radius / 4.0;
    hvpexVec3 screenNormal;
    if (!ScreenDelta(projector, p, p + n * b, &screenNormal)) return drag;
    double R = screenNormal.Length();
    // A normal seen end on has no screen direction to drag along; moving by L / R would run away.
    if (R <= kCollapseTol) return drag;
    screenNormal = screenNormal / R;
    hvpexVec3 mouse(m_current[0] - m_previous[0], m_current[1] - m_previous[1], 0.0);
    double L = mouse.Length(), distance = 0.0;
    if (L > kCollapseTol) {
        mouse = mouse / L;
        // R pixels correspond to b model units, which converts the mouse path. With radius 100, b
        // is 25; if that spans 50 pixels, a 10 pixel drag covers a distance of 5.
        distance = L * b / R;
    }
    double a = hvpexAngleBetween(mouse, screenNormal);
    double sign = a > 150.0 ? -1.0 : 1.0;
    double step = ZoomFactor(m_radius, viewHalfHeight) * sign * std::fabs(std::cos(a * kDegToRad) * distance);
    hvpexVec3 moved = p + n * step;
    hvpexVec3 point = p;
    if (InEnlargedCube(moved)) {
        point = moved;
        drag.accepted = true;
        drag.step = step;
    }
    SetPlane(point, n);
    return drag;
}

void tvClippingPlaneGeometry::FreeRotate(const tvProjector& projector, double viewHalfHeight,
                                         double cameraRadius) {
    const hvpexVec3 p = m_plane.point;
    hvpexVec3 w, wx, wy;
    if (!projector.Project(p, &w)) return;
    // Points 25 pixels to the right and 25 up at the same depth give the screen's axes in model
    // space. y is reduced because window y grows downwards.
    if (!projector.Unproject({w.x + 25.0, w.y, w.z}, &wx) ||
        !projector.Unproject({w.x, w.y - 25.0, w.z}, &wy))
        return;
    hvpexVec3 X = Unit(wx - p), Y = Unit(wy - p);
    if (cameraRadius <= 0.0) return;
    double f = ZoomFactor(m_radius, viewHalfHeight) * viewHalfHeight / cameraRadius;
    double dx = m_current[0] - m_previous[0], dy = m_current[1] - m_previous[1];
    // With both radii equal to the half height, 10 pixels turn the normal by 5 degrees. A normal
    // facing the viewer tips the way the mouse goes, and zooming in slows the turn.
    hvpexVec3 n = tvRotateAbout(m_plane.normal, X, f * dy * 0.5 * kDegToRad);
    n = tvRotateAbout(n, Y, f * dx * 0.5 * kDegToRad);
    SetPlane(p, n);
}

void tvClippingPlaneGeometry::TurnAbout(const hvpexVec3& axis, const hvpexVec3& handle, double sign,
                                        const tvProjector& projector, double viewHalfHeight,
                                        double cameraRadius) {
    hvpexVec3 dir;
    if (!ScreenDelta(projector, m_handles.base, handle, &dir) || dir.Length() <= kCollapseTol) return;
    if (cameraRadius <= 0.0) return;
    dir = dir / dir.Length();
    hvpexVec3 mouse(m_current[0] - m_previous[0], m_current[1] - m_previous[1], 0.0);
    double L = mouse.Length();
    double a = hvpexAngleBetween(mouse, dir) * kDegToRad;
    // Only the movement along the handle's screen direction counts. With the half height equal to
    // the camera radius, 20 pixels along it turn by 10 degrees.
    double angle = sign * ZoomFactor(cameraRadius, viewHalfHeight) * viewHalfHeight / cameraRadius *
                   (std::cos(a) * L) * 0.5 * kDegToRad;
    hvpexVec3 n = tvRotateAbout(m_plane.normal, axis, angle);
    std::array<hvpexVec3, 4> turned;
    hvpexVec3 m;
    for (int i = 0; i < 4; ++i) {
        // The corners are turned about an axis through the origin, which also displaces them. Only
        // their offsets from the mean m are used, placed around the plane point at the old half
        // diagonal D.
        turned[i] = tvRotateAbout(m_corners[i], axis, angle);
        m += turned[i] * 0.25;
    }
    double D = (turned[0] - m).Length();
    for (int i = 0; i < 4; ++i)
        m_corners[i] = m_plane.point + Unit(turned[i] - m) * D;
    // SetPlane would rebuild the square from the normal and lose the turn just applied, so the
    // records are written directly.
    SetRecords(m_plane.point, Unit(n));
    m_centre = (m_corners[0] + m_corners[1] + m_corners[2] + m_corners[3]) * 0.25;
}
