/*
 * Describes an edge in two ways: by its two end points and, for edges in plane coordinates, by a
 * line that ComputeLine derives from those ends. Intersections, projections and perpendiculars
 * work from the line coefficients, while direction, containment and the bounding rectangle work
 * from the ends. Nothing keeps the two in step when one is set later, so ComputeLine has to follow
 * a change of ends if the line is used. The free functions at the end are the distance and corner
 * tests that loops use.
 */
#include "hvpexEdge.h"

#include <algorithm>
#include <cmath>

#include "hvpexGeometry.h"
#include "hvpexTolerances.h"

hvpexEdge::hvpexEdge(double x1, double y1, double z1, double x2, double y2, double z2, int index)
    : m_start(x1, y1, z1), m_end(x2, y2, z2), m_index(index) {
    // The zero test is exact: CopyToPlane writes z as 0.0, while an edge off z = 0 keeps a = b = c
    // = 0.
    if (z1 == 0.0 && z2 == 0.0) ComputeLine(x1, y1, x2, y2);
}

hvpexEdge::hvpexEdge(double a, double b, double c, int index) : m_a(a), m_b(b), m_c(c), m_index(index) {}

hvpexEdge::hvpexEdge(const hvpexVec3& p, const hvpexVec3& q, int index)
    : m_start(p.x, p.y, 0.0), m_end(q.x, q.y, 0.0), m_index(index) {
    ComputeLine(p.x, p.y, q.x, q.y);
}

void hvpexEdge::ComputeLine(double x1, double y1, double x2, double y2) {
    if (x2 == x1) {
        SetLine(1.0, 0.0, -x2);
    } else if (y2 == y1) {
        SetLine(0.0, 1.0, -y2);
    } else {
        // (a, b) is as long as the edge and not a unit vector: (0,0) to (3,4) gives a = 4, b = -3,
        // c = 0.
        SetLine(y2 - y1, x1 - x2, y1 * (x2 - x1) - x1 * (y2 - y1));
    }
}

int hvpexEdge::SharesEndPoint(const hvpexEdge& other) const {
    return m_start.EqualsTol(other.m_start) || m_start.EqualsTol(other.m_end) ||
                   m_end.EqualsTol(other.m_start) || m_end.EqualsTol(other.m_end)
               ? 1
               : 0;
}

void hvpexEdge::GetDirection(hvpexVec3& out) const {
    out = m_end - m_start;
    hvpexNormalize(out);
}

void hvpexEdge::GetInPlaneNormal(const hvpexVec3& planeNormal, hvpexVec3& out) const {
    hvpexVec3 d, n = planeNormal;
    GetDirection(d);
    hvpexNormalize(n);
    // Direction (1,0,0) with plane normal (0,0,1) gives (0,-1,0), the right-hand side.
    d.Cross(n, out);
}

void hvpexEdge::GetBoundingRectangle(hvpexRectangle& out) const {
    out.Set(hvpexVec3(std::min(m_start.x, m_end.x), std::min(m_start.y, m_end.y), 0.0),
            hvpexVec3(std::max(m_start.x, m_end.x), std::max(m_start.y, m_end.y), 0.0));
}

int hvpexEdge::IntersectLinesXY(const hvpexEdge& other, double* x, double* y) const {
    double det = m_b * other.m_a - other.m_b * m_a;
    // An edge without a line has a = b = 0, so it counts as parallel to every other.
    if (det > -kZeroTol && det < kZeroTol) return 0;
    *x = (other.m_b * m_c - m_b * other.m_c) / det;
    *y = (m_a * other.m_c - other.m_a * m_c) / det;
    return 1;
}

int hvpexEdge::IntersectLines(const hvpexEdge& other, hvpexVec3& out) const {
    double x = 0.0, y = 0.0;
    int hit = IntersectLinesXY(other, &x, &y);
    out.x = x;
    out.y = y;
    return hit;
}

void hvpexEdge::ProjectPoint(const hvpexVec3& point, hvpexVec3& out) const {
    double e = m_a * m_a + m_b * m_b;
    if (e == 0.0) { // no line was ever computed
        out = point;
        return;
    }
    // For the line y = 2 (a = 0, b = 1, c = -2) and the point (5,7), d is 5 and the foot is (5,2).
    double d = m_b * point.x - m_a * point.y;
    out = hvpexVec3((m_b * d - m_a * m_c) / e, -(m_a * d + m_b * m_c) / e, 0.0);
}

