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
    // The plane after plane[a] on its axis, found a step early: a step then waits on no division.
    double after[3] = {1e9, 1e9, 1e9};
    // For the walk's own cell (hvpexUniformGrid::MidCellIsWalkCell): the parameter before which the ray is
    // not yet that far inside cell[a] on the axis, and the span it must keep from either face.
    double behind[3] = {0.0, 0.0, 0.0};
    double margin[3] = {0.0, 0.0, 0.0};
    int axis = 2; // whose plane ends the current segment
    int index[3] = {-1, -1, -1};
    int cell[3] = {-1, -1, -1}; // between the planes behind and ahead (out of the grid near its faces)
    int linear = -1;            // cell[] as a linear index
};
