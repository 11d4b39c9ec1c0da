#pragma once

#include "hvpexVec3.h"

class hvpexEdge;

// Boundary item of the 2D thickness: an edge of a loop (not owned) or a concave corner (owned copy).
class hvpexConcavePointOrEdge {
public:
    explicit hvpexConcavePointOrEdge(hvpexEdge* edge) : m_edge(edge), m_isEdge(1) {}
    explicit hvpexConcavePointOrEdge(const hvpexVec3& point) : m_point(new hvpexVec3(point)), m_isEdge(0) {}
    virtual ~hvpexConcavePointOrEdge() { delete m_point; }
    hvpexConcavePointOrEdge(const hvpexConcavePointOrEdge&) = delete;
    hvpexConcavePointOrEdge& operator=(const hvpexConcavePointOrEdge&) = delete;

    hvpexEdge* GetEdge() const { return m_edge; }
    const hvpexVec3* GetPoint() const { return m_point; }
    int IsEdge() const { return m_isEdge; }

private:
    hvpexEdge* m_edge = nullptr;
    hvpexVec3* m_point = nullptr;
    int m_isEdge;
};
