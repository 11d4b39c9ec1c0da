#pragma once

#include "hvpexRayFiring.h"

// Wall thickness by one ray along the facet's inward normal.
class hvpex1RayThickness : public hvpexRayFiring {
public:
    hvpex1RayThickness() = default;
};
