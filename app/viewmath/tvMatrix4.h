#pragma once
// 4 x 4 double matrices in OpenGL's column order (element (row r, column c) at m[4 c + r]), and the
// projection of points between model and window, so that the view's maths needs no GL matrix stack.

#include "hvpexVec3.h"

#include <array>

struct tvMatrix4 {
    std::array<double, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    static tvMatrix4 Identity() { return {}; }
    static tvMatrix4 FromArray(const double a[16]);
    void ToArray(double a[16]) const;
    double operator()(int row, int column) const { return m[4 * column + row]; }
    double& operator()(int row, int column) { return m[4 * column + row]; }
    hvpexVec3 Row(int row) const { return {m[row], m[4 + row], m[8 + row]}; }
    hvpexVec3 Translation() const { return {m[12], m[13], m[14]}; }
    void SetTranslation(const hvpexVec3& t);
};

// a then b as GL composes them: a x b (b applied to points first).
tvMatrix4 operator*(const tvMatrix4& a, const tvMatrix4& b);
tvMatrix4 tvTranslation(const hvpexVec3& t);
// Right-handed rotation by degrees about the axis (normalised here), as glRotated; identity for a zero axis.
tvMatrix4 tvRotation(double degrees, const hvpexVec3& axis);
tvMatrix4 tvOrtho(double left, double right, double bottom, double top, double nearZ, double farZ);
tvMatrix4 tvLookAt(const hvpexVec3& eye, const hvpexVec3& target, const hvpexVec3& up);
// The point (w = 1) through the matrix, divided by the resulting w when that is not 0.
hvpexVec3 tvTransformPoint(const tvMatrix4& a, const hvpexVec3& p);
// False for a singular matrix (out unchanged).
bool tvInvert(const tvMatrix4& a, tvMatrix4* out);
// v turned by radians about the unit axis, right-handed.
hvpexVec3 tvRotateAbout(const hvpexVec3& v, const hvpexVec3& unitAxis, double radians);

// Model to window and back. Window points have their origin at the top left (y grows downward) and z is
// the window depth in [0, 1], as the camera's Project and Unproject give them.
class tvProjector {
public:
    virtual ~tvProjector() = default;
    virtual bool Project(const hvpexVec3& model, hvpexVec3* window) const = 0;
    virtual bool Unproject(const hvpexVec3& window, hvpexVec3* model) const = 0;
};

// The projector of a modelview, a projection and a viewport of width x height pixels at (0, 0).
class tvMatrixProjector : public tvProjector {
public:
    tvMatrixProjector(const tvMatrix4& modelview, const tvMatrix4& projection, int width, int height);
    bool Project(const hvpexVec3& model, hvpexVec3* window) const override;
    bool Unproject(const hvpexVec3& window, hvpexVec3* model) const override;

private:
    tvMatrix4 m_combined;
    tvMatrix4 m_inverse;
    bool m_invertible;
    int m_width, m_height;
};
