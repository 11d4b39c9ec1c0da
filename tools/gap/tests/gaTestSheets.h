#pragma once
// Flat test sheets for gap analysis: n x n squares of a square from (x0, y0) at height z, two triangles
// each, facing +z or -z.

#include "hvpexTestSolids.h"

inline hvpexTest::Soup gaTestSheet(double x0, double y0, double size, int n, double z, bool up) {
    hvpexTest::Soup soup;
    const double h = size / n;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            const double x = x0 + i * h, y = y0 + j * h;
            const hvpexVec3 a(x, y, z), b(x + h, y, z), c(x + h, y + h, z), d(x, y + h, z);
            if (up)
                soup.AddQuad(a, b, c, d, 0);
            else
                soup.AddQuad(a, d, c, b, 0);
        }
    return soup;
}
