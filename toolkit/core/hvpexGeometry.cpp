/*
 * Measures and intersects points, lines, planes, triangles, boxes, spheres and polygons, keeping
 * no state between calls. Answers come back as return codes, with computed points and values
 * written through reference or pointer arguments. Larger tests are chained from smaller ones: a
 * ray meets a triangle by first meeting its plane and then passing the point-in-triangle test, and
 * the sphere tests on triangles rest on one nearest-point solve that classifies a region before it
 * computes the point. Both polygon tests feed the same crossing count, one of them after
 * projecting to 2D. The tolerances are mostly absolute, so results depend on the scale of the
 * model.
 */
#include "hvpexGeometry.h"

#include "hvpexEntity.h"
#include "hvpexTolerances.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr double kPositionTol = kSamePointTol;
constexpr double kPlaneSideTol = 1e-8;
constexpr double kTriBoxTol = 1e-8;
constexpr double kPolygonTol = 1e-9;
// (1e-5)^2.4, which is 1e-12.
constexpr double kSegment2DTol = 1e-12;
// In radians, on the sum of the three angles in hvpexPointInTriangle.
constexpr double kAngleSumTol = 0.01;
// Below this fraction of A*C the plane solve of the point-triangle distance is rounding noise.
constexpr double kSliverRatio = 1e-12;

// Zero for parallel vectors or when either is zero; positive when b lies counter-clockwise of a.
double Cross2D(double ax, double ay, double bx, double by) {
    return ax * by - ay * bx;
}

double Clamp01(double v) {
    return v < 0.0 ? 0.0 : (v > 1.0 ? 1.0 : v);
}

// Returns the squared distance. A zero-length segment keeps t at 0, so its nearest point is a and
// nothing is divided by zero.
double ClosestOnSegment(const hvpexVec3& p, const hvpexVec3& a, const hvpexVec3& b, hvpexVec3& out) {
    hvpexVec3 e = b - a;
    double len2 = hvpexDot(e, e);
    double t = len2 > 0.0 ? Clamp01(hvpexDot(p - a, e) / len2) : 0.0;
    out = a + e * t;
    hvpexVec3 d = p - out;
    return hvpexDot(d, d);
}

// Crossing-number test shared by the 2D and the projected 3D polygon; pt(i, x, y) yields vertex i.
template <class PointAt> int PointInPolygonImpl(int count, double px, double py, PointAt pt) {
    if (count <= 0) return 0;
    const double eps = kPolygonTol;
    // Points within eps of the horizontal line through p count as on it (0), so a vertex at nearly
    // the same height cannot be counted once above and once below.
    auto side = [&](double y) { return y >= py + eps ? 1 : (y <= py - eps ? -1 : 0); };

    // The walk must start at a vertex off the line. Otherwise it could begin inside a run of
    // on-line vertices, with no entrySide to compare when the run ends.
    int start = -1;
    for (int i = 0; i < count; ++i) {
        double x, y;
        pt(i, x, y);
        if (side(y) != 0) {
            start = i;
            break;
        }
    }
    if (start < 0) {
        // Everything lies on the line: only the boundary can hold the point.
        for (int i = 0; i < count; ++i) {
            double x0, y0, x1, y1;
            pt(i, x0, y0);
            pt((i + 1) % count, x1, y1);
            if (std::fabs(x1 - px) < eps) return 1;
            if (std::min(x0, x1) - eps < px && px < std::max(x0, x1) + eps) return 1;
        }
        return 0;
    }

    int crossings = 0;
    int entrySide = 0;
    // Counts the edges that cross the line to the right of p. For the square (0,0), (2,0), (2,2),
    // (0,2) and p = (1,1), only the edge at x = 2 counts, so the result is 1 % 2 = 1.
    for (int k = 0; k < count; ++k) {
        double x0, y0, x1, y1;
        pt((start + k) % count, x0, y0);
        pt((start + k + 1) % count, x1, y1);
        int s0 = side(y0), s1 = side(y1);
        if (s1 == 0 && std::fabs(x1 - px) < eps) return 1;
        if (s0 != 0 && s1 != 0) {
            if (s0 == s1) continue;
            if (x0 >= px + eps && x1 >= px + eps) {
                ++crossings;
            } else if (x0 <= px - eps && x1 <= px - eps) {
                // wholly left of p: no crossing
            } else {
                // The ends lie on opposite sides, at least eps away each, so y1 - y0 cannot be
                // zero.
                double xc = x0 + (py - y0) * (x1 - x0) / (y1 - y0);
                if (std::fabs(xc - px) < eps) return 1;
                if (xc > px) ++crossings;
            }
        } else if (s0 != 0) {
            // The edge ends on the line; remember the side it came from. A run that leaves to the
            // same side only touches the line and adds no crossing. For the diamond (0,-1), (1,0),
            // (0,1), (-1,0) and p = (0,0), the run at (1,0) comes from -1 and leaves to 1, which
            // gives the one crossing.
            entrySide = s0;
        } else if (s1 == 0) {
            if (std::min(x0, x1) - eps < px && px < std::max(x0, x1) + eps) return 1;
        } else if (s1 != entrySide && x0 > px) {
            // Leaving a run on the line to the other side: the polygon crosses there.
            ++crossings;
        }
    }
    return crossings % 2;
}

} // namespace

