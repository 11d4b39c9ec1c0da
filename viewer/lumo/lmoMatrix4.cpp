/*
 * Builds and multiplies 4x4 matrices on the CPU, without a GL context. The element at a given row
 * and column is m[column * 4 + row].
 */
#include "lmoMatrix4.h"

#include <cmath>
#include <numbers>

lmoMatrix4 lmoMatrix4::Identity() {
    lmoMatrix4 r;
    r.m[0] = r.m[5] = r.m[10] = r.m[15] = 1.0;
    return r;
}

lmoMatrix4 lmoMatrix4::FromArray(const double values[16]) {
    lmoMatrix4 r;
    for (size_t i = 0; i < 16; ++i)
        r.m[i] = values[i];
    return r;
}

lmoMatrix4 lmoMatrix4::Rotation(double degrees, double x, double y, double z) {
    const double length = std::sqrt(x * x + y * y + z * z);
    // A zero axis has no direction, and dividing by its length would fill the matrix with NaN.
    if (length == 0.0) return Identity();
    x /= length;
    y /= length;
    z /= length;
    const double a = degrees * std::numbers::pi / 180.0;
    const double c = std::cos(a), s = std::sin(a), t = 1.0 - c;
    lmoMatrix4 r = Identity();
    // For 90 degrees about z, c is 0 and s is 1, so the first column becomes (0, 1, 0): x turns
    // into y.
    r.m[0] = x * x * t + c;
    r.m[1] = y * x * t + z * s;
    r.m[2] = x * z * t - y * s;
    r.m[4] = x * y * t - z * s;
    r.m[5] = y * y * t + c;
    r.m[6] = y * z * t + x * s;
    r.m[8] = x * z * t + y * s;
    r.m[9] = y * z * t - x * s;
    r.m[10] = z * z * t + c;
    return r;
}

lmoMatrix4 lmoMatrix4::Translation(double x, double y, double z) {
    lmoMatrix4 r = Identity();
    r.m[12] = x;
    r.m[13] = y;
    r.m[14] = z;
    return r;
}

// The order matters: Translation(1, 0, 0) times a 90 degree z rotation keeps the offset (1, 0, 0),
// while the reverse product turns it into (0, 1, 0).
lmoMatrix4 lmoMatrix4::operator*(const lmoMatrix4& other) const {
    lmoMatrix4 r;
    for (size_t col = 0; col < 4; ++col)
        for (size_t row = 0; row < 4; ++row) {
            double sum = 0.0;
            for (size_t k = 0; k < 4; ++k)
                sum += m[k * 4 + row] * other.m[col * 4 + k];
            r.m[col * 4 + row] = sum;
        }
    return r;
}

void lmoMatrix4::CopyTo(double values[16]) const {
    for (size_t i = 0; i < 16; ++i)
        values[i] = m[i];
}
