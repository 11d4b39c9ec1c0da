/*
 * Small geometry helpers in which degenerate input gives a fixed value or false instead of a
 * division by zero.
 */
#include "tvVectorOps.h"

#include <cmath>
#include <numbers>

double tvPolarAngle(double x, double y) {
    constexpr double pi = std::numbers::pi;
    if (x == 0.0) return y > 0.0 ? pi / 2.0 : (y < 0.0 ? 3.0 * pi / 2.0 : 0.0);
    if (y == 0.0) return x < 0.0 ? pi : 0.0;
    // atan covers only -pi/2 to pi/2, so the quadrant is restored from the signs: (-1, 1) gives
    // -pi/4 + pi = 3 pi/4.
    double a = std::atan(y / x);
    if (x < 0.0) return a + pi;
    return y < 0.0 ? a + 2.0 * pi : a;
}

bool tvNormalizeVector(hvpexVec3* v) {
    double len = v->Length();
    if (len == 0.0) return false;
    *v = hvpexVec3(v->x / len, v->y / len, v->z / len);
    return true;
}

double tvDotProduct(const hvpexVec3* a, const hvpexVec3* b) {
    if (!a || !b) return 0.0;
    return a->x * b->x + a->y * b->y + a->z * b->z;
}

bool tvUnitCrossProduct(const hvpexVec3& a, const hvpexVec3& b, hvpexVec3* out) {
    hvpexVec3 c(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
    // Must come before normalising, which would blow up rounding residue of parallel vectors:
    // (1e-9, 0, 0) would become (1, 0, 0).
    for (int i = 0; i < 3; ++i)
        if (std::fabs(c[i]) < 1e-6) c[i] = 0.0;
    if (!tvNormalizeVector(&c)) return false;
    *out = c;
    return true;
}

// The matrix's fourth row is not read and nothing is divided by it, so perspective has no effect.
void tvTransformPoint(const double m[16], const hvpexVec3& p, hvpexVec3* out) {
    *out =
        hvpexVec3(m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12], m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
                  m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]);
}

double tvAngleBetweenUnitVectors(const hvpexVec3& a, const hvpexVec3& b) {
    double d = tvDotProduct(&a, &b);
    // Rounding can push the product past 1 or -1, where acos gives NaN. Angles within about 0.0045
    // of 0 or pi snap to them.
    if (d < -0.99999) return std::numbers::pi;
    if (d > 0.99999) return 0.0;
    return std::acos(d);
}

bool tvIsNullVector(const hvpexVec3& v) {
    return std::fabs(v.x) < 1e-5 && std::fabs(v.y) < 1e-5 && std::fabs(v.z) < 1e-5;
}
