/*
 * Keeps the same facets in several uniform grids of different cell size, so a query needs only one
 * of them. Construction fixes the set of grids; insertion and finalising then go to each, while a
 * ray or sphere test is handed to a single grid.
 */
#include "hvpexMultiGrid.h"

#include <algorithm>
#include <cmath>

#include "hvpexLibBody.h"
#include "hvpexUniformGrid.h"

hvpexMultiGrid::hvpexMultiGrid(hvpexLibBody* body, double cellSize) {
    // Written negated so that a NaN cell size is refused too.
    if (!body || !(cellSize > 0.0)) return;
    hvpexBox box;
    body->GetBoundingBox(box);
    double largest = std::max({box.Extent(0), box.Extent(1), box.Extent(2)});
    // An infinite extent would keep the loop below adding grids until s overflowed.
    if (!(largest > cellSize) || !std::isfinite(largest)) return;
    double s = cellSize;
    for (int i = 0;; ++i) {
        // The factor itself doubles: cell size 1 and extent 10 give 1, 2, 8, 64, the last being
        // the first to reach 10.
        if (i > 0) s *= std::pow(2.0, i);
        m_grids.push_back(std::make_unique<hvpexUniformGrid>(body, s));
        m_sizes.Add(s);
        if (s >= largest) break;
    }
}

hvpexMultiGrid::~hvpexMultiGrid() = default;

void hvpexMultiGrid::Finalize(hvpexTraceHook trace) {
    for (int i = 0; i < GetGridCount(); ++i)
        GetGrid(i)->Finalize(trace);
}

int hvpexMultiGrid::IsValid() {
    for (int i = 0; i < GetGridCount(); ++i)
        if (!GetGrid(i)->IsValid()) return 0;
    return 1;
}

// Every child needs the facet, since IsSphereFree asks only one.
void hvpexMultiGrid::Insert(hvpexLibFacet* facet) {
    for (int i = 0; i < GetGridCount(); ++i)
        GetGrid(i)->Insert(facet);
}

hvpexLibFacet* hvpexMultiGrid::CastRay(const hvpexVec3& origin, const hvpexVec3& direction,
                                       const hvpexOperationParams* params, double* squaredDistance,
                                       hvpexLibFacet* exclude) {
    if (m_grids.empty()) {
        if (squaredDistance) *squaredDistance = 1e9;
        return nullptr;
    }
    return GetGrid(0)->CastRay(origin, direction, params, squaredDistance, exclude);
}

hvpexUniformGrid* hvpexMultiGrid::PickGridForRadius(double radius) const {
    hvpexUniformGrid* best = nullptr;
    double bestScore = 0.0;
    for (int i = 0; i < GetGridCount(); ++i) {
        hvpexUniformGrid* g = GetGrid(i);
        // Radius 12 over sizes 1, 2, 8 scores 7, 1, 3.5, so size 2 wins.
        double score = std::fabs(radius / m_sizes[i] - 5.0);
        if (!best || score < bestScore) {
            best = g;
            bestScore = score;
        }
    }
    return best;
}

int hvpexMultiGrid::IsSphereFree(hvpexLibFacet* facet, const hvpexVec3& point, const hvpexVec3& centre,
                                 double radius) {
    hvpexUniformGrid* g = PickGridForRadius(radius);
    return g ? g->IsSphereFree(facet, point, centre, radius) : 1;
}
