#pragma once

#include <cmath>
#include <cstdint>
#include <numbers>

#include "hvpexLibFacet.h"
#include "hvpexLibVertex.h"
#include "hvpexVec3.h"

// Numbers shared by the tests and the benchmarks: pi, the areas of regular polygons, a random generator.
namespace hvpexTest {

constexpr double kPi = std::numbers::pi;

// Area of the regular n-gon whose corners lie on a circle of radius r.
inline double RegularPolygonArea(double r, int n) {
    return 0.5 * n * r * r * std::sin(2.0 * kPi / n);
}

// Small deterministic generator, the same on every platform and compiler: the standard library's
// distributions are not, and neither is the order in which a call's arguments are drawn, so every draw
// below is a statement of its own.
struct Random {
    uint64_t state;
    explicit Random(uint64_t seed) : state(seed * 6364136223846793005ULL + 1442695040888963407ULL) {}
    // In [0, 1).
    double Next() {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<double>(state >> 11) / 9007199254740992.0;
    }
    double Uniform(double lo, double hi) { return lo + (hi - lo) * Next(); }
    // Each coordinate in [lo, hi).
    hvpexVec3 Point(double lo, double hi) {
        const double x = Uniform(lo, hi);
        const double y = Uniform(lo, hi);
        const double z = Uniform(lo, hi);
        return {x, y, z};
    }
    // A unit vector, uniform over the sphere.
    hvpexVec3 Direction() {
        const double z = 2.0 * Next() - 1.0;
        const double a = 2.0 * kPi * Next();
        const double s = std::sqrt(1.0 - z * z);
        return {s * std::cos(a), s * std::sin(a), z};
    }
    // A point on the triangle, away from its edges.
    hvpexVec3 OnFacet(const hvpexLibFacet* f) {
        double u = 0.05 + 0.9 * Next();
        double v = 0.05 + 0.9 * Next();
        if (u + v > 1.0) {
            u = 1.0 - u;
            v = 1.0 - v;
        }
        const hvpexVec3 &a = f->GetVertex(0)->Position(), &b = f->GetVertex(1)->Position(),
                        &c = f->GetVertex(2)->Position();
        return a + (b - a) * u + (c - a) * v;
    }
};

} // namespace hvpexTest