int hvpexEdge::IsOnLine(const hvpexVec3& point) const {
    hvpexVec3 d, c;
    GetDirection(d);
    d.Cross(hvpexVec3(m_start.x, m_start.y, 0.0) - hvpexVec3(point.x, point.y, 0.0), c);
    return c.Length() < 1e-7 ? 1 : 0;
}

int hvpexEdge::ContainsPoint(const hvpexVec3& point) const {
    hvpexVec3 s(m_start.x, m_start.y, 0.0), t(m_end.x, m_end.y, 0.0), p(point.x, point.y, 0.0);
    // Zero on the segment, positive off it: for (0,0) to (4,0) the point (2,1.5) gives 2.5 + 2.5 -
    // 4 = 1.
    double diff = (p - s).Length() + (p - t).Length() - (s - t).Length();
    return diff > -kSamePointTol && diff < kSamePointTol ? 1 : 0;
}

// out must not be this edge, because the reset clears a and b before they are read.
void hvpexEdge::GetPerpendicularAt(hvpexEdge& out, const hvpexVec3& point) const {
    out = hvpexEdge();
    out.SetLine(-m_b, m_a, point.x * m_b - point.y * m_a);
}

int hvpexEdge::GetBisectors(const hvpexEdge& other, hvpexEdge& out1, hvpexEdge& out2) const {
    double x0 = 0.0, y0 = 0.0;
    if (IntersectLinesXY(other, &x0, &y0)) {
        double la = 2.0 * std::hypot(m_a, m_b), lb = 2.0 * std::hypot(other.m_a, other.m_b);
        // Both normals get the same length first; only then do their sum and difference halve the
        // angles between the lines.
        double nax = m_a / la, nay = m_b / la, nbx = other.m_a / lb, nby = other.m_b / lb;
        double a1 = nbx + nax, b1 = nby + nay, a2 = nbx - nax, b2 = nby - nay;
        out1.SetLine(a1, b1, -(a1 * x0 + b1 * y0));
        out2.SetLine(a2, b2, -(a2 * x0 + b2 * y0));
        out1.m_start.x = out2.m_start.x = x0;
        out1.m_start.y = out2.m_start.y = y0;
        return 2;
    }
    hvpexVec3 foot;
    // For parallel lines the other edge's start must lie on its line, since the point halfway to
    // its foot fixes the result.
    ProjectPoint(other.m_start, foot);
    double mx = 0.5 * (other.m_start.x + foot.x), my = 0.5 * (other.m_start.y + foot.y);
    out1.SetLine(m_a, m_b, -(m_a * mx + m_b * my));
    out1.m_start.x = mx;
    out1.m_start.y = my;
    return 1;
}

void hvpexEdge::ScaleGeometry(double factor) {
    m_start *= factor;
    m_end *= factor;
    m_measurePoint *= factor;
}

void hvpexEdge::ScaleResults(double factor) {
    // Negative values are markers, not lengths: -1 scaled by 2 would become -2, the mark for no
    // opposite wall.
    if (m_thickness > 0.0) m_thickness *= factor;
    if (m_contactDistance > 0.0) m_contactDistance *= factor;
}

double hvpexPointLineDistance(const hvpexVec3& p, const hvpexVec3& q, const hvpexVec3& r) {
    hvpexVec3 u = q - p, c;
    hvpexNormalize(u);
    u.Cross(r - p, c);
    return c.Length();
}

int hvpexIsConvexCorner(const hvpexVec3& previous, const hvpexVec3& corner, const hvpexVec3& next) {
    hvpexVec3 a = previous - corner, b = next - corner, c;
    hvpexNormalize(a);
    hvpexNormalize(b);
    a.Cross(b, c);
    // c.z is the sine at the corner, so a straight corner counts as convex. The clockwise walk
    // (0,0), (0,1), (1,1) gives 1.
    return c.z >= -kZeroTol ? 1 : 0;
}
