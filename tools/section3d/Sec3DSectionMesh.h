#pragma once
// The section facets as flat GL arrays (three corners per facet: position, normal, RGBA colour), built
// from the section faces and the colour-band panel, so that a frame draws them in one call.

#include "hvpexVec3.h"

#include <vector>

class hvpexLibFacet;
class hvpexLibrary;
class tvIPanelDlgColorBand;

struct Sec3DColoring {
    // False: every facet in the no-result grey at half alpha.
    bool hasResults = false;
    const tvIPanelDlgColorBand* band = nullptr; // observed; null: no band colours
    bool showOutside = false;
};

struct Sec3DSectionMesh {
    std::vector<float> positions;       // x, y, z per corner
    std::vector<float> normals;         // x, y, z per corner
    std::vector<float> colors;          // r, g, b, a (0..1) per corner
    std::vector<hvpexLibFacet*> facets; // the facet of each drawn triangle

    int TriangleCount() const { return static_cast<int>(facets.size()); }
    void Clear();
};

// The grey of a corner that gets no colour (170.85 / 255).
constexpr float kSec3DGrey = 170.85f / 255.0f;

// Only facets with a value of at least 0; a null facet normal gives the plane normal, and every normal's
// components are made positive, so lighting does not depend on which side the plane is seen from.
void Sec3DBuildSectionMesh(hvpexLibrary* library, const Sec3DColoring& coloring, const hvpexVec3& planeNormal,
                           Sec3DSectionMesh& out);
// The hue ramp of the continuous mode: hue 0 (red) at min to 165 (blue) at max, on the 0-255 scale, with
// saturation 255 and lightness 100; rgb in 0..1.
void Sec3DRampColor(double value, double min, double max, float rgb[3]);
