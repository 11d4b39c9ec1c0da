#pragma once

#include <cstdint>
#include <memory>
#include <unordered_set>
#include <vector>

#include "hvmshPoint2d.h"
#include "hvmshTriangle2d.h"
#include "hvpexPointHash.h"
#include "hvpexTolerances.h"

// Constrained triangulation of a planar region given by an outer boundary and holes: boundaries are cleaned
// and subdivided to an even spacing, their points inserted (keeping the mesh Delaunay) into an enclosing
// triangulation, every boundary edge enforced, and the triangles outside the region removed. Refine then adds
// interior points layer by layer. Owns every point and triangle.
class hvmshTriangulation2d {
public:
    hvmshTriangulation2d();
    virtual ~hvmshTriangulation2d();
    hvmshTriangulation2d(const hvmshTriangulation2d&) = delete;
    hvmshTriangulation2d& operator=(const hvmshTriangulation2d&) = delete;

    // xy holds count (x, y) pairs in loop order; the loop closes by itself. Points that repeat a point
    // already given are dropped. The outer boundary ends counter-clockwise, holes clockwise.
    void SetOuterBoundary(const double* xy, int count);
    void SetHoleCount(int n);
    void SetHole(const double* xy, int count, int i);

    // Cleans and subdivides the boundaries: spacing f times the longest boundary segment, at least h0.
    // 0, or 3001 when the spacing is not a positive length or would make an unreasonable number of points.
    virtual int Prepare(double f, double h0);
    // 0 success; 3001 failure (the mesh is then emptied); -1 when the outer boundary has fewer than three
    // points. A three-point outer boundary without holes is meshed as its one triangle. The flag is unused.
    int Triangulate(double f, double h0, int flag);
    // Adds interior points layer by layer from the boundaries inward, then one quality pass.
    void Refine();
    void Clear();

    // Live triangles in list order.
    const std::vector<hvmshTriangle2d*>& GetTriangles();
    int GetTriangleCount() const { return m_triangleCount; }
    int GetPointCount() const { return m_pointCount; }
    const std::vector<hvmshPoint2d*>& GetOuterBoundary() const { return m_outer; }
    int GetHoleCount() const { return static_cast<int>(m_holes.size()); }
    const std::vector<hvmshPoint2d*>& GetHole(int i) const { return m_holes[i]; }
    // Bounding box of every boundary point given: xmin, ymin, xmax, ymax.
    void GetBoundingBox(double out[4]) const;
    double GetSpacing() const { return m_spacing; }

    // Crossing-number test of the boundary-list polygon along the ray towards the far corner.
    int IsInsidePolygon(const std::vector<hvmshPoint2d*>& polygon, double x, double y) const;
    int IsInsideRegion(double x, double y) const;

private:
    class RayIndex;
    enum InsertResult { Inserted, NotFound, Refused };
    typedef std::vector<hvmshPoint2d*> PointList;

    void SetBoundary(const double* xy, int count, PointList& list);
    hvmshPoint2d* NewPoint(double x, double y);
    hvmshPoint2d* FindSame(double x, double y) const;
    void AddToMesh(hvmshPoint2d* p);
    void DeletePoint(hvmshPoint2d* p);
    hvmshTriangle2d* NewTriangle(hvmshPoint2d* a, hvmshPoint2d* b, hvmshPoint2d* c);
    // Unlinks it from its neighbours; with dropCorners, corners left without triangles leave the mesh.
    void DeleteTriangle(hvmshTriangle2d* t, bool dropCorners);
    void CompactTriangles();
    void EmptyMesh();
    void EmptyTriangles();
    int InsideOuter(double x, double y) const;
    int InsideHole(int h, double x, double y) const;
    void BoundariesChanged();

    static void Orient(PointList& list, bool counterClockwise);
    void CleanBoundary(PointList& list);
    int SubdivideBoundary(PointList& list, double h);

    void LinkLocal(hvmshTriangle2d* const* news, int newCount, hvmshTriangle2d* const* outers,
                   int outerCount);
    static void LinkPair(hvmshTriangle2d* t, hvmshTriangle2d* u);
    int Barycentric(const hvmshTriangle2d* t, double x, double y, double& u, double& v, double& w) const;
    hvmshTriangle2d* Locate(double x, double y, hvmshTriangle2d* hint);
    InsertResult InsertPoint(hvmshPoint2d* p, bool keepBoundaryEdges, hvmshTriangle2d* hint);
    bool EdgeSplitKeepsOrientation(const hvmshTriangle2d* t, int k, const hvmshPoint2d* p) const;
    bool SplitTriangle(hvmshTriangle2d* t, hvmshPoint2d* p);
    bool SplitEdge(hvmshTriangle2d* t, int k, hvmshPoint2d* p, bool keepBoundaryEdges);
    // Only a convex quadrilateral whose two new triangles exceed minArea is flipped.
    bool Flip(hvmshTriangle2d* t, int i, double minArea = kZeroTol);
    bool QualityFlip(hvmshTriangle2d* t, int i);
    static bool HasEdge(const hvmshPoint2d* a, const hvmshPoint2d* b);
    static uint64_t EdgeKey(const hvmshPoint2d* a, const hvmshPoint2d* b);
    void Constrain(const hvmshPoint2d* a, const hvmshPoint2d* b);
    void Legalize(hvmshPoint2d* p);
    bool EnforceByFlips(hvmshPoint2d* a, hvmshPoint2d* b);
    // Points met on the way that could not be merged away stay, in order, in kept.
    bool EnforceByInsertion(hvmshPoint2d* a, hvmshPoint2d* b, PointList& kept);
    bool MergeInto(hvmshPoint2d* m, hvmshPoint2d* a);
    void FlipAround(hvmshPoint2d* aux);

    int BuildMesh();
    int InsertAll();
    int EnforceBoundary(PointList& list, bool byFlips);
    void RemoveOutside();
    bool RefineLayer();
    int QualityPasses(bool regionOnly, int maxPasses);

    std::vector<hvmshPoint2d*> m_points; // slots; null where a point was deleted
    int m_pointCount = 0;
    std::vector<hvmshTriangle2d*> m_triangles; // slots in list order; null where deleted
    int m_triangleCount = 0;
    std::vector<hvmshTriangle2d*> m_liveTriangles;
    bool m_liveValid = false;
    hvpexPointHash<hvmshPoint2d*> m_hash;
    hvmshTriangle2d* m_last = nullptr; // the most recently made triangle, where a walk starts
    unsigned m_walkSeed = 12345u;

    double m_box[4] = {1e9, 1e9, -1e9, -1e9};
    PointList m_outer;
    PointList m_outerFront;
    std::vector<PointList> m_holes;
    std::vector<PointList> m_holeFronts;
    double m_spacing = 0.0;

    std::unordered_set<uint64_t> m_constrained; // boundary edges while the boundaries go in
    mutable std::unique_ptr<RayIndex> m_outerIndex;
    mutable std::vector<std::unique_ptr<RayIndex>> m_holeIndex;
};
