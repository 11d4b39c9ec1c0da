/*
 * Derives two in-plane axes from a plane's normal and uses them to convert points both ways; until
 * Set is called the frame is the world xy plane.
 */
#include "hvpexPlaneFrame.h"

#include <cassert>

#include "hvpexGeometry.h"
#include "hvpexTolerances.h"

hvpexPlaneFrame& hvpexPlaneFrame::Set(const hvpexVec3& normal, const hvpexVec3& origin) {
    assert(std::fabs(hvpexDot(normal, normal) - 1.0) < kZeroTol);
    m_normal = normal;
    m_origin = origin;
    const hvpexVec3 z(0.0, 0.0, 1.0);
    double d = hvpexDot(normal, z);
    bool alongZ =
        (d > 1.0 - kZeroTol && d < 1.0 + kZeroTol) || (d > -(1.0 + kZeroTol) && d < -(1.0 - kZeroTol));
    // v is world z projected into the plane; for a plane across z it is world y.
    if (alongZ) {
        m_v = hvpexVec3(0.0, 1.0, 0.0);
    } else {
        m_v = z - normal * d;
        hvpexNormalize(m_v);
    }
    // The order v, normal keeps the frame right-handed: normal (0, 0, -1) gives u = (-1, 0, 0).
    hvpexUnitCross(m_v, normal, m_u);
    return *this;
}

void hvpexPlaneFrame::ToPlane(const hvpexVec3& point, hvpexVec3& out) const {
    hvpexVec3 d = point - m_origin;
    // The distance from the plane is dropped, so ToWorld returns the point's foot on it.
    out = hvpexVec3(hvpexDot(d, m_u), hvpexDot(d, m_v), 0.0);
}

void hvpexPlaneFrame::ToWorld(const hvpexVec3& planePoint, hvpexVec3& out) const {
    out = m_origin + m_u * planePoint.x + m_v * planePoint.y;
}
