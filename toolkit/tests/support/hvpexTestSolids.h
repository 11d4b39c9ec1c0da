#pragma once

#include <array>
#include <memory>
#include <vector>

#include "hvpexLibBody.h"
#include "hvpexVec3.h"

// Analytic solids with known wall thickness, as watertight triangle soups whose corners run
// counter-clockwise seen from outside (outward normals, as CAD files store them).
namespace hvpexTest {

struct Soup {
    std::vector<std::array<hvpexVec3, 3>> triangles;
    std::vector<int> faceIds; // CAD face of each triangle

    void Add(const hvpexVec3& a, const hvpexVec3& b, const hvpexVec3& c, int face) {
        triangles.push_back({a, b, c});
        faceIds.push_back(face);
    }
    // Quad a-b-c-d counter-clockwise seen from outside.
    void AddQuad(const hvpexVec3& a, const hvpexVec3& b, const hvpexVec3& c, const hvpexVec3& d, int face) {
        Add(a, b, c, face);
        Add(a, c, d, face);
    }
    size_t Size() const { return triangles.size(); }
};

// Box [0, sx] x [0, sy] x [0, t]; top and bottom split into nx x ny quads, sides to match.
// Faces: 0 bottom, 1 top, 2 y=0, 3 x=sx, 4 y=sy, 5 x=0. Wall thickness t.
Soup BoxPlate(double sx, double sy, double t, int nx = 1, int ny = 1);

// Tube along z from 0 to length, outer radius R, inner r. Faces: 0 outer, 1 inner, 2 z=0, 3 z=length.
// Wall thickness R - r (to the polygon's accuracy).
Soup Tube(double R, double r, double length, int segments, int lengthSegments = 1);

// Hollow sphere about the origin, outer radius R, inner r, `bands` latitude bands and 2 x bands meridians.
// Faces: 0 outer, 1 inner. 8 bands^2 - 8 bands triangles.
Soup HollowSphere(double R, double r, int bands);

// Square plate [-a, a]^2 x [0, t] with a round hole of radius rh about the z axis; segments a multiple of 4.
// Faces: 0 bottom, 1 top, 2 outer walls, 3 hole wall.
Soup PlateWithHole(double a, double t, double rh, int segments);

// Straight prism over a polygon (counter-clockwise, star-shaped from (cx, cy)) from z = 0 to height.
// Faces: 0 bottom, 1 top, 2 + i the side over edge i. An L-shaped polygon gives a concave edge.
Soup Prism(const std::vector<std::pair<double, double>>& polygon, double height, double cx, double cy);

// Builds a body the way the model loader does: corners handed over in reverse (normals into the material),
// facet ids counted through the body, then the topology.
std::unique_ptr<hvpexLibBody> BuildBody(const Soup& soup, int id = 0);
// The same into an existing (empty) body, e.g. one made by a library.
void FillBody(hvpexLibBody& body, const Soup& soup);

} // namespace hvpexTest
