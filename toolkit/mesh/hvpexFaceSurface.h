#pragma once

#include <cstdint>

// Analytic surface record from the CAD side: 80 bytes, passed through to the exchange file unchanged.
struct hvpexFaceSurface {
    double axis[3] = {-1.0, -1.0, -1.0};
    double centre[3] = {-1.0, -1.0, -1.0};
    double radius = -1.0;
    // -1 straight spine (the axis line), 0 point spine (the centre), else a circular spine's radius.
    double spineRadius = -1.0;
    int32_t type = 1;   // 1 planar, 2 surface of revolution
    int32_t group = -1; // faces split from one CAD surface share it; -1 none
    int32_t scaleSwitch = -1;
    int32_t sameSurfaceFlag = -1;
};
static_assert(sizeof(hvpexFaceSurface) == 80, "the surface record is stored byte for byte");

// Two groups are the same surface only when both are set; -1 means "none" and never matches.
inline bool hvpexSameSurfaceGroup(int a, int b) {
    return a >= 0 && a == b;
}
