#pragma once

#include "hvpexOperationParams.h"
#include "hvpexTolerances.h"

class hvpexGrid;
class hvpexLibFacet;

// A measured thickness below the minimum plus this counts as thinner than the minimum.
constexpr double kThinTol = 1e-5;

// A measuring operation: one value per facet, written into the facet. Operations hold no data, so the
// driver makes one per facet call on the stack.
class hvpexOperation {
public:
    virtual ~hvpexOperation() = default;
    // Measures one facet against the grid; always 0.
    virtual int Run(const hvpexOperationParams* params, hvpexGrid* grid, hvpexLibFacet* facet) = 0;

protected:
    hvpexOperation() = default;
};

// Per-facet operation handed to a run: (facet, params) -> 0, or -1 when the facet's face has no body.
typedef int (*hvpexOperationFn)(hvpexLibFacet* facet, const hvpexOperationParams* params);
