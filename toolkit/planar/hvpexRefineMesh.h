#pragma once

#include <memory>

#include "hvpexChunkedArray.h"
#include "hvpexPointHash.h"
#include "hvpexVec3.h"

struct hvpexRefineVertex;
class hvpexRefineEdge;
class hvpexRefineElement;

// The refiner's mesh: vertices, edges and elements in chunked arrays, so they never move. Owns them all.
// Refinement vertices closer than this on every axis are one vertex; it is also the smallest target length.
constexpr double kRefineMergeTol = 1e-6;

class hvpexRefineMesh {
public:
    hvpexRefineMesh();
    ~hvpexRefineMesh();
    hvpexRefineMesh(const hvpexRefineMesh&) = delete;
    hvpexRefineMesh& operator=(const hvpexRefineMesh&) = delete;

    // The first vertex, in index order, within the merge tolerance on every axis; else a new one.
    hvpexRefineVertex* FindOrAddVertex(const hvpexVec3& p);
    hvpexRefineVertex* AddVertex(const hvpexVec3& p);
    void AddEdge(hvpexRefineEdge* e);
    void AddElement(hvpexRefineElement* t);
    // Frees the vertices' edge lists, which only adding triangles needs.
    void ReleaseVertexEdgeLists();

    int GetVertexCount() const { return m_vertices.GetCount(); }
    int GetEdgeCount() const { return m_edges.GetCount(); }
    int GetElementCount() const { return m_elements.GetCount(); }
    int GetTriangleCount() const { return m_triangleCount; }
    hvpexRefineVertex* GetVertex(int i) const { return static_cast<hvpexRefineVertex*>(m_vertices.GetAt(i)); }
    hvpexRefineEdge* GetEdge(int i) const { return static_cast<hvpexRefineEdge*>(m_edges.GetAt(i)); }
    hvpexRefineElement* GetElement(int i) const {
        return static_cast<hvpexRefineElement*>(m_elements.GetAt(i));
    }
    double GetTolerance() const { return m_tolerance; }
    // Only before the first vertex: the merge index is built with it.
    void SetTolerance(double tolerance);

private:
    hvpexChunkedArray m_vertices;
    hvpexChunkedArray m_edges;
    hvpexChunkedArray m_elements;
    int m_triangleCount = 0;
    int m_quadCount = 0;
    double m_tolerance = kRefineMergeTol;
    std::unique_ptr<hvpexPointHash<hvpexRefineVertex*>> m_merge;
};
