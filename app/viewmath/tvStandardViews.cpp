#include "tvStandardViews.h"

#include "hvpexGeometry.h"

#include <cmath>

namespace {
// Elements 0 to 2, 4 to 6 and 8 to 10 of each view, GL column order.
const double kViews[6][9] = {
    {0, 0, 1, 1, 0, 0, 0, 1, 0},   // front: screen right +Y, up +Z, towards the viewer +X
    {0, 0, -1, -1, 0, 0, 0, 1, 0}, // back
    {0, -1, 0, 1, 0, 0, 0, 0, 1},  // top
    {0, 1, 0, 1, 0, 0, 0, 0, -1},  // bottom
    {-1, 0, 0, 0, 0, 1, 0, 1, 0},  // right
    {1, 0, 0, 0, 0, -1, 0, 1, 0},  // left
};
} // namespace

bool tvStandardViewMatrix(int index, tvMatrix4* out) {
    if (index < 1 || index > 6) return false;
    const double* v = kViews[index - 1];
    tvMatrix4 m;
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r)
            m.m[4 * c + r] = v[3 * c + r];
    *out = m;
    return true;
}

tvMatrix4 tvPlaneFacingView(const tvMatrix4& base, const hvpexVec3& n) {
    const double along = std::fabs(n.z);
    hvpexVec3 up{0.0, 1.0, 0.0};
    if (!(along > 0.99999 && along < 1.00001)) {
        up = hvpexVec3{0.0, 0.0, 1.0} - n * n.z;
        up.Normalize();
    }
    hvpexVec3 right = hvpexCross(up, n);
    right.Normalize();
    tvMatrix4 m = base;
    const hvpexVec3 rows[3] = {right, up, n};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            m(r, c) = rows[r][c];
    m.SetTranslation({0.0, 0.0, 0.0});
    return m;
}
