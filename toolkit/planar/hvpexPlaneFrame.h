#pragma once

#include "hvpexVec3.h"

// Orthonormal frame of a section plane: maps points between space and plane coordinates (z = 0).
// (u, v, normal) is right-handed, so a loop turns the same way in the plane as seen from the normal side.
class hvpexPlaneFrame {
public:
    hvpexPlaneFrame() = default;
    hvpexPlaneFrame(const hvpexVec3& normal, const hvpexVec3& origin) { SetFrame(normal, origin); }

    // The normal is stored as given; callers pass a unit normal.
    hvpexPlaneFrame& Set(const hvpexVec3& normal, const hvpexVec3& origin);
    void SetFrame(const hvpexVec3& normal, const hvpexVec3& origin) { Set(normal, origin); }

    void ToPlane(const hvpexVec3& point, hvpexVec3& out) const;
    // The z of the plane point is ignored.
    void ToWorld(const hvpexVec3& planePoint, hvpexVec3& out) const;

    const hvpexVec3& GetU() const { return m_u; }
    const hvpexVec3& GetV() const { return m_v; }
    const hvpexVec3& GetNormal() const { return m_normal; }
    const hvpexVec3& GetOrigin() const { return m_origin; }

private:
    hvpexVec3 m_u{1.0, 0.0, 0.0};
    hvpexVec3 m_v{0.0, 1.0, 0.0};
    hvpexVec3 m_normal{0.0, 0.0, 1.0};
    hvpexVec3 m_origin{0.0, 0.0, 0.0};
};
