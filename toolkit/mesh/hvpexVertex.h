#pragma once

#include "hvpexEntity.h"
#include "hvpexVec3.h"

class hvpexFacet;

// Interface of a mesh vertex shared by the facets of a body or face.
class hvpexVertex : public hvpexEntity {
public:
    virtual int GetId() = 0;
    virtual void GetPosition(hvpexVec3& out) = 0;
    virtual int GetTag() = 0;
    virtual void SetTag(int tag) = 0;
    virtual int GetFacetCount() = 0;
    virtual hvpexFacet* GetFacet(int i) = 0;
    virtual void GetNormal(hvpexVec3& out) = 0;
    virtual double ComputeMeanThickness() = 0;
    virtual void SetValue(double value) = 0;
    virtual int HasNoSliverFacets() = 0;
};
