/*
 * Stores and owns the vertices, edges and elements of the refinement mesh, and merges coinciding
 * vertices on request. Each Add method appends an object and records its array position in index.
 * A point hash, built on first need and dropped when stale or no longer wanted, speeds up the
 * merging.
 */
#include "hvpexRefineMesh.h"

#include <cassert>
#include <cmath>

#include "hvpexRefineEdge.h"
#include "hvpexRefineElement.h"
#include "hvpexRefineVertex.h"

hvpexRefineMesh::hvpexRefineMesh() {
    m_vertices.Init(1024, 1024);
    m_edges.Init(1024, 1024);
    m_elements.Init(1024, 1024);
}

hvpexRefineMesh::~hvpexRefineMesh() {
    // The objects' pointers to one another do not own, so each is deleted once, through its array.
    for (int i = 0; i < GetElementCount(); ++i)
        delete GetElement(i);
    for (int i = 0; i < GetEdgeCount(); ++i)
        delete GetEdge(i);
    for (int i = 0; i < GetVertexCount(); ++i)
        delete GetVertex(i);
}

void hvpexRefineMesh::SetTolerance(double tolerance) {
    assert(m_vertices.GetCount() == 0);
    m_tolerance = tolerance;
    // The cell size of the hash derives from the tolerance, so the next lookup must build a new
    // one.
    m_merge.reset();
}

hvpexRefineVertex* hvpexRefineMesh::FindOrAddVertex(const hvpexVec3& p) {
    // The hash stands in for the walk over all vertices; the lowest index among the matches keeps its answer.
    if (!m_merge) {
        // A zero tolerance still needs a positive cell size, hence the fallback.
        m_merge = std::make_unique<hvpexPointHash<hvpexRefineVertex*>>(m_tolerance > 0.0 ? 4.0 * m_tolerance
                                                                                         : 1e-9);
        for (int i = 0; i < GetVertexCount(); ++i)
            m_merge->Insert(GetVertex(i)->position.x, GetVertex(i)->position.y, GetVertex(i)->position.z,
                            GetVertex(i));
    }
    hvpexRefineVertex* best = nullptr;
    double tol = m_tolerance;
    m_merge->Visit(p.x, p.y, p.z, tol, [&](hvpexRefineVertex* v) {
        const hvpexVec3& q = v->position;
        // Compares each axis separately, and the index test makes the result independent of the
        // order in which the hash presents the vertices.
        if (std::fabs(q.x - p.x) <= tol && std::fabs(q.y - p.y) <= tol && std::fabs(q.z - p.z) <= tol &&
            (!best || v->index < best->index))
            best = v;
        return false;
    });
    if (best) return best;
    hvpexRefineVertex* v = AddVertex(p);
    m_merge->Insert(p.x, p.y, p.z, v);
    return v;
}

// Does not enter the vertex into m_merge; a hash built later includes it, because building walks
// all vertices.
hvpexRefineVertex* hvpexRefineMesh::AddVertex(const hvpexVec3& p) {
    auto* v = new hvpexRefineVertex(p);
    v->index = m_vertices.Append(v);
    return v;
}

void hvpexRefineMesh::AddEdge(hvpexRefineEdge* e) {
    e->index = m_edges.Append(e);
}

void hvpexRefineMesh::AddElement(hvpexRefineElement* t) {
    t->index = m_elements.Append(t);
    // Reads the element's flags, so its kind must be set before it is added.
    if (t->CornerCount() == 3)
        ++m_triangleCount;
    else
        ++m_quadCount;
}

void hvpexRefineMesh::ReleaseVertexEdgeLists() {
    for (int i = 0; i < GetVertexCount(); ++i)
        GetVertex(i)->edges.reset();
    m_merge.reset();
}
