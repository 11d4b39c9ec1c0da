#pragma once

#include <vector>

#include "hvpexVec3.h"

// Crossing-number containment of many points in one large polygon. Gives exactly the answers of
// hvpexPointInPolygon2D (and, built from 3D points, of hvpexPointInPolygon), but visits only the edges
// near the query's horizontal line: edges are kept in bands of y.
class hvpexPolygonIndex {
public:
    // xy holds count (x, y) pairs.
    void Build(const double* xy, int count);
    // Projects the planar polygon as hvpexPointInPolygon does; 0 when it has no normal.
    int Build(const hvpexVec3* points, int count);
    // 1 inside or on the boundary.
    int Contains(double px, double py) const;
    // A 3D point, projected like the polygon.
    int Contains(const hvpexVec3& p) const;
    int IsValid() const { return m_valid; }

private:
    int Bin(double y) const;
    int ContainsFlat(double px, double py) const;

    std::vector<double> m_xy;
    int m_count = 0;
    int m_valid = 0;
    int m_u = 0, m_v = 1;
    double m_y0 = 0.0, m_inv = 0.0;
    int m_bins = 0;
    std::vector<int> m_binStart; // bins + 1 offsets into m_binEdges
    std::vector<int> m_binEdges; // edge k joins vertex k and k + 1 (cyclic); ascending within a bin
};
