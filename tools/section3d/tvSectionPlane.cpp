/*
 * Creates a section plane from a model box and answers where it lies. Creation fixes the display
 * size and the cube once; the setters and ReverseNormal then move or turn the plane without
 * touching them, and only CopyFrom replaces them. IsNearModel tests a point against the cube
 * alone, while GetCorners projects the cube's centre onto the current plane and spreads the square
 * around it by the display size.
 */
#include "tvSectionPlane.h"

#include "tvSectionStrings.h"

#include "hvpexGeometry.h"
#include "hvpexTolerances.h"
#include "uiMessageSink.h"

#include <cmath>

namespace {
// The cube is this much larger than the model box's half extent, so a model face never lies on it.
constexpr double kCubeMargin = 1.01;
// A stepped plane may leave the cube by this factor before it counts as away from the model.
constexpr double kNearFactor = 2.5;
// The display square's half diagonal is the model box's diagonal divided by this.
constexpr double kSizeDivisor = 1.5;
// Distance of the axis points that give the square its first direction.
constexpr double kAxisReach = 10.0;

hvpexVec3 FromArray(const double v[3]) {
    return {v[0], v[1], v[2]};
}

void ToArray(const hvpexVec3& v, double out[3]) {
    out[0] = v.x;
    out[1] = v.y;
    out[2] = v.z;
}

hvpexVec3 Unit(hvpexVec3 v) {
    hvpexNormalize(v);
    return v;
}
} // namespace

double tvBoxHalfExtent(const double box[6], double centre[3]) {
    double h = 0.0;
    bool first = true;
    for (int axis = 0; axis < 3; ++axis) {
        centre[axis] = (box[axis] + box[axis + 3]) / 2.0;
        for (double d : {std::fabs(centre[axis] - box[axis]), std::fabs(centre[axis] - box[axis + 3])}) {
            // The first distance is taken whatever its size, so a box smaller than the tolerance
            // still yields its own extent. For the box 0..10, 0..20, 0..4 the distances are 5, 10
            // and 2, and h ends at 10.
            if (first || d > h + kZeroTol) h = d;
            first = false;
        }
    }
    return h;
}

void tvNewSectionPlane(tvSectionPlane** out, const hvpexVec3& point, const hvpexVec3& normal,
                       const double box[6]) {
    if (!out) return;
    *out = nullptr;
    const double length = normal.Length();
    if (!std::isfinite(length) || length <= kZeroTol) return;
    auto* plane = new tvSectionPlane;
    plane->m_point = point;
    plane->m_normal = normal / length;
    const hvpexVec3 diagonal{box[3] - box[0], box[4] - box[1], box[5] - box[2]};
    plane->m_halfSize = diagonal.Length() / kSizeDivisor;
    double centre[3];
    const double half = tvBoxHalfExtent(box, centre) * kCubeMargin;
    for (int axis = 0; axis < 3; ++axis) {
        plane->m_cube[axis] = centre[axis] - half;
        plane->m_cube[axis + 3] = centre[axis] + half;
    }
    *out = plane;
}

void tvDeleteSectionPlane(tvSectionPlane** plane) {
    if (!plane) return;
    delete *plane;
    *plane = nullptr;
}

void tvSectionPlane::GetPoint(double out[3]) const {
    ToArray(m_point, out);
}

void tvSectionPlane::GetNormal(double out[3]) const {
    ToArray(m_normal, out);
}

void tvSectionPlane::SetPoint(const double point[3]) {
    m_point = FromArray(point);
}

void tvSectionPlane::SetNormal(const double normal[3]) {
    m_normal = FromArray(normal);
}

void tvSectionPlane::ReverseNormal() {
    m_normal = m_normal * -1.0;
}

bool tvSectionPlane::IsNearModel(const hvpexVec3& p) const {
    double centre[3];
    // The cube already contains the margin: a model half extent of 10 gives a half side of 10.1,
    // and w is 25.25.
    const double w = tvBoxHalfExtent(m_cube, centre) * kNearFactor;
    const double q[3] = {p.x, p.y, p.z};
    for (int axis = 0; axis < 3; ++axis)
        if (q[axis] < centre[axis] - w || q[axis] > centre[axis] + w) return false;
    return true;
}

void tvSectionPlane::ProjectPoint(const hvpexVec3& point, hvpexVec3& out) const {
    hvpexProjectOnPlane(point, m_point, m_normal, out);
}

bool tvSectionPlane::GetCorners(hvpexVec3& out1, hvpexVec3& out2, hvpexVec3& out3, hvpexVec3& out4) const {
    hvpexVec3 origin;
    ProjectPoint({0, 0, 0}, origin);
    const hvpexVec3 axes[3] = {{kAxisReach, 0, 0}, {0, kAxisReach, 0}, {0, 0, kAxisReach}};
    hvpexVec3 d;
    bool found = false;
    for (const hvpexVec3& axis : axes) {
        hvpexVec3 projected;
        ProjectPoint(axis, projected);
        // An axis along the normal projects onto the origin's own projection and gives no
        // direction: for the normal (1, 0, 0) the x axis is passed over and y gives d = (0, -1,
        // 0).
        if ((origin - projected).Length() > kZeroTol) {
            // The projected direction, so that an oblique plane's square lies in the plane.
            d = Unit(origin - projected);
            found = true;
            break;
        }
    }
    hvpexVec3 u;
    if (!found || !hvpexUnitCross(d, m_normal, u)) {
        tvRegisterSectionStrings();
        uiShowMessage(tvStrFailedToDrawPlane);
        return false;
    }
    // Centred on the cube rather than on m_point, so the square stays over the model when the
    // plane's point lies off to one side.
    double centre[3];
    tvBoxHalfExtent(m_cube, centre);
    hvpexVec3 c;
    ProjectPoint(FromArray(centre), c);
    // The diagonals s and t halve the angles between d and u, so the square's sides run along d
    // and u.
    const hvpexVec3 s = Unit(d + u), t = Unit(u - d);
    out1 = c - s * m_halfSize;
    out2 = c - t * m_halfSize;
    out3 = c + s * m_halfSize;
    out4 = c + t * m_halfSize;
    return true;
}

void tvSectionPlane::CopyFrom(const tvISectionPlane& other) {
    // Size and cube are not part of the interface, so another implementation of it has nothing to
    // give and this plane stays as it is.
    const auto* plane = dynamic_cast<const tvSectionPlane*>(&other);
    if (!plane) return;
    m_halfSize = plane->m_halfSize;
    for (int i = 0; i < 6; ++i)
        m_cube[i] = plane->m_cube[i];
}
