/*
 * Fires a facet's rays into the grid and turns the nearest accepted hit into that facet's
 * thickness, opposite facet and, on request, display record. The run gets its start point and
 * directions from overridable methods, so a derived operation can change the ray pattern and keep
 * the selection logic. Distances stay squared until the winner is known.
 */
#include "hvpexRayFiring.h"

#include <cmath>
#include <numbers>

#include "hvpexDisplayRecord.h"
#include "hvpexGeometry.h"
#include "hvpexGrid.h"
#include "hvpexLibFace.h"
#include "hvpexLibFacet.h"
#include "hvpexPtrArray.h"
#include "hvpexTolerances.h"

namespace {

hvpexDisplayRecord* NewRecord(hvpexLibFacet* facet) {
    hvpexDisplayRecord* r = new hvpexDisplayRecord;
    r->faceId = facet->GetFace() ? facet->GetFace()->Id() : -1;
    r->facetId = facet->Id();
    r->normal = facet->Normal();
    return r;
}

} // namespace

void hvpexRayFiring::GetOrigin(hvpexLibFacet* facet, hvpexVec3* out) {
    *out = facet->MeasurePoint();
}

int hvpexRayFiring::ResetDisplay(const hvpexOperationParams*, hvpexGrid*, hvpexLibFacet* facet) {
    if (facet) facet->SetDisplayRecord(nullptr);
    return 0;
}

void hvpexRayFiring::GetDirections(hvpexLibFacet* facet, hvpexPtrArray* out) {
    hvpexVec3 directions[kMaxDirections];
    const int n = FillDirections(facet, directions);
    for (int i = 0; i < n; ++i)
        out->Add(new hvpexVec3(directions[i]));
}

int hvpexRayFiring::FillDirections(hvpexLibFacet* facet, hvpexVec3* out) {
    out[0] = facet->Normal();
    return 1;
}

int hvpexRayFiring::AcceptHit(hvpexLibFacet* facet, hvpexLibFacet* hit, const hvpexOperationParams* params) {
    // For an acceptance angle of 30 the cosine is about 0.866, so a wall whose normal is 160
    // degrees from the facet's (dot about -0.94) counts, while one at 140 degrees (about -0.77)
    // does not.
    double c = std::cos(params->acceptanceAngle * std::numbers::pi / 180.0);
    return hvpexDot(hit->Normal(), facet->Normal()) < -c - kZeroTol ? 1 : 0;
}

int hvpexRayFiring::Run(const hvpexOperationParams* params, hvpexGrid* grid, hvpexLibFacet* facet) {
    if (!params || !facet) return 0;
    // The old record goes first, so that a run without a hit or without detail leaves no stale one
    // behind.
    ResetDisplay(params, grid, facet);
    // On the stack: a run fires millions of rays, and the threads would meet in the allocator.
    hvpexVec3 directions[kMaxDirections];
    const int count = FillDirections(facet, directions);
    hvpexVec3 origin;
    GetOrigin(facet, &origin);

    double best = 1e9;
    hvpexLibFacet* bestFacet = nullptr;
    int bestIndex = -1;
    for (int i = 0; grid && i < count; ++i) {
        double d = 1e9;
        hvpexLibFacet* hit = grid->CastRay(origin, directions[i], params, &d, facet);
        // Both values are squared distances, so a hit at or beyond the square root of 1e9, about
        // 31623 units, is not taken. On a tie the earlier direction wins.
        if (!hit || !(d < best)) continue;
        if (i > 0 && !AcceptHit(facet, hit, params)) continue;
        best = d;
        bestFacet = hit;
        bestIndex = i;
    }
    if (bestFacet) {
        double t = std::sqrt(best);
        // With a minimum of 1.0 a wall of 0.8 is stored as 0 and one of 1.5 as 1.5. The ray record
        // still gets the measured length.
        facet->SetThickness(t < params->minThickness + kThinTol ? 0.0 : t);
        facet->SetOppositeFacet(bestFacet);
        if (params->detail)
            WriteRayRecord(facet, origin, directions[bestIndex], t, bestFacet, bestIndex, directions, count);
    } else {
        // A null grid also ends here, since the loop above then fires nothing.
        facet->SetThickness(-2.0);
        facet->SetOppositeFacet(nullptr);
    }
    return 0;
}

void hvpexRayFiring::WriteRayRecord(hvpexLibFacet* facet, const hvpexVec3& origin, const hvpexVec3& direction,
                                    double thickness, hvpexLibFacet* hit, int index,
                                    const hvpexVec3* directions, int count) {
    hvpexDisplayRecord* r = NewRecord(facet);
    r->directionIndex = index;
    r->value = thickness;
    // Walls that face exactly apart have normals 180 degrees apart and so record an angle of 0.
    r->angle = 180.0 - hvpexAngleBetween(facet->Normal(), hit->Normal());
    r->origin = origin;
    r->hit = origin + direction * thickness;
    r->direction = direction;
    if (count > 1) r->secondDirection = directions[1];
    facet->SetDisplayRecord(r);
}

void hvpexRayFiring::WriteSphereRecord(hvpexLibFacet* facet, double radius) {
    if (!facet) return;
    hvpexDisplayRecord* r = NewRecord(facet);
    r->value = 2.0 * radius;
    r->origin = facet->Centroid();
    r->centre = facet->Centroid() + facet->Normal() * radius;
    facet->SetDisplayRecord(r);
}
