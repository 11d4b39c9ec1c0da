#pragma once
// The 3D section tool's text dump (".sec3d"): how the plane was made, the plane and the resolution, then
// every section facet's thickness and the totals.

#include "hvpexVec3.h"

#include <cstdio>
#include <string>

class hvpexLibrary;

struct Sec3DDumpInput {
    std::string kindText;
    // Points 2 and 3 hold 1e9 unless the plane was made through three points.
    float points[3][3] = {};
    hvpexVec3 planePoint, planeNormal;
    std::string resolutionText;
    std::string unit;
};

// The marker of a point that the plane's kind does not have.
constexpr float kSec3DNoPoint = 1e9f;

// A line of width hyphens.
void Sec3DWriteRule(std::FILE* out, int width);
// The lines on how the plane was made, the plane and its resolution (shared with the 2D section's dump).
void Sec3DWritePlaneLines(std::FILE* out, const Sec3DDumpInput& input);
// The blank line, the unit between two rules of 66 hyphens, the column line and a blank line.
void Sec3DWriteTableHead(std::FILE* out, const std::string& unit, const char* columns);
void Sec3DWriteDump(std::FILE* out, const Sec3DDumpInput& input, hvpexLibrary* library);
// False when the file cannot be opened for writing (nothing written then).
bool Sec3DWriteDumpFile(const std::string& path, const Sec3DDumpInput& input, hvpexLibrary* library);
