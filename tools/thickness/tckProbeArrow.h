#pragma once
// The head of a ray probe's arrow, shared by the tools that show a measured ray: its length from the
// view's height and a lit solid cone.

#include "hvpexVec3.h"

class ILumoCamera;

// The view's extent in model units: its width across the middle row (across) or its height down the
// left column; 0 without a camera or when a corner cannot be unprojected.
double tckViewExtent(ILumoCamera* camera, bool across);

// 3 % of the view's height (its top-to-bottom extent in model units); 0.6 of the ray's length when that
// would be more than 0.75 of it.
double tckArrowHeadLength(ILumoCamera* camera, double length);

// A lit cone of height h and base radius h / 4 (10 slices, 3 stacks, a closing disc) standing at base and
// pointing along the unit direction, in the probe's ruby material. Lighting is switched on and the
// modelview matrix is left as it was; the caller saves the attributes.
void tckDrawArrowCone(const hvpexVec3& base, const hvpexVec3& dir, double h);
