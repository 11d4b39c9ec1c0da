#pragma once

#include "hvpexVec3.h"

// State of the uniform grid's walk along a ray: the segment between two boundary planes that is being
// searched and the next boundary plane on each axis.
struct hvpexRayWalk {
    hvpexVec3 origin;
    hvpexVec3 direction;
    double previous = 0.0; // ray parameter where the current segment starts
    double next = 0.0;     // and where it ends
    double plane[3] = {1e9, 1e9, 1e9};
    int pending[3] = {0, 0, 0}; // the axis whose plane ends the current segment
    int index[3] = {-1, -1, -1};
};
