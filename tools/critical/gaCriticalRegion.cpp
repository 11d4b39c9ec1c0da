#include "gaCriticalRegion.h"

gaCriticalRegion::gaCriticalRegion(const std::string& title, ILumoCamera* camera, tvICriticalRegionHost* host)
    : tckCriticalRegion(title, camera, host) {}
