/*
 * Computes the shape measures and normal of a mesh element and looks up its corners and edge
 * slots. The corner count comes from flags, and the cyclic Next and Prev built on it drive the
 * loops. The constructor computes the normal once from the given corners; changing a corner later
 * does not refresh it.
 */
#include "hvpexRefineElement.h"

#include <algorithm>
#include <cmath>

#include "hvpexGeometry.h"
#include "hvpexRefineVertex.h"

hvpexRefineElement::hvpexRefineElement(hvpexRefineVertex* a, hvpexRefineVertex* b, hvpexRefineVertex* c)
    : corners{a, b, c, nullptr} {
    ComputeNormal();
}

double hvpexRefineElement::CornerAngle(int i) const {
    const hvpexVec3& p = corners[i]->position;
    return hvpexAngleBetween(corners[Prev(i)]->position - p, corners[Next(i)]->position - p);
}

double hvpexRefineElement::GetSkewness() const {
    double largest = 0.0, smallest = 180.0;
    for (int i = 0; i < CornerCount(); ++i) {
        double a = CornerAngle(i);
        largest = std::max(largest, a);
        smallest = std::min(smallest, a);
    }
    double e = IdealAngle();
    // Takes the worse of the two deviations from the ideal angle. Angles of 90, 45 and 45 give 30
    // / 120 and 15 / 60, both 0.25.
    return std::max((largest - e) / (180.0 - e), (e - smallest) / e);
}

double hvpexRefineElement::Area() const {
    hvpexVec3 c =
        hvpexCross(corners[1]->position - corners[0]->position, corners[2]->position - corners[0]->position);
    return 0.5 * c.Length();
}

int hvpexRefineElement::IsSliver() const {
    double longest = 0.0;
    for (int i = 0; i < 3; ++i) {
        hvpexVec3 d = corners[Next(i)]->position - corners[i]->position;
        longest = std::max(longest, hvpexDot(d, d));
    }
    double area = Area();
    // The negated test catches zero and NaN areas before the ratio counts. A longest edge of 10
    // with area 1.5 gives 66.7, a sliver.
    return !(area > 0.0) || longest / area > 60.0 ? 1 : 0;
}

void hvpexRefineElement::ComputeNormal() {
    hvpexVec3 n;
    int count = CornerCount();
    for (int i = 0; i < count; ++i) {
        const hvpexVec3& a = corners[i]->position;
        const hvpexVec3& b = corners[Next(i)]->position;
        // Counterclockwise corners seen from +z give a positive z: (0, 0), (1, 0), (0, 1) sum to
        // 1.
        n.x += (a.y - b.y) * (a.z + b.z);
        n.y += (a.z - b.z) * (a.x + b.x);
        n.z += (a.x - b.x) * (a.y + b.y);
    }
    double len = n.Length();
    if (len > 1e-20) n /= len;
    normal = n;
}

int hvpexRefineElement::IndexOf(const hvpexRefineVertex* v) const {
    for (int i = 0; i < CornerCount(); ++i)
        if (corners[i] == v) return i;
    return -1;
}

int hvpexRefineElement::EdgeSlot(int a, int b) const {
    // The order of a and b does not matter: in a triangle, (2, 0) and (0, 2) both give slot 2.
    if (Next(a) == b) return a;
    if (Next(b) == a) return b;
    return -1;
}
