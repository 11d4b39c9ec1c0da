#pragma once

#include "hvpexVec3.h"

class hvpexLibFacet;

// Core of the inscribed-sphere search: the smallest sphere that touches facet f at its measuring point from
// the inside (centre on f's normal through that point) and also touches a candidate facet g.
class hvpexSphereCalculation {
public:
    hvpexSphereCalculation(hvpexLibFacet* f, hvpexLibFacet* g) : m_f(f), m_g(g) {}

    // False when no such sphere exists.
    bool Compute(double* radius) const;

    // The pieces, on a measuring point p with unit normal n.
    static double PlaneRadius(const hvpexVec3& p, const hvpexVec3& n, const hvpexVec3& a, const hvpexVec3& m);
    // -2 when the point lies on or behind the tangent plane at p.
    static double VertexRadius(const hvpexVec3& p, const hvpexVec3& n, const hvpexVec3& x);
    // The larger root whose contact point lies on the segment; -2 when none does.
    static double EdgeRadius(const hvpexVec3& p, const hvpexVec3& n, const hvpexVec3& x, const hvpexVec3& y);
    // Roots of a r^2 + b r + c = 0 into roots[0..]; returns their number.
    static int SolveQuadratic(double a, double b, double c, double roots[2]);
    static int IsOnSegment(const hvpexVec3& x, const hvpexVec3& y, const hvpexVec3& q);
    // Smallest non-negative value; -1 when all are negative.
    static double SmallestPositive(const double* values, int count);

private:
    hvpexLibFacet* m_f;
    hvpexLibFacet* m_g;
};
