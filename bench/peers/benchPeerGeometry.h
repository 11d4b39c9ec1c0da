#pragma once
#include <cmath>

#include "benchPeers.h"

namespace benchPeers {

// Centroid and unit inward normal of triangle i (the file's corners run counter-clockwise from outside).
inline void CentroidAndInwardNormal(const Soup& soup, int i, double c[3], double n[3]) {
    const float* p = &soup.corners[9 * size_t(i)];
    double e1[3], e2[3];
    for (int k = 0; k < 3; ++k) {
        c[k] = (double(p[k]) + p[3 + k] + p[6 + k]) / 3.0;
        e1[k] = double(p[3 + k]) - p[k];
        e2[k] = double(p[6 + k]) - p[k];
    }
    n[0] = -(e1[1] * e2[2] - e1[2] * e2[1]);
    n[1] = -(e1[2] * e2[0] - e1[0] * e2[2]);
    n[2] = -(e1[0] * e2[1] - e1[1] * e2[0]);
    double len = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    for (int k = 0; k < 3; ++k)
        n[k] = len > 0.0 ? n[k] / len : 0.0;
}

} // namespace benchPeers
