#pragma once

#include "hvpexBox.h"
#include "hvpexTolerances.h"
#include "hvpexVec3.h"

class hvpexEntity;

// Free geometry functions. Each test carries its own fixed tolerance; they differ on purpose.

// Inline: the sphere and ray searches call these millions of times.
inline double hvpexDot(const hvpexVec3& a, const hvpexVec3& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
inline double hvpexLength(const hvpexVec3& a) {
    return std::sqrt(hvpexDot(a, a));
}
// 0 when either point is missing.
double hvpexDistance(const hvpexVec3* a, const hvpexVec3* b);
inline double hvpexDistance(const hvpexVec3& a, const hvpexVec3& b) {
    return hvpexDistance(&a, &b);
}
// 0 and a unchanged when the length is exactly 0, else a normalised and 1.
int hvpexNormalize(hvpexVec3& a);
// Components of a x b below kZeroTol snap to 0; 0 (out unchanged) when nothing is left.
int hvpexUnitCross(const hvpexVec3& a, const hvpexVec3& b, hvpexVec3& out);
int hvpexIsDegenerateTriangle(const hvpexVec3& a, const hvpexVec3& b, const hvpexVec3& c);
void hvpexCentroid3(const hvpexVec3& a, const hvpexVec3& b, const hvpexVec3& c, hvpexVec3& out);
// Degrees in [0, 180].
double hvpexAngleBetween(const hvpexVec3& a, const hvpexVec3& b);
// Signed distance s of p from the plane (divided by |n| only when |n| > kZeroTol); out = p - s n.
double hvpexProjectOnPlane(const hvpexVec3& p, const hvpexVec3& planePoint, const hvpexVec3& n,
                           hvpexVec3& out);
void hvpexProjectOnLine(const hvpexVec3& p, const hvpexVec3& linePoint, const hvpexVec3& unitDir,
                        hvpexVec3& out);
int hvpexPointOnPlane(const hvpexVec3& p, const hvpexVec3& planePoint, const hvpexVec3& n);
// -1, 0 (within 1e-8) or 1.
int hvpexPlaneSide(const hvpexVec3& planePoint, const hvpexVec3& n, const hvpexVec3& q);
// 1 when p and q, moved 0.001 along u and v, come more than kZeroTol closer (a convex pair).
int hvpexFacing(const hvpexVec3& p, const hvpexVec3& u, const hvpexVec3& q, const hvpexVec3& v);
int hvpexPointOnSegment(const hvpexVec3& a, const hvpexVec3& b, const hvpexVec3& p);
// 1 when hvpexPointOnSegment holds on one of the edges ab, bc, ca, each found as it finds it; the
// distances from p to the corners are measured once for the two edges at each.
int hvpexPointOnTriangleEdge(const hvpexVec3& a, const hvpexVec3& b, const hvpexVec3& c, const hvpexVec3& p);
// Inline: the ray tests call it for every candidate.
inline int hvpexPointInBox(const hvpexVec3& p, const hvpexBox& box) {
    for (int i = 0; i < 3; ++i)
        if (!(box.Min(i) - kSamePointTol < p[i] && p[i] < box.Max(i) + kSamePointTol)) return 0;
    return 1;
}
int hvpexBoxesOverlap(const hvpexBox& box1, const hvpexBox& box2);
void hvpexBoxUnion(const hvpexBox& box1, const hvpexBox& box2, hvpexBox& out);
void hvpexEntitiesBox(hvpexEntity* const* entities, int count, hvpexBox& out);
double hvpexBoxSurfaceArea(const hvpexBox& box);
void hvpexMinMax(int count, const double* values, double* max, double* min);
void hvpexTriangleBox(const hvpexVec3& a, const hvpexVec3& b, const hvpexVec3& c, hvpexBox& out);
// Plane n . x + offset = 0; t written only when the ray is not parallel; result t > kRayStartTol.
int hvpexRayPlane(const hvpexVec3& o, const hvpexVec3& d, const hvpexVec3& n, double offset, double* t);
int hvpexRayHitsBox(const hvpexVec3& o, const hvpexVec3& d, const hvpexBox& box);
int hvpexPlaneBoxOverlap(const hvpexVec3& n, double offset, const hvpexVec3& halfSize);
int hvpexPlaneCrossesBox(const hvpexVec3& planePoint, const hvpexVec3& n, const hvpexBox& box);
int hvpexTriangleBoxOverlap(const hvpexVec3& boxCentre, const hvpexVec3& halfSize, const hvpexVec3& a,
                            const hvpexVec3& b, const hvpexVec3& c);
int hvpexTriangleBoxOverlap(const hvpexBox& box, const hvpexVec3& a, const hvpexVec3& b, const hvpexVec3& c);
int hvpexPointInTriangle(const hvpexVec3& p, const hvpexVec3& a, const hvpexVec3& b, const hvpexVec3& c);
int hvpexRayTriangle(const hvpexVec3& o, const hvpexVec3& d, const hvpexVec3& a, const hvpexVec3& b,
                     const hvpexVec3& c, const hvpexVec3& n, double* squaredDistance);

// Regions of the point-triangle distance: 0 inside, 1 beyond bc, 2 beyond c, 3 beyond ca, 4 beyond a,
// 5 beyond ab, 6 beyond b.
int hvpexTriangleRegion(double s, double t, double det);
void hvpexTriangleRegionParams(int region, double A, double B, double C, double D, double E, double& s,
                               double& t);
// Returns the squared distance; out is the nearest point of the triangle.
double hvpexClosestPointOnTriangle(const hvpexVec3& p, const hvpexVec3& a, const hvpexVec3& b,
                                   const hvpexVec3& c, hvpexVec3& out);
int hvpexSphereTouchesTriangle(const hvpexVec3& centre, double r, const hvpexVec3& a, const hvpexVec3& b,
                               const hvpexVec3& c);
int hvpexCloserTriangle(const hvpexVec3& p, const hvpexVec3& a, const hvpexVec3& b, const hvpexVec3& c,
                        double* best, double margin);
// Arvo's test in n dimensions; mode 0 hollow/hollow, 1 hollow box/solid sphere, 2 solid box/hollow sphere,
// 3 solid/solid.
int hvpexBoxSphereOverlap(int n, const double* boxMin, const double* boxMax, const double* centre, double r,
                          int mode);
int hvpexSolidSphereBox(double cx, double cy, double cz, double r, const hvpexBox& box);
// 0 no crossing, 1 inner point, 2 at a, 3 at b, 4 segment in the plane.
int hvpexSegmentPlane(const hvpexVec3& a, const hvpexVec3& b, const hvpexVec3& planePoint, const hvpexVec3& n,
                      hvpexVec3& out, double tol);
int hvpexPolygonNormal(const hvpexVec3* points, int count, hvpexVec3& out);
int hvpexPointInPolygon(const hvpexVec3* points, int count, const hvpexVec3& p);
// xy holds count (x, y) pairs.
int hvpexPointInPolygon2D(const double* xy, int count, const double* p);
int hvpexBetween2D(const double* a, const double* p, const double* b);
// 0 none, 1 one point (out1), 2 a collinear overlap from out1 to out2.
int hvpexSegmentsIntersect2D(const double* a1, const double* a2, const double* b1, const double* b2,
                             double* out1, double* out2);
