#pragma once

#include "hvpexOperationParams.h"
#include "hvpexVec3.h"
#include "hvpexTolerances.h"

class hvpexCell;
class hvpexLibBody;
class hvpexLibFacet;
class hvpexLoopList;
class hvpexPtrArray;

// Sphere tests: a facet nearer the centre than the radius, in squared distance, by more than this blocks it.
constexpr double kSphereContactTol = 1e-5;
// Shortcuts of the facet-box overlap test: boxes farther apart than this are apart for it, and a corner
// farther than kInsideTol inside the box lies in it, whatever the test's rounding.
constexpr double kApartTol = 2e-8;
constexpr double kInsideTol = 1e-9;
// The inscribed-sphere bisection stops once the radius moves by less than half the minimum less this.
constexpr double kSphereRadiusTol = 1e-5;

// Common interface of the spatial indexes over a body's facets.
// Queries keep their working state in locals and may run on many threads at once after Finalize.
class hvpexGrid {
public:
    enum Type { Uniform = 0, TwoLevel = 1, KdTree = 2, Multi = 3 };

    virtual ~hvpexGrid() = default;
    virtual int GetType() = 0;
    virtual void Finalize(hvpexTraceHook trace) = 0;
    virtual int IsValid() { return 1; }
    virtual void Insert(hvpexLibFacet* facet) = 0;
    // Inserts the facets in order; the result is that of Insert called on each in turn.
    virtual void InsertBatch(hvpexLibFacet* const* facets, int count) {
        for (int i = 0; i < count; ++i)
            Insert(facets[i]);
    }
    // Nearest facet hit (other than exclude) and its squared distance, or null.
    virtual hvpexLibFacet* CastRay(const hvpexVec3& origin, const hvpexVec3& direction,
                                   const hvpexOperationParams* params, double* squaredDistance,
                                   hvpexLibFacet* exclude) = 0;
    virtual hvpexLibFacet* CastRayFarthest(const hvpexVec3& origin, const hvpexVec3& direction,
                                           double* squaredDistance) {
        (void)origin, (void)direction, (void)squaredDistance;
        return nullptr;
    }
    // 1 free, 0 blocked.
    virtual int IsSphereFree(hvpexLibFacet* facet, const hvpexVec3& point, const hvpexVec3& centre,
                             double radius) = 0;
    virtual int FindNearest(const hvpexVec3& point, double* distance, hvpexLibFacet** out, double margin) {
        (void)point, (void)distance, (void)out, (void)margin;
        return 0;
    }
    // Radius of the largest free sphere on the facet between p and q (q may be moved).
    virtual double FindInscribedSphere(const hvpexOperationParams* params, hvpexLibFacet* facet, hvpexVec3* p,
                                       hvpexVec3* q);
    virtual double GetCellSize() { return 0.0; }
    // Whether the coming run casts rays: a grid may then build its ray index at once, on all threads, or put
    // it off until a ray comes.
    virtual void ExpectRays(int rays) { (void)rays; }
    // Whether the coming run searches inscribed spheres: a grid may then build what speeds the search at
    // once, on all threads, or leave it out.
    virtual void ExpectSpheres(int spheres) { (void)spheres; }
    virtual int CutByPlane(const hvpexVec3& point, const hvpexVec3& normal, hvpexLoopList* result) {
        (void)point, (void)normal, (void)result;
        return -1;
    }
    virtual hvpexLibFacet* FindNearestFacet(const hvpexVec3& point, double* distance) {
        (void)point, (void)distance;
        return nullptr;
    }
    virtual void CollectCellsAt(const hvpexVec3& point, hvpexPtrArray* out) { (void)point, (void)out; }

    // 1 when a facet of the cell whose normal differs from f's comes nearer than the radius to the centre
    // (squared distance below r^2 + kSphereContactTol).
    static int SphereTouchesCellFacets(hvpexCell* cell, hvpexLibFacet* f, const hvpexVec3& centre,
                                       double radius);

protected:
    // The cell grids' sphere test: surface samples on latitude rings h apart, every cell they meet examined
    // once. Keeps its visited cells in locals, so threads may share the grid.
    int SphereFreeBySamples(hvpexLibFacet* f, const hvpexVec3& centre, double radius, double h);
};

// 0 uniform, 1 two-level, 2 kd-tree, 3 multi; null for any other type (or when the kind is unavailable).
// Defined beside the grids themselves (grids/hvpexGridFactory.cpp).
hvpexGrid* hvpexCreateGrid(hvpexLibBody* body, double cellSize, int type);
void hvpexDeleteGrid(hvpexGrid*& grid);
