/*
 * Builds, combines and inverts 4 x 4 matrices and carries points through them. The builders start
 * from the identity that a default tvMatrix4 holds and fill in the elements that differ.
 * tvMatrixProjector multiplies projection by modelview in its constructor and inverts the product
 * there, so that Project and Unproject each need one matrix-vector product and a division by w.
 * Both use the same top-left window origin, so one reverses the other.
 */
#include "tvMatrix4.h"

#include <cmath>

tvMatrix4 tvMatrix4::FromArray(const double a[16]) {
    tvMatrix4 out;
    for (int i = 0; i < 16; ++i)
        out.m[i] = a[i];
    return out;
}

void tvMatrix4::ToArray(double a[16]) const {
    for (int i = 0; i < 16; ++i)
        a[i] = m[i];
}

void tvMatrix4::SetTranslation(const hvpexVec3& t) {
    m[12] = t.x;
    m[13] = t.y;
    m[14] = t.z;
}

tvMatrix4 operator*(const tvMatrix4& a, const tvMatrix4& b) {
    tvMatrix4 out;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            double s = 0.0;
            for (int k = 0; k < 4; ++k)
                s += a(r, k) * b(k, c);
            out(r, c) = s;
        }
    return out;
}

tvMatrix4 tvTranslation(const hvpexVec3& t) {
    tvMatrix4 out;
    out.SetTranslation(t);
    return out;
}

tvMatrix4 tvRotation(double degrees, const hvpexVec3& axis) {
    double len = axis.Length();
    if (len == 0.0) return {};
    hvpexVec3 a = axis / len;
    double rad = degrees * 0.017453292519943295;
    double c = std::cos(rad), s = std::sin(rad), t = 1.0 - c;
    // Rodrigues' formula written out; the fourth row and column stay those of the identity. For 90
    // degrees about +Z, c is 0 and s is 1, so (0, 1) becomes -1 and (1, 0) becomes 1, which turns
    // +X into +Y.
    tvMatrix4 out;
    out(0, 0) = t * a.x * a.x + c;
    out(0, 1) = t * a.x * a.y - s * a.z;
    out(0, 2) = t * a.x * a.z + s * a.y;
    out(1, 0) = t * a.x * a.y + s * a.z;
    out(1, 1) = t * a.y * a.y + c;
    out(1, 2) = t * a.y * a.z - s * a.x;
    out(2, 0) = t * a.x * a.z - s * a.y;
    out(2, 1) = t * a.y * a.z + s * a.x;
    out(2, 2) = t * a.z * a.z + c;
    return out;
}

tvMatrix4 tvOrtho(double left, double right, double bottom, double top, double nearZ, double farZ) {
    tvMatrix4 out;
    // The two limits of each pair must differ, since their difference is a divisor. With nearZ 0
    // and farZ 10, view z = -10 gives -0.2 * -10 - 1 = 1, the far end of the depth range.
    out(0, 0) = 2.0 / (right - left);
    out(1, 1) = 2.0 / (top - bottom);
    out(2, 2) = -2.0 / (farZ - nearZ);
    out(0, 3) = -(right + left) / (right - left);
    out(1, 3) = -(top + bottom) / (top - bottom);
    out(2, 3) = -(farZ + nearZ) / (farZ - nearZ);
    return out;
}

tvMatrix4 tvLookAt(const hvpexVec3& eye, const hvpexVec3& target, const hvpexVec3& up) {
    hvpexVec3 f = target - eye;
    f.Normalize();
    hvpexVec3 s = hvpexCross(f, up);
    s.Normalize();
    // s and f are already unit and perpendicular, so u needs no normalising. An up along f would
    // give a zero s and no usable frame.
    hvpexVec3 u = hvpexCross(s, f);
    tvMatrix4 out;
    for (int c = 0; c < 3; ++c) {
        out(0, c) = s[c];
        out(1, c) = u[c];
        out(2, c) = -f[c];
    }
    return out * tvTranslation(-eye);
}