double hvpexDistance(const hvpexVec3* a, const hvpexVec3* b) {
    if (!a || !b) return 0.0;
    return hvpexLength(*a - *b);
}

int hvpexNormalize(hvpexVec3& a) {
    double len = hvpexLength(a);
    if (len == 0.0) return 0;
    a.x /= len;
    a.y /= len;
    a.z /= len;
    return 1;
}

// Works in a local, so out may be the same vector as a or b. The snap is absolute, so very short
// vectors can count as parallel even when their directions differ.
int hvpexUnitCross(const hvpexVec3& a, const hvpexVec3& b, hvpexVec3& out) {
    hvpexVec3 c = hvpexCross(a, b);
    for (int i = 0; i < 3; ++i)
        if (std::fabs(c[i]) < kPositionTol) c[i] = 0.0;
    if (!hvpexNormalize(c)) return 0;
    out = c;
    return 1;
}

int hvpexIsDegenerateTriangle(const hvpexVec3& a, const hvpexVec3& b, const hvpexVec3& c) {
    hvpexVec3 n;
    return hvpexUnitCross(b - a, c - a, n) ? 0 : 1;
}

void hvpexCentroid3(const hvpexVec3& a, const hvpexVec3& b, const hvpexVec3& c, hvpexVec3& out) {
    out = (a + b + c) * 0.3333333333333333;
}

double hvpexAngleBetween(const hvpexVec3& a, const hvpexVec3& b) {
    // These two shortcuts compare components, not directions, so for longer vectors they catch
    // only pairs of nearly equal length; other pairs go on to the cosine.
    if (std::fabs(a.x - b.x) < 5e-5 && std::fabs(a.y - b.y) < 1e-4 && std::fabs(a.z - b.z) < 1e-4) return 0.0;
    if (std::fabs(a.x + b.x) < 5e-5 && std::fabs(a.y + b.y) < 1e-4 && std::fabs(a.z + b.z) < 1e-4)
        return 180.0;
    double la = hvpexLength(a), lb = hvpexLength(b);
    // A near-zero vector has no usable direction; the answer is 0 rather than a division by almost
    // nothing.
    if (la < kPositionTol || lb < kPositionTol) return 0.0;
    // Rounding can push the cosine of (anti)parallel vectors just past 1, and acos would give NaN.
    double c = std::clamp(hvpexDot(a, b) / (la * lb), -1.0, 1.0);
    return std::acos(c) * 180.0 / std::numbers::pi;
}

double hvpexProjectOnPlane(const hvpexVec3& p, const hvpexVec3& planePoint, const hvpexVec3& n,
                           hvpexVec3& out) {
    // The dot product is the distance times |n|. With n = (0,0,2), the plane through the origin
    // and p = (0,0,3), s is 6, becomes 3 after the division, and p moves by n * 1.5 to (0,0,0).
    double s = hvpexDot(n, p - planePoint);
    double len = hvpexLength(n);
    if (len > kPositionTol) {
        s /= len;
        // s is a true distance here, so it moves p along the unit normal; n itself may be any length.
        out = p - n * (s / len);
    } else {
        out = p - n * s;
    }
    return s;
}

void hvpexProjectOnLine(const hvpexVec3& p, const hvpexVec3& linePoint, const hvpexVec3& unitDir,
                        hvpexVec3& out) {
    // unitDir must have length 1: it enters twice, so a direction of length 2 would move the foot
    // four times as far from linePoint.
    out = linePoint + unitDir * hvpexDot(p - linePoint, unitDir);
}

int hvpexPointOnPlane(const hvpexVec3& p, const hvpexVec3& planePoint, const hvpexVec3& n) {
    hvpexVec3 foot;
    return std::fabs(hvpexProjectOnPlane(p, planePoint, n, foot)) < kPositionTol ? 1 : 0;
}

int hvpexPlaneSide(const hvpexVec3& planePoint, const hvpexVec3& n, const hvpexVec3& q) {
    // Not divided by |n|, so the width of the zero band depends on it: with |n| = 100 a point must
    // lie within 1e-10 of the plane to give 0.
    double s = hvpexDot(n, q) - hvpexDot(n, planePoint);
    if (std::fabs(s) < kPlaneSideTol) return 0;
    return s < 0.0 ? -1 : 1;
}

