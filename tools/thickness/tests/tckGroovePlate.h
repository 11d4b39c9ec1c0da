#pragma once
// A plate 40 x 10 of thickness 2 whose top (z = 2) has a groove 4 wide and 1 deep across it: the
// groove floor (z = 1, x 18..22, area 40) is the only wall of thickness 1. Seen from +z by the test
// camera, model (x, y) is window (10 x, 10 y).

#include "hvpexTestSolids.h"

#include <utility>

inline hvpexTest::Soup GroovePlate() {
    // The cross-section in (x, z), extruded along y; the prism's y and z swapped, corners reversed to
    // keep them counter-clockwise from outside.
    hvpexTest::Soup prism =
        hvpexTest::Prism({{0, 0}, {40, 0}, {40, 2}, {22, 2}, {22, 1}, {18, 1}, {18, 2}, {0, 2}}, 10, 20, 0.5);
    hvpexTest::Soup out;
    for (size_t i = 0; i < prism.Size(); ++i) {
        auto t = prism.triangles[i];
        for (hvpexVec3& p : t)
            std::swap(p.y, p.z);
        out.Add(t[0], t[2], t[1], prism.faceIds[i]);
    }
    return out;
}

// The face id of the groove floor (the side over the section's fifth edge).
constexpr int kGrooveFloorFace = 6;