hvpexVec3 tvTransformPoint(const tvMatrix4& a, const hvpexVec3& p) {
    double v[4];
    for (int r = 0; r < 4; ++r)
        v[r] = a(r, 0) * p.x + a(r, 1) * p.y + a(r, 2) * p.z + a(r, 3);
    if (v[3] != 0.0 && v[3] != 1.0) return {v[0] / v[3], v[1] / v[3], v[2] / v[3]};
    return {v[0], v[1], v[2]};
}

bool tvInvert(const tvMatrix4& a, tvMatrix4* out) {
    // Gauss-Jordan with partial pivoting on [a | I].
    double w[4][8];
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 8; ++c)
            w[r][c] = c < 4 ? a(r, c) : (c - 4 == r ? 1.0 : 0.0);
    for (int c = 0; c < 4; ++c) {
        int pivot = c;
        for (int r = c + 1; r < 4; ++r)
            if (std::fabs(w[r][c]) > std::fabs(w[pivot][c])) pivot = r;
        // Tested before out is written, which keeps out unchanged for a singular matrix.
        if (std::fabs(w[pivot][c]) < 1e-300) return false;
        if (pivot != c)
            for (int k = 0; k < 8; ++k)
                std::swap(w[c][k], w[pivot][k]);
        double d = w[c][c];
        for (int k = 0; k < 8; ++k)
            w[c][k] /= d;
        for (int r = 0; r < 4; ++r) {
            if (r == c || w[r][c] == 0.0) continue;
            // Copied first because the loop overwrites w[r][c] when k reaches c.
            double f = w[r][c];
            for (int k = 0; k < 8; ++k)
                w[r][k] -= f * w[c][k];
        }
    }
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            (*out)(r, c) = w[r][c + 4];
    return true;
}

hvpexVec3 tvRotateAbout(const hvpexVec3& v, const hvpexVec3& unitAxis, double radians) {
    double c = std::cos(radians), s = std::sin(radians);
    double d = unitAxis.x * v.x + unitAxis.y * v.y + unitAxis.z * v.z;
    return v * c + hvpexCross(unitAxis, v) * s + unitAxis * (d * (1.0 - c));
}

// m_inverse is declared before m_invertible, so it is already constructed when tvInvert writes the
// result into it.
tvMatrixProjector::tvMatrixProjector(const tvMatrix4& modelview, const tvMatrix4& projection, int width,
                                     int height)
    : m_combined(projection * modelview), m_invertible(tvInvert(m_combined, &m_inverse)), m_width(width),
      m_height(height) {}

bool tvMatrixProjector::Project(const hvpexVec3& model, hvpexVec3* window) const {
    double v[4];
    for (int r = 0; r < 4; ++r)
        v[r] = m_combined(r, 0) * model.x + m_combined(r, 1) * model.y + m_combined(r, 2) * model.z +
               m_combined(r, 3);
    if (v[3] == 0.0) return false;
    double x = (v[0] / v[3] + 1.0) * 0.5 * m_width;
    // Counted from the bottom here and flipped when stored: at height 600, a normalised y of 0.5
    // gives 450, stored as 150.
    double y = (v[1] / v[3] + 1.0) * 0.5 * m_height;
    *window = {x, m_height - y, (v[2] / v[3] + 1.0) * 0.5};
    return true;
}

bool tvMatrixProjector::Unproject(const hvpexVec3& window, hvpexVec3* model) const {
    if (!m_invertible || m_width <= 0 || m_height <= 0) return false;
    // Project's mapping backwards: at height 600, window y 150 gives 2 * 450 / 600 - 1 = 0.5.
    double ndc[4] = {2.0 * window.x / m_width - 1.0, 2.0 * (m_height - window.y) / m_height - 1.0,
                     2.0 * window.z - 1.0, 1.0};
    double v[4];
    for (int r = 0; r < 4; ++r)
        v[r] =
            m_inverse(r, 0) * ndc[0] + m_inverse(r, 1) * ndc[1] + m_inverse(r, 2) * ndc[2] + m_inverse(r, 3);
    if (v[3] == 0.0) return false;
    *model = {v[0] / v[3], v[1] / v[3], v[2] / v[3]};
    return true;
}