int hvpexFacing(const hvpexVec3& p, const hvpexVec3& u, const hvpexVec3& q, const hvpexVec3& v) {
    // With unit u and v the gap can shrink by at most 0.002, which happens when they point
    // straight at each other.
    double moved = hvpexLength((p + u * 0.001) - (q + v * 0.001));
    return moved + kPositionTol < hvpexLength(p - q) ? 1 : 0;
}

namespace {
// On a segment of length ab whose ends lie pa and pb from the point: the detour through it is within
// tolerance.
bool OnSegmentOfLength(double ab, double pa, double pb) {
    // pa + pb is never shorter than ab, and equals it only on the segment. The tolerance bounds
    // this detour, not the sideways offset: 0.001 off the middle of a segment of length 1
    // lengthens the path by only about 2e-6.
    return std::fabs(ab - pa - pb) < kPositionTol;
}
} // namespace

int hvpexPointOnSegment(const hvpexVec3& a, const hvpexVec3& b, const hvpexVec3& p) {
    return OnSegmentOfLength(hvpexLength(a - b), hvpexLength(a - p), hvpexLength(b - p)) ? 1 : 0;
}

int hvpexPointOnTriangleEdge(const hvpexVec3& a, const hvpexVec3& b, const hvpexVec3& c, const hvpexVec3& p) {
    const double pa = hvpexLength(a - p), pb = hvpexLength(b - p), pc = hvpexLength(c - p);
    return OnSegmentOfLength(hvpexLength(a - b), pa, pb) || OnSegmentOfLength(hvpexLength(b - c), pb, pc) ||
                   OnSegmentOfLength(hvpexLength(c - a), pc, pa)
               ? 1
               : 0;
}

// The boxes are apart when, on some axis, the centres are further from each other than the two
// half extents together. Boxes that just touch overlap.
int hvpexBoxesOverlap(const hvpexBox& box1, const hvpexBox& box2) {
    for (int i = 0; i < 3; ++i)
        if (std::fabs(box2.Centre(i) - box1.Centre(i)) > 0.5 * box1.Extent(i) + 0.5 * box2.Extent(i))
            return 0;
    return 1;
}

// Each bound is read from both boxes before it is written, and hvpexEntitiesBox relies on this by
// passing its running box as both input and output.
void hvpexBoxUnion(const hvpexBox& box1, const hvpexBox& box2, hvpexBox& out) {
    for (int i = 0; i < 3; ++i) {
        out.m[i] = std::min(box1.Min(i), box2.Min(i));
        out.m[i + 3] = std::max(box1.Max(i), box2.Max(i));
    }
}

// Null entries are skipped. The first real entity overwrites out, so its earlier content does not
// matter; with no entity at all out stays as it was.
void hvpexEntitiesBox(hvpexEntity* const* entities, int count, hvpexBox& out) {
    if (!entities) return;
    bool first = true;
    for (int i = 0; i < count; ++i) {
        if (!entities[i]) continue;
        hvpexBox b;
        entities[i]->GetBoundingBox(b);
        if (first)
            out = b;
        else
            hvpexBoxUnion(out, b, out);
        first = false;
    }
}

double hvpexBoxSurfaceArea(const hvpexBox& box) {
    double dx = box.Extent(0), dy = box.Extent(1), dz = box.Extent(2);
    return 2.0 * (dx * dy + dx * dz + dy * dz);
}

void hvpexMinMax(int count, const double* values, double* max, double* min) {
    if (count <= 0 || !values || !max || !min) return;
    *max = *min = values[0];
    for (int i = 1; i < count; ++i) {
        if (values[i] > *max) *max = values[i];
        if (values[i] < *min) *min = values[i];
    }
}

void hvpexTriangleBox(const hvpexVec3& a, const hvpexVec3& b, const hvpexVec3& c, hvpexBox& out) {
    for (int i = 0; i < 3; ++i) {
        out.m[i] = std::min({a[i], b[i], c[i]});
        out.m[i + 3] = std::max({a[i], b[i], c[i]});
    }
}

int hvpexRayPlane(const hvpexVec3& o, const hvpexVec3& d, const hvpexVec3& n, double offset, double* t) {
    double den = hvpexDot(n, d);
    if (std::fabs(den) < kPositionTol) return 0;
    // d need not be a unit vector: t counts multiples of d. From o = (0,0,5) along d = (0,0,-1) to
    // the plane z = 0, den is -1 and t is 5. A plane behind the start still writes t but returns
    // 0.
    double tt = -(hvpexDot(n, o) + offset) / den;
    if (t) *t = tt;
    return tt > kPositionTol ? 1 : 0;
}

