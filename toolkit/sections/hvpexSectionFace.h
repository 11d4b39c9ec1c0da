#pragma once

#include <memory>

#include "hvpexLibFace.h"
#include "hvpexOperationParams.h"
#include "hvpexPlaneFrame.h"

class hvpexLoopList;
class hvmshTriangulation2d;
struct hvpexMeshRecord;
struct hvpexPayloadWriter;
struct hvpexPayloadReader;
class hvpexFacetNumbering;

// Normalised plane coordinates of a section face: points mapped into its frame and divided by the larger
// side of a box in that frame.
class hvpexPlaneCoordMap {
public:
    hvpexPlaneCoordMap(const hvpexVec3& normal, const hvpexVec3& origin) : m_frame(normal, origin) {}

    void SetRectangle(double minU, double minV, double maxU, double maxV);
    // Box of 6 doubles (minimum x, y, z, maximum x, y, z); its two corners mapped into the plane.
    void SetBox(const double* box);
    // Both -1 unless the box has a non-zero width and height.
    void Map(const hvpexVec3& point, double* u, double* v) const;

    double GetWidth() const { return m_width; }
    double GetHeight() const { return m_height; }
    const hvpexPlaneFrame& GetFrame() const { return m_frame; }

private:
    double m_width = 0.0;
    double m_height = 0.0;
    double m_minU = 0.0, m_minV = 0.0, m_maxU = 0.0, m_maxV = 0.0;
    hvpexPlaneFrame m_frame;
};

// Planar region that a section plane cuts out of a body: one outer loop, its holes and, once meshed, facets.
// Owns its loops (and their points) and its coordinate map.
class hvpexSectionFace : public hvpexLibFace {
public:
    hvpexSectionFace(int index, hvpexLibBody* body, const hvpexVec3& normal, int selected);
    ~hvpexSectionFace() override;

    void GetNormal(hvpexVec3& out) override { out = m_normal; }
    const hvpexVec3& Normal() const { return m_normal; }
    // Takes ownership; a previous outer loop is destroyed.
    void SetOuterLoop(hvpexLoop* loop) override;
    // Takes ownership; returns the loop's index.
    int AddInnerLoop(hvpexLoop* loop) override;
    // Meshing without refinement; facet ids continue after every facet of the body (the counter is unused).
    int TriangulatePlain(int* facetCounter, double size) override;
    int GetOuterLoopPoints(double* out) override;
    hvpexLoop* GetOuterLoop() override { return m_outer; }
    // 0 for an index out of range.
    int GetInnerLoopPoints(double* out, int index) override;
    // Null for an index out of range.
    hvpexLoop* GetInnerLoop(int index) override;
    void RelinkVertices() override;
    // -1, -1 before a coordinate map exists.
    void GetPlaneCoords(const hvpexVec3& point, double* u, double* v) override;
    void SetPlaneCoordBox(const double* box) override;
    int GetOuterLoopPointCount() override;
    int GetInnerLoopCount() override;
    // 0 for an index out of range.
    int GetInnerLoopPointCount(int index) override;
    double GetLastSize() override { return m_lastSize; }

    // Meshing with refinement; 0 or the triangulation's code (no facets are added then).
    virtual int Mesh(int* facetCounter, double size);
    virtual int Compute2DThickness(hvpexProgressFn progress, int faceIndex, int circleMethod, double size);
    // 0 without facets.
    virtual int IsMeanEdgeBelow(double factor);

    // Simplifies, resamples, orients and edges every loop once; returns the inner-loop count.
    int PrepareLoops(const hvpexVec3& normal, double size);
    double MeanLongestEdge();
    // Loop points and edge geometry, face vertices and facet centroids.
    void ScaleGeometry(double factor);
    // Positive loop-edge and facet results.
    void ScaleWithResults(double factor);
    // The geometry ScaleGeometry moves, kept before a scale by factor and put back exactly after the way back
    // has scaled it by 1 / factor, as the body keeps its own; only what that way back does not bring back bit
    // for bit is kept. One copy at a time; returning without one does nothing.
    void KeepGeometry(double factor);
    void ReturnKeptGeometry();
    const hvpexPlaneCoordMap* GetPlaneCoordMap() const { return m_coordMap.get(); }

    // Exchange-file records (hvpexSectionFaceFile.cpp): 1 on success, 0 on a write error or an unsound
    // record. bodyFacets numbers the body's facets that the section facets name as opposite.
    int WriteToFile(hvpexPayloadWriter& writer, hvpexFacetNumbering& bodyFacets);
    int ReadFromFile(hvpexPayloadReader& reader, double size);

protected:
    // Loads the loops into the triangulation in the frame; 0, or -1 when the outer loop is missing or too
    // short to bound a region.
    int LoadTriangulation(const hvpexPlaneFrame& frame, hvmshTriangulation2d& tri);
    void AddTriangles(hvmshTriangulation2d& tri, const hvpexPlaneFrame& frame, int* facetCounter, int firstId,
                      const hvpexVec3& normal);

    hvpexLoop* m_outer = nullptr;
    hvpexLoopList* m_inner;
    hvpexVec3 m_normal;
    std::unique_ptr<hvpexPlaneCoordMap> m_coordMap;
    double m_lastSize = -1.0;

private:
    struct KeptGeometry;
    std::unique_ptr<KeptGeometry> m_kept;
};

// Lifts 2D triangles into space: each triangle its own three points, index triples reversed.
void hvpexTrianglesToMesh(hvmshTriangulation2d& tri, const hvpexPlaneFrame& frame, hvpexMeshRecord& out);
