#pragma once
// The colour table a colour band gives the display mesh: texels (red, green, blue, alpha), the boundary
// values they cover, and how to apply them.

#include "tvColor.h"

#include <array>
#include <cstdint>
#include <vector>

struct tvMeshColorTable {
    std::vector<std::array<std::uint8_t, 4>> texels;
    std::vector<double> boundaries;
    bool continuous = false;
    bool outside = false;
    // Only the values are recoloured; the display lists stay.
    bool preview = false;
    tvColorRef first = 0;  // below the range / the first band
    tvColorRef second = 0; // above the range / the last band
};