int hvpexRayHitsBox(const hvpexVec3& o, const hvpexVec3& d, const hvpexBox& box) {
    // The full extent serves as half-width: grids want a generous cull, never a missed cell.
    double tmin = -1e9, tmax = 1e9;
    // Narrows the stretch [tmin, tmax] of the ray that lies inside the widened slab of each axis;
    // once it is empty or wholly behind the start, the box is missed. For a box from 0 to 2 and a
    // ray from -5 along +x, rel is 6 and e is 2, giving 4 to 8 where the box itself spans 5 to 7.
    for (int i = 0; i < 3; ++i) {
        double rel = box.Centre(i) - o[i];
        double e = box.Extent(i);
        if (std::fabs(d[i]) > kPositionTol) {
            double t1 = (rel - e) / d[i];
            double t2 = (rel + e) / d[i];
            if (t1 > t2) std::swap(t1, t2);
            tmin = std::max(tmin, t1);
            tmax = std::min(tmax, t2);
            if (tmin > tmax || tmax < 0.0) return 0;
        } else if (-rel - e > kPositionTol || e - rel < -kPositionTol) {
            // The ray runs parallel to this slab, so it can only hit when its start already lies
            // between the widened faces.
            return 0;
        }
    }
    return 1;
}

// The box is centred on the origin. vmin and vmax are its corners furthest against and along n,
// and the plane passes through the box when they do not lie on the same side. For n = (0,0,1),
// half size 1 and offset -0.5 the values are -1.5 and 0.5, an overlap.
int hvpexPlaneBoxOverlap(const hvpexVec3& n, double offset, const hvpexVec3& halfSize) {
    hvpexVec3 vmin, vmax;
    for (int i = 0; i < 3; ++i) {
        if (n[i] > kTriBoxTol) {
            vmin[i] = -halfSize[i];
            vmax[i] = halfSize[i];
        } else {
            vmin[i] = halfSize[i];
            vmax[i] = -halfSize[i];
        }
    }
    return hvpexDot(n, vmin) + offset <= kTriBoxTol && hvpexDot(n, vmax) + offset > -kTriBoxTol ? 1 : 0;
}

int hvpexPlaneCrossesBox(const hvpexVec3& planePoint, const hvpexVec3& n, const hvpexBox& box) {
    hvpexVec3 m(box.Centre(0), box.Centre(1), box.Centre(2));
    hvpexVec3 h(0.5 * box.Extent(0), 0.5 * box.Extent(1), 0.5 * box.Extent(2));
    hvpexVec3 foot;
    double s = hvpexProjectOnPlane(m, planePoint, n, foot);
    // Reach of the box from its centre along n. With half sizes of 1 and n = (1,1,0) this is 2,
    // and dividing by |n| gives 1.414, half the diagonal of the square.
    double r = std::fabs(h.x * n.x) + std::fabs(h.y * n.y) + std::fabs(h.z * n.z);
    // The distance is measured along the unit normal, so the box's reach must be too.
    double len = hvpexLength(n);
    if (len > kPositionTol) r /= len;
    return r + kPositionTol > std::fabs(s) ? 1 : 0;
}

int hvpexTriangleBoxOverlap(const hvpexVec3& boxCentre, const hvpexVec3& halfSize, const hvpexVec3& a,
                            const hvpexVec3& b, const hvpexVec3& c) {
    const double eps = kTriBoxTol;
    // Separating axis test: the two are disjoint exactly when some axis among nine edge products,
    // three box axes and the triangle normal keeps their projections apart. Moving the box centre
    // to the origin makes the box project to the symmetric range -rad to rad.
    const hvpexVec3 v[3] = {a - boxCentre, b - boxCentre, c - boxCentre};
    const hvpexVec3 e[3] = {v[1] - v[0], v[2] - v[1], v[0] - v[2]};

    // Axes: each box axis crossed with each triangle edge.
    for (const hvpexVec3& edge : e) {
        for (int j = 0; j < 3; ++j) {
            hvpexVec3 unit;
            unit[j] = 1.0;
            // An edge parallel to the box axis gives a zero axis. All its projections and rad are
            // then 0, so it never reports a separation.
            hvpexVec3 axis = hvpexCross(unit, edge);
            double p0 = hvpexDot(axis, v[0]), p1 = hvpexDot(axis, v[1]), p2 = hvpexDot(axis, v[2]);
            double lo = std::min({p0, p1, p2}), hi = std::max({p0, p1, p2});
            double rad = std::fabs(axis.x) * halfSize.x + std::fabs(axis.y) * halfSize.y +
                         std::fabs(axis.z) * halfSize.z;
            if (lo > rad + eps || hi < -rad - eps) return 0;
        }
    }
    for (int i = 0; i < 3; ++i) {
        double lo = std::min({v[0][i], v[1][i], v[2][i]}), hi = std::max({v[0][i], v[1][i], v[2][i]});
        if (lo > halfSize[i] + eps || hi < -halfSize[i] - eps) return 0;
    }
    hvpexVec3 normal = hvpexCross(e[0], e[1]);
    // The offset puts the plane through v[0], in the same box-centred coordinates.
    return hvpexPlaneBoxOverlap(normal, -hvpexDot(normal, v[0]), halfSize);
}

