/*
 * Grid creation and deletion, plus a sphere search that answers 0.0.
 */
#include "hvpexGrid.h"

double hvpexGrid::FindInscribedSphere(const hvpexOperationParams* params, hvpexLibFacet* facet, hvpexVec3* p,
                                      hvpexVec3* q) {
    (void)params, (void)facet, (void)p, (void)q;
    return 0.0;
}

hvpexGrid* hvpexCreateGrid(hvpexLibBody* body, double cellSize, int type) {
    (void)body, (void)cellSize, (void)type;
    return nullptr;
}

void hvpexDeleteGrid(hvpexGrid*& grid) {
    delete grid;
    // Clears the caller's own pointer, so a repeated call deletes null, which does nothing.
    grid = nullptr;
}
