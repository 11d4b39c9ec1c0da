#pragma once
// What gap analysis' critical regions reach of the program besides the common host: which bodies of the
// library are the reference surface, the only one that is measured and searched.

#include "tvCriticalRegionHost.h"

class hvpexLibBody;

class gaICriticalRegionHost : public tvICriticalRegionHost {
public:
    virtual bool IsReferenceBody(const hvpexLibBody* body) = 0;
};