int hvpexTriangleBoxOverlap(const hvpexBox& box, const hvpexVec3& a, const hvpexVec3& b, const hvpexVec3& c) {
    hvpexVec3 centre(box.Centre(0), box.Centre(1), box.Centre(2));
    hvpexVec3 half(0.5 * box.Extent(0), 0.5 * box.Extent(1), 0.5 * box.Extent(2));
    return hvpexTriangleBoxOverlap(centre, half, a, b, c);
}

// Adds up the angles under which p sees the three edges. They make a full turn when p lies in the
// triangle or on an edge, and less when p is outside or off the plane; the centre of an
// equilateral triangle gives three times 120 degrees. The box test first discards most distant
// points cheaply.
int hvpexPointInTriangle(const hvpexVec3& p, const hvpexVec3& a, const hvpexVec3& b, const hvpexVec3& c) {
    hvpexBox box;
    hvpexTriangleBox(a, b, c, box);
    if (!hvpexPointInBox(p, box)) return 0;
    // At a corner one of the vectors below has no direction to measure an angle from, so corners
    // are accepted here.
    if (p == a || p == b || p == c) return 1;
    hvpexVec3 ua = p - a, ub = p - b, uc = p - c;
    ua.Normalize();
    ub.Normalize();
    uc.Normalize();
    auto angle = [](const hvpexVec3& u, const hvpexVec3& w) {
        return std::acos(std::clamp(hvpexDot(u, w), -1.0, 1.0));
    };
    double sum = angle(ua, ub) + angle(ub, uc) + angle(ua, uc);
    return std::fabs(sum - 2.0 * std::numbers::pi) < kAngleSumTol ? 1 : 0;
}

int hvpexRayTriangle(const hvpexVec3& o, const hvpexVec3& d, const hvpexVec3& a, const hvpexVec3& b,
                     const hvpexVec3& c, const hvpexVec3& n, double* squaredDistance) {
    double t = 0.0;
    // The offset makes the plane pass through a. n is taken as given and must be normal to the
    // triangle, or the hit point falls off it.
    if (!hvpexRayPlane(o, d, n, -hvpexDot(n, a), &t)) return 0;
    if (!hvpexPointInTriangle(o + d * t, a, b, c)) return 0;
    if (squaredDistance) {
        hvpexVec3 td = d * t;
        *squaredDistance = hvpexDot(td, td);
    }
    return 1;
}

// s and t are the weights of b and c still multiplied by det, so the interior is s >= 0, t >= 0
// and s + t <= det. With det = 4, s = -1 and t = 2 give region 3.
int hvpexTriangleRegion(double s, double t, double det) {
    if (s + t <= det) {
        if (s < 0.0) return t < 0.0 ? 4 : 3;
        return t < 0.0 ? 5 : 0;
    }
    if (s < 0.0) return 2;
    return t < 0.0 ? 6 : 1;
}

// Minimises A s^2 + 2B st + C t^2 + 2D s + 2E t, the squared distance from p to a + s e0 + t e1
// less a constant. On entry s and t are still scaled by det; on return they are true parameters,
// clamped to the triangle.
void hvpexTriangleRegionParams(int region, double A, double B, double C, double D, double E, double& s,
                               double& t) {
    // Minimum of the quadratic on edge s = 0 (a to c) and on edge t = 0 (a to b).
    auto onEdgeCA = [&] { return E >= 0.0 ? 0.0 : (-E >= C ? 1.0 : -E / C); };
    // The free minimum along the edge is at -D / A, clamped to its ends: A = 4 and D = -1 give s =
    // 0.25.
    auto onEdgeAB = [&] { return D >= 0.0 ? 0.0 : (-D >= A ? 1.0 : -D / A); };
    switch (region) {
    case 0: {
        double det = A * C - B * B;
        if (det > 0.0) {
            s /= det;
            t /= det;
        } else {
            s = t = 0.0;
        }
        break;
    }
    // Edge bc, where s + t = 1. denom is the squared length of bc, and numer / denom is the
    // fraction of the way from c to b.
    case 1: {
        double numer = C + E - B - D;
        double denom = A - 2.0 * B + C;
        s = numer <= 0.0 ? 0.0 : (numer >= denom ? 1.0 : numer / denom);
        t = 1.0 - s;
        break;
    }
    // Beyond corner c the nearest point may lie on either edge that meets there. tmp1 > tmp0 means
    // the distance falls from c towards b, so bc is used; otherwise it is ca, with t = 1 when the
    // distance does not fall from c towards a either.
    case 2: {
        double tmp0 = B + D, tmp1 = C + E;
        if (tmp1 > tmp0) {
            double numer = tmp1 - tmp0;
            double denom = A - 2.0 * B + C;
            s = numer >= denom ? 1.0 : numer / denom;
            t = 1.0 - s;
        } else {
            s = 0.0;
            t = tmp1 <= 0.0 ? 1.0 : onEdgeCA();
        }
        break;
    }
    case 3:
        s = 0.0;
        t = onEdgeCA();
        break;
    case 4:
        // D < 0 means the distance falls from a towards b, so ab holds the minimum. Otherwise ca
        // does, and onEdgeCA gives a itself when E >= 0 too.
        if (D < 0.0) {
            t = 0.0;
            s = onEdgeAB();
        } else {
            s = 0.0;
            t = onEdgeCA();
        }
        break;
    case 5:
        t = 0.0;
        s = onEdgeAB();
        break;
    // Mirror of region 2 around corner b: t is the fraction from b towards c, and the other
    // candidate is edge ab.
    case 6: {
        double tmp0 = B + E, tmp1 = A + D;
        if (tmp1 > tmp0) {
            double numer = tmp1 - tmp0;
            double denom = A - 2.0 * B + C;
            t = numer >= denom ? 1.0 : numer / denom;
            s = 1.0 - t;
        } else {
            t = 0.0;
            s = tmp1 <= 0.0 ? 1.0 : onEdgeAB();
        }
        break;
    }
    default:
        s = t = 0.0;
        break;
    }
}

