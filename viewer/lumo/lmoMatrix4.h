#pragma once

#include <array>

// 4x4 matrix of doubles in OpenGL column order, for the camera's own bookkeeping.
// Internal to the library.
struct lmoMatrix4 {
    std::array<double, 16> m{};

    static lmoMatrix4 Identity();
    static lmoMatrix4 FromArray(const double values[16]);
    // Rotation by `degrees` about the axis (x, y, z), as glRotated builds it.
    static lmoMatrix4 Rotation(double degrees, double x, double y, double z);
    static lmoMatrix4 Translation(double x, double y, double z);

    // this * other: `other` is applied first, as glMultMatrix post-multiplies.
    lmoMatrix4 operator*(const lmoMatrix4& other) const;
    void CopyTo(double values[16]) const;
};
