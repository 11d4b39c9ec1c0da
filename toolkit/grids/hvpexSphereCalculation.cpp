/*
 * Finds the radius of a sphere that touches one facet at its measuring point, has its centre along
 * that facet's normal, and also touches a second facet. Compute first solves for contact with the
 * second facet's plane, then locates that contact relative to the triangle. Where it falls
 * outside, the vertex and edge formulas take over, with negative values standing for no contact.
 * The formulas rely on unit normals.
 */
#include "hvpexSphereCalculation.h"

#include <algorithm>
#include <cmath>

#include "hvpexGeometry.h"
#include "hvpexLibFacet.h"
#include "hvpexLibVertex.h"
#include "hvpexTolerances.h"

// The contact p + n r - m r must lie in the plane through a, so r = (p - a).m / (1 - n.m). With p
// at the origin, n = (0,0,1), a = (0,0,4) and m = (0,0,-1) this is 4 / 2 = 2.
double hvpexSphereCalculation::PlaneRadius(const hvpexVec3& p, const hvpexVec3& n, const hvpexVec3& a,
                                           const hvpexVec3& m) {
    double den = hvpexDot(m - n, m);
    if (den == 0.0) {
        hvpexVec3 foot;
        return 0.5 * std::fabs(hvpexProjectOnPlane(p, a, m, foot));
    }
    return hvpexDot(p - a, m) / den;
}

// Solves |w - n r| = r, where the r squared terms cancel. For n = (0,0,1) and w = (3,0,1) the
// result is 10 / 2 = 5.
double hvpexSphereCalculation::VertexRadius(const hvpexVec3& p, const hvpexVec3& n, const hvpexVec3& x) {
    hvpexVec3 w = x - p;
    double nw = hvpexDot(n, w);
    if (nw <= 0.0) return -2.0;
    return hvpexDot(w, w) / (2.0 * nw);
}

int hvpexSphereCalculation::SolveQuadratic(double a, double b, double c, double roots[2]) {
    if (a > kZeroTol) {
        double disc = b * b - 4.0 * a * c;
        if (disc == 0.0) {
            roots[0] = -b / (2.0 * a);
            return 1;
        }
        if (disc > 0.0) {
            double s = std::sqrt(disc);
            roots[0] = (-b - s) / (2.0 * a);
            roots[1] = (-b + s) / (2.0 * a);
            return 2;
        }
        return 0;
    }
    // With a near zero the equation is linear. EdgeRadius passes c <= 0, so only a positive b can
    // give a positive root.
    if (b > kZeroTol) {
        roots[0] = -c / b;
        return 1;
    }
    return 0;
}

int hvpexSphereCalculation::IsOnSegment(const hvpexVec3& x, const hvpexVec3& y, const hvpexVec3& q) {
    return hvpexPointOnSegment(x, y, q);
}

double hvpexSphereCalculation::EdgeRadius(const hvpexVec3& p, const hvpexVec3& n, const hvpexVec3& x,
                                          const hvpexVec3& y) {
    hvpexVec3 u = y - x;
    if (!hvpexNormalize(u)) return -2.0;
    hvpexVec3 w = x - p;
    double d = hvpexDot(n, u);
    double c = hvpexDot(u, w);
    double roots[2];
    // Sets the centre's distance from the line through x and y equal to r; the squared term
    // vanishes when the edge is perpendicular to n.
    int count = SolveQuadratic(d * d, 2.0 * (hvpexDot(n, w) - d * c), c * c - hvpexDot(w, w), roots);
    double best = -2.0;
    for (int i = 0; i < count; ++i) {
        double r = roots[i];
        if (!(r > 0.0)) continue;
        // The centre projects onto the line at r d - c from x, which is where the sphere touches
        // it.
        hvpexVec3 contact = x + u * (r * d - c);
        if (IsOnSegment(x, y, contact) && r > best) best = r;
    }
    return best;
}

double hvpexSphereCalculation::SmallestPositive(const double* values, int count) {
    double best = 999999.0;
    bool any = false;
    for (int i = 0; i < count; ++i) {
        if (values[i] < 0.0) continue;
        any = true;
        best = std::min(best, values[i]);
    }
    return any ? best : -1.0;
}

bool hvpexSphereCalculation::Compute(double* radius) const {
    if (!m_f || !m_g) return false;
    const hvpexVec3& p = m_f->MeasurePoint();
    const hvpexVec3& n = m_f->Normal();
    const hvpexVec3& m = m_g->Normal();
    const hvpexVec3 &A = m_g->GetVertex(0)->Position(), &B = m_g->GetVertex(1)->Position(),
                    &C = m_g->GetVertex(2)->Position();

    double v = PlaneRadius(p, n, A, m);
    double r = -1.0;
    if (v < 0.0) {
        // The sphere cannot reach g's plane from the inside: it can only touch a corner or an edge.
        const double all[6] = {VertexRadius(p, n, A),  VertexRadius(p, n, B),  VertexRadius(p, n, C),
                               EdgeRadius(p, n, A, B), EdgeRadius(p, n, B, C), EdgeRadius(p, n, C, A)};
        r = SmallestPositive(all, 6);
        if (!(r > 0.0)) return false;
        *radius = r;
        return true;
    }
    // T is the contact on g's plane; s / det and t / det are its weights for B and C.
    hvpexVec3 T = p + n * v - m * v;
    hvpexVec3 D = B - A, E = C - A, F = A - T;
    double de = hvpexDot(D, E), ee = hvpexDot(E, E), dd = hvpexDot(D, D);
    double df = hvpexDot(D, F), ef = hvpexDot(E, F);
    double s = de * ef - ee * df;
    double t = de * df - dd * ef;
    double det = dd * ee - de * de;
    switch (hvpexTriangleRegion(s, t, det)) {
    case 0:
        *radius = v;
        return true;
    case 1:
        r = EdgeRadius(p, n, B, C);
        break;
    case 3:
        r = EdgeRadius(p, n, A, C);
        break;
    case 5:
        r = EdgeRadius(p, n, A, B);
        break;
    case 2:
        // Beyond a corner, that corner and both its edges are candidates; the maximum drops the -2
        // of those without a contact.
        r = std::max({VertexRadius(p, n, C), EdgeRadius(p, n, B, C), EdgeRadius(p, n, C, A)});
        break;
    case 4:
        r = std::max({VertexRadius(p, n, A), EdgeRadius(p, n, A, B), EdgeRadius(p, n, C, A)});
        break;
    case 6:
        r = std::max({VertexRadius(p, n, B), EdgeRadius(p, n, A, B), EdgeRadius(p, n, B, C)});
        break;
    default:
        return false;
    }
    if (!(r > 0.0)) return false;
    *radius = r;
    return true;
}