double hvpexClosestPointOnTriangle(const hvpexVec3& p, const hvpexVec3& a, const hvpexVec3& b,
                                   const hvpexVec3& c, hvpexVec3& out) {
    hvpexVec3 e0 = b - a, e1 = c - a, w = a - p;
    double A = hvpexDot(e0, e0), B = hvpexDot(e0, e1), C = hvpexDot(e1, e1);
    double D = hvpexDot(e0, w), E = hvpexDot(e1, w);
    double det = A * C - B * B;
    // det / (A * C) is the squared sine of the angle at a, so this test does not depend on the
    // triangle's size. Written as a negation, it also sends a triangle with a zero-length edge
    // here, where both sides are 0.
    if (!(det > kSliverRatio * A * C)) {
        // A collapsed triangle has no interior to solve for; its nearest point lies on an edge.
        hvpexVec3 q;
        double best = ClosestOnSegment(p, a, b, out);
        double d = ClosestOnSegment(p, b, c, q);
        if (d < best) {
            best = d;
            out = q;
        }
        d = ClosestOnSegment(p, c, a, q);
        if (d < best) {
            best = d;
            out = q;
        }
        return best;
    }
    // Solution of the 2x2 system before the division by det. For a = (0,0,0), b = (1,0,0), c =
    // (0,1,0) and p = (0.25,0.25,1), det is 1 and s = t = 0.25, so out is (0.25,0.25,0) and the
    // result 1.
    double s = B * E - C * D, t = B * D - A * E;
    // The region is found from the scaled s and t before the call overwrites them.
    hvpexTriangleRegionParams(hvpexTriangleRegion(s, t, det), A, B, C, D, E, s, t);
    out = a + e0 * s + e1 * t;
    hvpexVec3 diff = p - out;
    return hvpexDot(diff, diff);
}

int hvpexSphereTouchesTriangle(const hvpexVec3& centre, double r, const hvpexVec3& a, const hvpexVec3& b,
                               const hvpexVec3& c) {
    hvpexVec3 q;
    // Compares squares to avoid a root, so the tolerance also applies to squared length.
    return hvpexClosestPointOnTriangle(centre, a, b, c, q) < r * r + kPositionTol ? 1 : 0;
}

int hvpexCloserTriangle(const hvpexVec3& p, const hvpexVec3& a, const hvpexVec3& b, const hvpexVec3& c,
                        double* best, double margin) {
    if (!best) return 0;
    hvpexVec3 q;
    // best and margin are plain distances, hence the root. The gain must exceed margin: with best
    // = 2.0 and margin = 0.1, a triangle at 1.95 is refused and one at 1.85 replaces it. With
    // margin 0, the first of two equally near triangles stays.
    double d = std::sqrt(std::fabs(hvpexClosestPointOnTriangle(p, a, b, c, q)));
    if (d < *best - margin) {
        *best = d;
        return 1;
    }
    return 0;
}

