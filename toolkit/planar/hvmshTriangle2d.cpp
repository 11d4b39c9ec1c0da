/*
 * Keeps a triangle and its corners' triangle lists in step, and answers geometric queries from the
 * corners' current coordinates. Construction enters the triangle in each corner's list, SetCorners
 * moves it between lists and destruction takes it out, so the corners must outlive the triangle.
 * Neighbour links are not updated here when corners change.
 */
#include "hvmshTriangle2d.h"

#include <algorithm>

#include "hvmshPoint2d.h"
#include "hvpexGeometry.h"
#include "hvpexTolerances.h"

namespace {

// Order in a point's list carries no meaning, and a far corner of the enclosure can hold thousands of
// triangles, so removal swaps with the last.
void Detach(hvmshTriangle2d* t, std::vector<hvmshTriangle2d*>& list) {
    // Searches from the back, where the newest triangles are appended; a triangle that is not
    // listed leaves the list unchanged.
    for (size_t i = list.size(); i-- > 0;)
        if (list[i] == t) {
            list[i] = list.back();
            list.pop_back();
            return;
        }
}

} // namespace

double hvmshSignedArea(const hvmshPoint2d& a, const hvmshPoint2d& b, const hvmshPoint2d& c) {
    // Half the cross product of b - a and c - a: (0,0), (1,0), (0,1) gives 0.5, and swapping the
    // last two gives -0.5.
    return ((c.GetY() - a.GetY()) * (b.GetX() - a.GetX()) - (c.GetX() - a.GetX()) * (b.GetY() - a.GetY())) /
           2.0;
}

hvmshTriangle2d::hvmshTriangle2d(hvmshPoint2d* a, hvmshPoint2d* b, hvmshPoint2d* c) : m_corners{a, b, c} {
    for (hvmshPoint2d* p : m_corners)
        p->m_triangles.push_back(this);
}

hvmshTriangle2d::~hvmshTriangle2d() {
    for (hvmshPoint2d* p : m_corners)
        Detach(this, p->m_triangles);
}

void hvmshTriangle2d::SetCorners(hvmshPoint2d* a, hvmshPoint2d* b, hvmshPoint2d* c) {
    hvmshPoint2d* next[3] = {a, b, c};
    // Only lists of corners that change are touched: going from (p, q, r) to (q, r, s), p loses
    // the triangle and s gains it. Both loops compare against the old corners, so m_corners must
    // be overwritten last.
    for (hvmshPoint2d* p : m_corners)
        if (p != a && p != b && p != c) Detach(this, p->m_triangles);
    for (hvmshPoint2d* p : next)
        if (p != m_corners[0] && p != m_corners[1] && p != m_corners[2]) p->m_triangles.push_back(this);
    m_corners[0] = a;
    m_corners[1] = b;
    m_corners[2] = c;
}

int hvmshTriangle2d::IndexOf(const hvmshPoint2d* p) const {
    for (int i = 0; i < 3; ++i)
        if (m_corners[i] == p) return i;
    return -1;
}

int hvmshTriangle2d::IsSame(hvpexEntity* other) {
    auto* t = dynamic_cast<hvmshTriangle2d*>(other);
    if (!t) return 0;
    // Corners are matched by position in whatever order, so a rotated or reversed copy over the
    // same points also counts as the same.
    for (hvmshPoint2d* p : m_corners) {
        bool found = false;
        for (hvmshPoint2d* q : t->m_corners)
            if (p->SameAs(*q)) found = true;
        if (!found) return 0;
    }
    return 1;
}

int hvmshTriangle2d::IsInBox(const hvpexBox& box) {
    hvpexBox wide = box;
    for (int k = 0; k < 2; ++k) {
        wide.m[k] -= kOverlapSlack;
        wide.m[k + 3] += kOverlapSlack;
    }
    auto v = [](const hvmshPoint2d* p) { return hvpexVec3(p->GetX(), p->GetY(), 0.0); };
    return hvpexTriangleBoxOverlap(wide, v(m_corners[0]), v(m_corners[1]), v(m_corners[2]));
}

void hvmshTriangle2d::GetBoundingBox(hvpexBox& out) {
    for (int k = 0; k < 2; ++k) {
        double lo = m_corners[0]->GetPointCoords()[k], hi = lo;
        for (hvmshPoint2d* p : m_corners) {
            lo = std::min(lo, p->GetPointCoords()[k]);
            hi = std::max(hi, p->GetPointCoords()[k]);
        }
        out.m[k] = lo;
        out.m[k + 3] = hi;
    }
    out.m[2] = out.m[5] = 0.0;
}

double hvmshTriangle2d::SignedArea() const {
    return hvmshSignedArea(*m_corners[0], *m_corners[1], *m_corners[2]);
}

void hvmshTriangle2d::GetCentroid(double& x, double& y) const {
    x = (m_corners[0]->GetX() + m_corners[1]->GetX() + m_corners[2]->GetX()) / 3.0;
    y = (m_corners[0]->GetY() + m_corners[1]->GetY() + m_corners[2]->GetY()) / 3.0;
}
