#pragma once

#include <cassert>
#include <cmath>
#include <type_traits>

#include "hvpexTolerances.h"

// The one vector of three doubles of the toolkit and of the user interface.
class hvpexVec3 {
public:
    double x = 0.0, y = 0.0, z = 0.0;

    hvpexVec3() = default;
    hvpexVec3(double ax, double ay, double az) : x(ax), y(ay), z(az) {}

    hvpexVec3& SetAll(double v) {
        x = y = z = v;
        return *this;
    }
    hvpexVec3& Set(double ax, double ay, double az) {
        x = ax;
        y = ay;
        z = az;
        return *this;
    }
    // From three coordinate pointers; a template, so that Set(0, 0, 0) still means the values.
    template <class P>
    requires std::is_pointer_v<P> hvpexVec3& Set(P ax, P ay, P az) { return Set(*ax, *ay, *az); }
    hvpexVec3& Clear() { return Set(0.0, 0.0, 0.0); }
    hvpexVec3& Copy(const hvpexVec3& o) { return Set(o.x, o.y, o.z); }

    hvpexVec3 operator+(const hvpexVec3& o) const { return {x + o.x, y + o.y, z + o.z}; }
    hvpexVec3 operator-(const hvpexVec3& o) const { return {x - o.x, y - o.y, z - o.z}; }
    hvpexVec3 operator-() const { return {-x, -y, -z}; }
    hvpexVec3 operator*(double s) const { return {x * s, y * s, z * s}; }
    // A zero divisor leaves the vector as it is rather than filling it with infinities.
    hvpexVec3 operator/(double s) const { return s == 0.0 ? *this : hvpexVec3{x / s, y / s, z / s}; }
    hvpexVec3& operator+=(const hvpexVec3& o) {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    hvpexVec3& operator-=(const hvpexVec3& o) {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        return *this;
    }
    hvpexVec3& operator*=(double s) {
        x *= s;
        y *= s;
        z *= s;
        return *this;
    }
    hvpexVec3& operator/=(double s) {
        if (std::fabs(s) < 1e-20) return *this;
        x /= s;
        y /= s;
        z /= s;
        return *this;
    }
    bool operator==(const hvpexVec3& o) const { return x == o.x && y == o.y && z == o.z; }
    bool operator!=(const hvpexVec3& o) const { return !(*this == o); }

    double& operator[](int i) {
        assert(i >= 0 && i < 3);
        return i == 0 ? x : (i == 1 ? y : z);
    }
    double operator[](int i) const {
        assert(i >= 0 && i < 3);
        return i == 0 ? x : (i == 1 ? y : z);
    }

    hvpexVec3& Cross(const hvpexVec3& o, hvpexVec3& out) const {
        out = hvpexVec3(y * o.z - z * o.y, z * o.x - x * o.z, x * o.y - y * o.x);
        return out;
    }
    // 1 when every coordinate differs by strictly less than kSamePointTol.
    int EqualsTol(const hvpexVec3& o) const {
        return std::fabs(x - o.x) < kSamePointTol && std::fabs(y - o.y) < kSamePointTol &&
                       std::fabs(z - o.z) < kSamePointTol
                   ? 1
                   : 0;
    }

    double Length() const { return std::sqrt(x * x + y * y + z * z); }
    // A zero vector stays zero instead of turning into NaN.
    hvpexVec3 Normalize() {
        double l = Length();
        if (l > 0.0) {
            x /= l;
            y /= l;
            z /= l;
        }
        return *this;
    }
};

inline hvpexVec3 operator*(double s, const hvpexVec3& v) {
    return v * s;
}
inline hvpexVec3 hvpexCross(const hvpexVec3& a, const hvpexVec3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
