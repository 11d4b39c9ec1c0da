// Operation callbacks of the driver: glue between a run and the measuring classes.
#include "hvpexLibraryImpl.h"

#include "hvpex1RayThickness.h"
#include "hvpex5RayThickness.h"
#include "hvpexLibBody.h"
#include "hvpexRayFiring.h"
#include "hvpexSectionThickness.h"
#include "hvpexSphereClearance.h"
#include "hvpexSphereThickness.h"
#include "hvpexTolerances.h"

namespace {

// The grid of the facet's body, or null when the facet's face has no owning body.
hvpexGrid* GridOf(hvpexLibFacet* facet, bool* hasBody) {
    hvpexLibFace* face = facet ? facet->GetFace() : nullptr;
    hvpexLibBody* body = face ? face->GetBody() : nullptr;
    *hasBody = body != nullptr;
    return body ? body->GetCurrentGrid() : nullptr;
}

template <class Operation> int RunOperation(hvpexLibFacet* facet, const hvpexOperationParams* params) {
    bool hasBody = false;
    hvpexGrid* grid = GridOf(facet, &hasBody);
    if (!hasBody || !grid) return -1;
    Operation op;
    return op.Run(params, grid, facet);
}

} // namespace

int hvpexLibraryImpl::Run1Ray(hvpexLibFacet* facet, const hvpexOperationParams* params) {
    return RunOperation<hvpex1RayThickness>(facet, params);
}

int hvpexLibraryImpl::Run5Ray(hvpexLibFacet* facet, const hvpexOperationParams* params) {
    return RunOperation<hvpex5RayThickness>(facet, params);
}

int hvpexLibraryImpl::RunSphere(hvpexLibFacet* facet, const hvpexOperationParams* params) {
    int rc = RunOperation<hvpexSphereThickness>(facet, params);
    if (rc != 0) return rc;
    // Provisional values for the neighbours the flood will reach later on this face: a good first
    // estimate for their own sphere search. The face is asked first: another face's facets belong to
    // another thread's flood; then the visited flag, as a visited facet's value may be another task's.
    double v = facet->GetThickness();
    for (int n = 0; n < 3; ++n) {
        hvpexLibFacet* nb = facet->GetNeighbour(n);
        if (nb && nb->GetFace() == facet->GetFace() && nb->IsSelected() && !nb->IsVisited() &&
            nb->GetThickness() != -2.0)
            nb->SetThickness(v);
    }
    return 0;
}

int hvpexLibraryImpl::RunClearance(hvpexLibFacet* facet, const hvpexOperationParams* params) {
    return RunOperation<hvpexSphereClearance>(facet, params);
}

int hvpexLibraryImpl::RunSection(hvpexLibFacet* facet, const hvpexOperationParams* params) {
    bool hasBody = false;
    hvpexGrid* grid = GridOf(facet, &hasBody);
    if (!hasBody || !grid) return -1;
    hvpexSectionThickness op;
    op.MeasureSection(params, grid, facet);
    hvpexHandOnValue(facet);
    return 0;
}

void hvpexLibraryImpl::RetrySphereAtConcaveEdges(hvpexLibFacet* facet, const hvpexOperationParams* params) {
    for (int n = 0; n < 3; ++n) {
        hvpexLibFacet* nb = facet->GetNeighbour(n);
        if (!nb || !facet->IsConcaveNeighbour(nb)) continue;
        facet->SetMark(1);
        hvpex3DEdge edge = facet->FindSharedEdge(nb);
        if (!edge) continue;
        for (hvpexLibVertex* v : {edge.first, edge.second}) {
            if (!v->HasNoSliverFacets()) continue;
            hvpexVec3 savedPoint = facet->MeasurePoint();
            double savedValue = facet->GetThickness();
            hvpexLibFacet* savedOpposite = facet->GetOppositeFacet();
            facet->SetMeasurePointAtVertex(v);
            RunSphere(facet, params);
            double value = facet->GetThickness();
            if (value < kZeroTol || value > savedValue) {
                facet->SetThickness(savedValue);
                facet->SetMeasurePoint(savedPoint);
                facet->SetOppositeFacet(savedOpposite);
                if (params->detail) hvpexRayFiring::WriteSphereRecord(facet, savedValue / 2.0);
            }
        }
    }
}

int hvpexGapMeasureFacet(hvpexLibFacet* facet, hvpexGrid* grid, double distance) {
    hvpexOperationParams params;
    params.minThickness = distance;
    hvpexSectionThickness op;
    int rc = op.MeasureSection(&params, grid, facet);
    facet->SetVisited(1);
    hvpexHandOnValue(facet);
    return rc;
}

void hvpexHandOnValue(hvpexLibFacet* facet) {
    double v = facet->GetThickness();
    for (int n = 0; n < 3; ++n) {
        hvpexLibFacet* nb = facet->GetNeighbour(n);
        if (nb && !nb->IsVisited()) nb->SetThickness(v);
    }
}
