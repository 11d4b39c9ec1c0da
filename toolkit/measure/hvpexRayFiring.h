#pragma once

#include "hvpexOperation.h"
#include "hvpexVec3.h"

#include "hvpexPtrArray.h"

// The directions GetDirections hands out: new vectors, freed with the list.
class hvpexDirectionList : public hvpexPtrArray {
public:
    hvpexDirectionList() = default;
    ~hvpexDirectionList() {
        for (int i = 0; i < GetCount(); ++i)
            delete At<hvpexVec3>(i);
    }
};

// Ray-firing machinery shared by the measuring operations: rays from the facet's measuring point along a
// list of directions; the nearest acceptable hit gives the thickness and the opposite facet.
class hvpexRayFiring : public hvpexOperation {
public:
    // The ray run: thickness (0 below the minimum), opposite facet, ray record; -2 when nothing is hit.
    int Run(const hvpexOperationParams* params, hvpexGrid* grid, hvpexLibFacet* facet) override;
    virtual void GetOrigin(hvpexLibFacet* facet, hvpexVec3* out);
    // Drops the facet's display record; 0.
    virtual int ResetDisplay(const hvpexOperationParams* params, hvpexGrid* grid, hvpexLibFacet* facet);
    // The most directions a ray run fires.
    static constexpr int kMaxDirections = 5;
    // New vectors, freed by the caller (an hvpexDirectionList frees them itself): those of FillDirections.
    virtual void GetDirections(hvpexLibFacet* facet, hvpexPtrArray* out);
    // The directions in firing order into out (room for kMaxDirections), their count; here the unit normal.
    virtual int FillDirections(hvpexLibFacet* facet, hvpexVec3* out);
    // A hit of a later direction counts only when the two normals are opposed within the acceptance angle.
    virtual int AcceptHit(hvpexLibFacet* facet, hvpexLibFacet* hit, const hvpexOperationParams* params);

    static void WriteRayRecord(hvpexLibFacet* facet, const hvpexVec3& origin, const hvpexVec3& direction,
                               double thickness, hvpexLibFacet* hit, int index, const hvpexVec3* directions,
                               int count);
    // Sphere of the given radius on the facet's centroid, centre along the normal.
    static void WriteSphereRecord(hvpexLibFacet* facet, double radius);

protected:
    hvpexRayFiring() = default;
};
