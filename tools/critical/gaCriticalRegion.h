#pragma once
// A critical region of gap analysis: facets of the reference surface, drawn from arrays of their corners
// and normals as the thickness checker's regions are.

#include "tckCriticalRegion.h"

class gaCriticalRegion : public tckCriticalRegion {
public:
    gaCriticalRegion(const std::string& title, ILumoCamera* camera, tvICriticalRegionHost* host);
};
