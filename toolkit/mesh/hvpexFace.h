#pragma once

#include "hvpexEntity.h"
#include "hvpexVec3.h"

class hvpexBody;
class hvpexFacet;
struct hvpexFaceSurface;

// Interface of a face (a list of facets over shared vertices), as everything outside the toolkit sees it.
class hvpexFace : public hvpexEntity {
public:
    virtual int GetFacetCount() = 0;
    virtual hvpexFacet* GetFacetInterface(int i) = 0;
    virtual hvpexFacet* GetFacetByIdInterface(int id) = 0;
    virtual int GetId() = 0;
    virtual hvpexBody* GetBodyInterface() = 0;
    virtual int IsSelected() = 0;
    virtual void SetSelected(int selected) = 0;
    virtual int GetSurfaceType() = 0;
    virtual int GetSurfaceGroup() = 0;
    virtual double GetSurfaceRadius() = 0;
    virtual int IsPlanar() = 0;
    virtual hvpexFaceSurface* SetSurface(const hvpexFaceSurface& surface) = 0;
    virtual int ClosestPointOnSurface(const hvpexVec3& point, hvpexVec3& out) = 0;
};