int hvpexBoxSphereOverlap(int n, const double* boxMin, const double* boxMax, const double* centre, double r,
                          int mode) {
    if (n <= 0 || !boxMin || !boxMax || !centre) return 0;
    // dmin becomes the squared distance from the centre to the nearest point of the box, dmax the
    // one to its furthest corner. face tells whether the sphere can reach the box's surface, which
    // matters only while the box is hollow.
    const double r2 = r * r;
    double dmin = 0.0, dmax = 0.0;
    bool face = false;
    switch (mode) {
    case 0:
        for (int i = 0; i < n; ++i) {
            double a = (centre[i] - boxMin[i]) * (centre[i] - boxMin[i]);
            double b = (centre[i] - boxMax[i]) * (centre[i] - boxMax[i]);
            dmax += std::max(a, b);
            if (centre[i] < boxMin[i]) {
                face = true;
                dmin += a;
            } else if (centre[i] > boxMax[i]) {
                face = true;
                dmin += b;
            } else if (std::min(a, b) <= r2) {
                face = true;
            }
        }
        // All three must hold. A sphere of radius 3 in the middle of a box from 0 to 10 has dmin 0
        // but is 5 from every wall, so face stays false and the result is 0; with radius 6 it is
        // 1.
        return face && dmin <= r2 && r2 <= dmax ? 1 : 0;
    // No dmax here: a solid sphere that swallows the whole box still meets its surface.
    case 1:
        for (int i = 0; i < n; ++i) {
            if (centre[i] < boxMin[i]) {
                face = true;
                dmin += (centre[i] - boxMin[i]) * (centre[i] - boxMin[i]);
            } else if (centre[i] > boxMax[i]) {
                face = true;
                dmin += (centre[i] - boxMax[i]) * (centre[i] - boxMax[i]);
            } else if (centre[i] - boxMin[i] <= r || boxMax[i] - centre[i] <= r) {
                face = true;
            }
        }
        return face && dmin <= r2 ? 1 : 0;
    // No face test here, as a sphere surface wholly inside a solid box counts. Only a box too far
    // away, or lying entirely within the hollow sphere, fails.
    case 2:
        for (int i = 0; i < n; ++i) {
            double a = (centre[i] - boxMin[i]) * (centre[i] - boxMin[i]);
            double b = (centre[i] - boxMax[i]) * (centre[i] - boxMax[i]);
            dmax += std::max(a, b);
            if (centre[i] < boxMin[i] - kPositionTol)
                dmin += a;
            else if (centre[i] > boxMax[i] + kPositionTol)
                dmin += b;
        }
        return dmin < r2 + kPositionTol && r2 < dmax + kPositionTol ? 1 : 0;
    case 3:
        for (int i = 0; i < n; ++i) {
            if (centre[i] < boxMin[i])
                dmin += (centre[i] - boxMin[i]) * (centre[i] - boxMin[i]);
            else if (centre[i] > boxMax[i])
                dmin += (centre[i] - boxMax[i]) * (centre[i] - boxMax[i]);
        }
        return dmin <= r2 ? 1 : 0;
    default:
        return 0;
    }
}

int hvpexSolidSphereBox(double cx, double cy, double cz, double r, const hvpexBox& box) {
    const double centre[3] = {cx, cy, cz};
    return hvpexBoxSphereOverlap(3, box.m, box.m + 3, centre, r, 3);
}

int hvpexSegmentPlane(const hvpexVec3& a, const hvpexVec3& b, const hvpexVec3& planePoint, const hvpexVec3& n,
                      hvpexVec3& out, double tol) {
    hvpexVec3 foot;
    double den = hvpexDot(n, b - a);
    // The segment runs parallel to the plane, or nearly so, and dividing by den would be
    // meaningless. The distances of its ends decide instead; results 0 and 4 leave out unchanged.
    if (std::fabs(den) < tol) {
        bool aIn = std::fabs(hvpexProjectOnPlane(a, planePoint, n, foot)) < tol;
        bool bIn = std::fabs(hvpexProjectOnPlane(b, planePoint, n, foot)) < tol;
        if (aIn && bIn) return 4;
        if (aIn) {
            out = a;
            return 2;
        }
        if (bIn) {
            out = b;
            return 3;
        }
        return 0;
    }
    // Fraction of the way from a to b. From z = 1 to z = -3 through the plane z = 0, with n =
    // (0,0,1), den is -4 and u is 0.25.
    double u = hvpexDot(n, planePoint - a) / den;
    if (!(-tol < u && u < 1.0 + tol)) return 0;
    // Near an end the end itself is returned, so segments sharing that vertex get exactly the same
    // point. Here tol is a fraction of the segment, not a distance.
    if (u < tol) {
        out = a;
        return 2;
    }
    if (u > 1.0 - tol) {
        out = b;
        return 3;
    }
    out = a + (b - a) * u;
    return 1;
}

int hvpexPolygonNormal(const hvpexVec3* points, int count, hvpexVec3& out) {
    if (!points || count < 3) return 0;
    // Both directions start at points[1]. Later vertices are tried until one is clearly out of
    // line with points[0], so leading collinear or repeated vertices do no harm. A convex polygon
    // seen counter-clockwise gets a normal towards the viewer; a reflex corner at points[1] can
    // turn it round.
    hvpexVec3 q = points[0] - points[1];
    for (int i = 2; i < count; ++i) {
        hvpexVec3 p = points[i] - points[1];
        double angle = hvpexAngleBetween(p, q);
        if (angle > kAngleTolDeg && angle < 180.0 - kAngleTolDeg && hvpexUnitCross(p, q, out)) return 1;
    }
    return 0;
}

