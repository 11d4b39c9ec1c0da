/*
 * Implements the sphere queries that grid types can share: a bisection that looks for the largest
 * free sphere touching a facet, and a sampled test of whether one sphere is free. The bisection
 * relies on the grid's own sphere test, while the sampled test gathers cells around points on the
 * sphere's surface and compares their facets with the sphere.
 */
#include "hvpexGrid.h"

#include <cmath>
#include <numbers>
#include <unordered_set>

#include "hvpexCell.h"
#include "hvpexGeometry.h"
#include "hvpexLibFacet.h"
#include "hvpexLibVertex.h"
#include "hvpexPtrArray.h"
#include "hvpexTolerances.h"

double hvpexGrid::FindInscribedSphere(const hvpexOperationParams* params, hvpexLibFacet* facet, hvpexVec3* p,
                                      hvpexVec3* q) {
    if (!params || !facet || !p || !q) return -1.0;
    const double minimum = params->minThickness;
    const double tol = minimum / 2.0 - kSphereRadiusTol;
    hvpexVec3 lo = *p;
    hvpexVec3 m = (*p + *q) * 0.5;
    // The first trial is smaller than its centre's distance from p by half the minimum. With p and
    // q 8 apart and a minimum of 1, the centre lies 4 away and the radius is 3.5; the next centre
    // lies at 6 if that is free, at 2 if blocked.
    double radius = hvpexDistance(*p, *q) / 2.0 - minimum / 2.0;
    // The cap ends the search when the minimum is 0, since the tolerance is then negative and no
    // change can meet it.
    for (int tests = 0; tests < 21; ++tests) {
        if (IsSphereFree(facet, *p, m, radius))
            lo = m;
        else
            *q = m;
        m = (lo + *q) * 0.5;
        double next = hvpexDistance(m, *p);
        double change = std::fabs(next - radius);
        radius = next;
        if (change <= tol) break;
    }
    return radius;
}

int hvpexGrid::SphereTouchesCellFacets(hvpexCell* cell, hvpexLibFacet* f, const hvpexVec3& centre,
                                       double radius) {
    if (!cell || !f) return 0;
    const hvpexVec3& nf = f->Normal();
    const double limit = radius * radius + kSphereContactTol;
    for (int i = 0; i < cell->GetCount(); ++i) {
        hvpexLibFacet* g = cell->GetAt(i);
        const hvpexVec3& ng = g->Normal();
        // Skips f itself and its coplanar neighbours, which the sphere touches by construction and
        // which would otherwise block it.
        if (std::fabs(ng.x - nf.x) < kSameNormalTol && std::fabs(ng.y - nf.y) < kSameNormalTol &&
            std::fabs(ng.z - nf.z) < kSameNormalTol)
            continue;
        hvpexVec3 q;
        if (hvpexClosestPointOnTriangle(centre, g->GetVertex(0)->Position(), g->GetVertex(1)->Position(),
                                        g->GetVertex(2)->Position(), q) < limit)
            return 1;
    }
    return 0;
}

int hvpexGrid::SphereFreeBySamples(hvpexLibFacet* f, const hvpexVec3& c, double r, double h) {
    std::unordered_set<hvpexCell*> seen;
    hvpexPtrArray cells;
    auto blocked = [&](const hvpexVec3& point) {
        cells.Reset();
        CollectCellsAt(point, &cells);
        for (int i = 0; i < cells.GetCount(); ++i) {
            hvpexCell* cell = cells.At<hvpexCell>(i);
            // The verdict on a cell depends on the sphere and not on the sample point, so one look
            // per cell is enough.
            if (!seen.insert(cell).second) continue;
            if (SphereTouchesCellFacets(cell, f, c, r)) return true;
        }
        return false;
    };
    // A sphere too small to sample is its centre.
    if (!(r > 0.0) || !(h > 0.0) || !std::isfinite(r) || !std::isfinite(h)) return blocked(c) ? 0 : 1;
    const double pi2 = 2.0 * std::numbers::pi;
    // Rings counted, not accumulated: a step below the coordinates' resolution would never advance.
    for (long long ring = 0;; ++ring) {
        double zl = (c.z - r) + ring * h;
        double zu = (c.z + r) - ring * h;
        if (!(zl <= c.z)) break;
        double dz = c.z - zl;
        // At the poles rounding can push the difference just below zero, and the absolute value
        // keeps the root defined.
        double rho = std::sqrt(std::fabs(r * r - dz * dz));
        // The added one keeps the arc between samples below h and gives a pole, where rho is 0,
        // its single sample. With radius 1 and h 0.5 the equator gets floor(12.57) + 1 = 13.
        long long n = static_cast<long long>(std::floor(pi2 * rho / h)) + 1;
        double step = pi2 / static_cast<double>(n);
        double cs = std::cos(step), sn = std::sin(step);
        double u = rho, v = 0.0;
        for (long long k = 0; k < n; ++k) {
            double nu = u * cs - v * sn;
            v = u * sn + v * cs;
            u = nu;
            if (blocked(hvpexVec3(c.x + u, c.y + v, zl)) || blocked(hvpexVec3(c.x + u, c.y + v, zu)))
                return 0;
        }
    }
    return 1;
}

void hvpexDeleteGrid(hvpexGrid*& grid) {
    delete grid;
    grid = nullptr;
}
