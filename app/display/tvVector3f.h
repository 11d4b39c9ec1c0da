/*
 * Holds a small float vector with the few operations that summing and averaging normals need.
 */
#pragma once

#include <limits>

// Three floats; unset means every component at the largest float.
struct tvVector3f {
    // A default vector is not zero: set it to zero before adding to it with +=.
    static constexpr float kUnset = std::numeric_limits<float>::max();

    float x = kUnset;
    float y = kUnset;
    float z = kUnset;

    tvVector3f() = default;
    tvVector3f(float ax, float ay, float az) : x(ax), y(ay), z(az) {}

    void Set(float ax, float ay, float az) {
        x = ax;
        y = ay;
        z = az;
    }
    tvVector3f& operator+=(const tvVector3f& o) {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    tvVector3f& operator/=(float d) {
        x /= d;
        y /= d;
        z /= d;
        return *this;
    }
    tvVector3f operator/(float d) const { return {x / d, y / d, z / d}; }
    // Any index other than 0 or 1 yields z.
    double operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }
};
