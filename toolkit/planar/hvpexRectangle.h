#pragma once

#include "hvpexVec3.h"

class hvpexEdge;

// Axis-parallel rectangle in plane coordinates: corners (min x, min y), (max x, min y), (max x, max y),
// (min x, max y), all with z = 0.
class hvpexRectangle {
public:
    hvpexRectangle() = default;
    // The z values are ignored.
    hvpexRectangle(const hvpexVec3& minimum, const hvpexVec3& maximum) { Set(minimum, maximum); }

    void Set(const hvpexVec3& minimum, const hvpexVec3& maximum) {
        m_corners[0] = hvpexVec3(minimum.x, minimum.y, 0.0);
        m_corners[1] = hvpexVec3(maximum.x, minimum.y, 0.0);
        m_corners[2] = hvpexVec3(maximum.x, maximum.y, 0.0);
        m_corners[3] = hvpexVec3(minimum.x, maximum.y, 0.0);
    }

    const hvpexVec3& GetCorner(int i) const { return m_corners[i & 3]; }
    const hvpexVec3& GetMin() const { return m_corners[0]; }
    const hvpexVec3& GetMax() const { return m_corners[2]; }
    double GetWidth() const { return m_corners[2].x - m_corners[0].x; }
    double GetHeight() const { return m_corners[2].y - m_corners[0].y; }
    // 1 when the edge touches the rectangle widened by kBoxSlack (an end inside, or a side crossed).
    int IntersectsEdge(const hvpexEdge& edge) const;

private:
    hvpexVec3 m_corners[4];
};
