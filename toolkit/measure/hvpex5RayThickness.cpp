/*
 * Builds the fan of rays that the inherited run fires: the facet normal first, then the normal
 * leaned towards and away from two tangents. The order matters, because the run takes a hit of
 * index 0 without the angle test.
 */
#include "hvpex5RayThickness.h"

#include <cmath>

#include "hvpexGeometry.h"
#include "hvpexLibFacet.h"
#include "hvpexTolerances.h"

namespace {

bool NearOne(double v) {
    double a = std::fabs(v);
    return a > 1.0 - kZeroTol && a < 1.0 + kZeroTol;
}

hvpexVec3 Unit(hvpexVec3 v) {
    hvpexNormalize(v);
    return v;
}

} // namespace

int hvpex5RayThickness::FillDirections(hvpexLibFacet* facet, hvpexVec3* out) {
    static_assert(kMaxDirections >= 5, "five rays");
    const hvpexVec3 n = facet->Normal();
    out[0] = n;
    // A facet without a normal has no tangents; its one ray finds nothing.
    if (hvpexLength(n) == 0.0) return 1;
    hvpexVec3 t1, t2;
    if (NearOne(n.x)) {
        t1.Set(0, 1, 0);
        t2.Set(0, 0, 1);
    } else if (NearOne(n.y)) {
        t1.Set(1, 0, 0);
        t2.Set(0, 0, 1);
    } else if (NearOne(n.z)) {
        t1.Set(1, 0, 0);
        t2.Set(0, 1, 0);
    } else {
        // Fixing x at 1 and solving for a zero dot product with n gives the tangent; (0.6, 0.8, 0)
        // yields (1, -0.75, 0). The axis cases above keep n.y from vanishing along with n.z.
        if (std::fabs(n.z) < kZeroTol)
            t1.Set(1, -n.x / n.y, 0);
        else
            t1.Set(1, 0, -n.x / n.z);
        hvpexNormalize(t1);
        hvpexUnitCross(t1, n, t2);
    }
    out[1] = Unit(n + t1);
    out[2] = Unit(n + t2);
    out[3] = Unit(n - t1);
    out[4] = Unit(n - t2);
    return 5;
}