int hvpexPointInPolygon(const hvpexVec3* points, int count, const hvpexVec3& p) {
    // Only the projection is tested: p is not checked against the polygon's plane, so a caller who
    // cares must do that first.
    hvpexVec3 n;
    if (!hvpexPolygonNormal(points, count, n)) return 0;
    // Drop the dominant axis of the normal and keep the other two in order.
    int u = 1, v = 2;
    double ax = std::fabs(n.x), ay = std::fabs(n.y), az = std::fabs(n.z);
    if (az > std::max(ax, ay)) {
        u = 0;
        v = 1;
    } else if (ay >= ax) {
        u = 0;
        v = 2;
    }
    return PointInPolygonImpl(count, p[u], p[v], [&](int i, double& x, double& y) {
        x = points[i][u];
        y = points[i][v];
    });
}

int hvpexPointInPolygon2D(const double* xy, int count, const double* p) {
    if (!xy || !p) return 0;
    return PointInPolygonImpl(count, p[0], p[1], [&](int i, double& x, double& y) {
        x = xy[2 * i];
        y = xy[2 * i + 1];
    });
}

// Tells whether a lies between p and b, not p between the others. It compares one coordinate only,
// y when p and b share their x, so the three points must already be known to be collinear.
int hvpexBetween2D(const double* a, const double* p, const double* b) {
    int axis = std::fabs(p[0] - b[0]) > kPositionTol ? 0 : 1;
    double lo = std::min(p[axis], b[axis]) - kPositionTol;
    double hi = std::max(p[axis], b[axis]) + kPositionTol;
    return lo <= a[axis] && a[axis] <= hi ? 1 : 0;
}

int hvpexSegmentsIntersect2D(const double* a1, const double* a2, const double* b1, const double* b2,
                             double* out1, double* out2) {
    const double l = kSegment2DTol;
    auto put = [](double* out, double x, double y) {
        if (out) {
            out[0] = x;
            out[1] = y;
        }
    };
    double ax = a2[0] - a1[0], ay = a2[1] - a1[1];
    double bx = b2[0] - b1[0], by = b2[1] - b1[1];
    double wx = b1[0] - a1[0], wy = b1[1] - a1[1];
    double den = Cross2D(ax, ay, bx, by);

    if (std::fabs(den) >= l) {
        // s and t are the fractions along a and b where the lines meet. For a from (0,0) to (2,0)
        // and b from (1,-1) to (1,1), den is 4 and both are 0.5, giving (1,0).
        double s = Cross2D(wx, wy, bx, by) / den;
        double t = Cross2D(wx, wy, ax, ay) / den;
        if (s < -l || s > 1.0 + l || t < -l || t > 1.0 + l) return 0;
        put(out1, a1[0] + s * ax, a1[1] + s * ay);
        return 1;
    }

    // Parallel but on different lines. Both products are needed, because a segment of zero length
    // makes its own product 0 wherever it lies.
    if (std::fabs(Cross2D(ax, ay, wx, wy)) >= l || std::fabs(Cross2D(bx, by, wx, wy)) >= l) return 0;

    bool aPoint = std::fabs(ax) < l && std::fabs(ay) < l;
    bool bPoint = std::fabs(bx) < l && std::fabs(by) < l;
    if (aPoint && bPoint) {
        if (std::fabs(wx) >= kPositionTol || std::fabs(wy) >= kPositionTol) return 0;
        put(out1, a1[0], a1[1]);
        return 1;
    }
    if (aPoint) {
        if (!hvpexBetween2D(a1, b1, b2)) return 0;
        put(out1, a1[0], a1[1]);
        return 1;
    }
    if (bPoint) {
        if (!hvpexBetween2D(b1, a1, a2)) return 0;
        put(out1, b1[0], b1[1]);
        return 1;
    }

    // Both segments lie on one line, so one coordinate is enough: x, unless b is vertical. g and h
    // place the ends of a as fractions along b.
    int axis = std::fabs(bx) <= l ? 1 : 0;
    double extent = axis == 0 ? bx : by;
    double g = (a1[axis] - b1[axis]) / extent;
    double h = (a2[axis] - b1[axis]) / extent;
    if (g > h) std::swap(g, h);
    if (g > 1.0 + l || h < -l) return 0;
    // Cuts the overlap to b. With b from x = 0 to 2 and a from 1 to 3, g is 0.5 and h drops from
    // 1.5 to 1, so the overlap runs from 1 to 2. With a from 2 to 3 both become 1, a single shared
    // point. The points are ordered along b, whatever the direction of a.
    g = Clamp01(g);
    h = Clamp01(h);
    put(out1, b1[0] + g * bx, b1[1] + g * by);
    if (g == h) return 1;
    put(out2, b1[0] + h * bx, b1[1] + h * by);
    return 2;
}
