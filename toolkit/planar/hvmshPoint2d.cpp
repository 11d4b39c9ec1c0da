/*
 * Matches points of the triangulation by their x and y within a tolerance, and answers box queries
 * as if each point lay at z = 0.
 */
#include "hvmshPoint2d.h"

#include <cmath>

#include "hvpexGeometry.h"
#include "hvpexTolerances.h"

int hvmshPoint2d::SameAs(double x, double y) const {
    return std::fabs(m_xyz[0] - x) < kSamePointTol && std::fabs(m_xyz[1] - y) < kSamePointTol ? 1 : 0;
}

int hvmshPoint2d::IsSame(hvpexEntity* other) {
    // A null item, or one without point coordinates, never matches; a third coordinate is ignored.
    const double* p = other ? other->GetPointCoords() : nullptr;
    return p ? SameAs(p[0], p[1]) : 0;
}

int hvmshPoint2d::IsInBox(const hvpexBox& box) {
    return hvpexPointInBox(hvpexVec3(m_xyz[0], m_xyz[1], 0.0), box);
}

void hvmshPoint2d::GetBoundingBox(hvpexBox& out) {
    out.m[0] = out.m[3] = m_xyz[0];
    out.m[1] = out.m[4] = m_xyz[1];
    out.m[2] = out.m[5] = 0.0;
}
