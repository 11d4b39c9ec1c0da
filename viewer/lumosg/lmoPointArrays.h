#pragma once

#include <vector>

class lmoBaseState;

// Shared by the point set and the polyline.
namespace lmoPointArrays {

// floatCount / 3 points copied when floatCount >= minFloats and the data is there; the count.
int Copy(int floatCount, const float* floats, int minFloats, std::vector<float>& out);
// Draws the points from a vertex array with lighting off, then puts lighting back. The normal
// array is switched off so that no other node's normals are read.
void Draw(unsigned primitive, int count, const std::vector<float>& points);
// Bit 2 or 3 of the state passed down.
bool IsMarked(const lmoBaseState* state);

} // namespace lmoPointArrays
