#pragma once

#include <vector>

#include "hvpexLibBody.h"

namespace hvpexTest {

// A body's section faces face by face, as doubles to compare bit for bit: the results (loop edges' stored
// thickness and contact distance, facets' values and contacts, "no value" marks included) and the geometry
// that goes with them (loop points and boxes, edge ends and measure points, mesh corners, facet centroids
// and measure points).
struct SectionState {
    std::vector<double> results, points;
    bool operator==(const SectionState&) const = default;
};

SectionState SectionStateOf(hvpexLibBody* body);

} // namespace hvpexTest
