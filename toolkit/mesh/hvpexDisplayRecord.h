#pragma once

#include "hvpexVec3.h"

// The last measuring ray, sphere or section distance of a facet, kept when a run asks for detail.
// 1e9 in every coordinate marks an unset point.
struct hvpexDisplayRecord {
    static constexpr double kUnset = 1e9;
    int faceId = 0;
    int facetId = 0;
    int directionIndex = -1;
    int spareIndex = -1;
    double value = 0.0;
    double angle = -1.0;
    hvpexVec3 origin{kUnset, kUnset, kUnset};
    hvpexVec3 hit{kUnset, kUnset, kUnset};
    hvpexVec3 centre{kUnset, kUnset, kUnset};
    hvpexVec3 direction{kUnset, kUnset, kUnset};
    hvpexVec3 normal{kUnset, kUnset, kUnset};
    hvpexVec3 secondDirection{kUnset, kUnset, kUnset};
};
