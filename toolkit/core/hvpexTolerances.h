#pragma once

// The toolkit's fixed tolerances, in model units after the unit scale unless a comment says otherwise. Their
// values are part of every result: a change shows in the golden files.

// Positions closer than this (in every coordinate, or as a distance where a test says so) are one point.
constexpr double kSamePointTol = 1e-5;
// Unit normals closer than this in every coordinate are one direction.
constexpr double kSameNormalTol = 1e-5;
// Boxes and rectangles are widened by this, so what lies on a boundary counts as inside.
constexpr double kBoxSlack = 1e-5;
// The vertex hash covers this far from the origin on every axis; it merges no vertex beyond.
constexpr double kVertexHashReach = 1e12;
// A length, area, determinant, dot product or measured value below this counts as zero.
constexpr double kZeroTol = 1e-5;
// A ray's hit must lie farther than this along the ray, so the facet it starts from never hits itself.
constexpr double kRayStartTol = 1e-5;
// Angles (degrees) closer than this to 0 or to 180 are no angle: the directions are parallel.
constexpr double kAngleTolDeg = 1e-5;
// Triangle-box overlap tests widen the box by this on every side, so a facet on a cell's face is in the cell.
constexpr double kOverlapSlack = 5e-6;
