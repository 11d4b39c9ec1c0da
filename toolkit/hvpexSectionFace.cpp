/*
 * Keeps a section face's normal and the size last passed to Mesh, on top of what the base face
 * holds.
 */
#include "hvpexSectionFace.h"

#include "hvpexErrorCode.h"

hvpexSectionFace::hvpexSectionFace(int index, hvpexLibBody* body, const hvpexVec3& normal, int selected)
    : hvpexLibFace(index, body, selected), m_normal(normal) {}

hvpexSectionFace::~hvpexSectionFace() = default;

// Loops, their meshing and 2D measuring are not available yet: report failure rather than success.
int hvpexSectionFace::Mesh(int* facetCounter, double size) {
    (void)facetCounter;
    // Stored before the failure code is returned, so GetLastSize gives the latest size asked for,
    // not one that was meshed; -1 until the first call.
    m_lastSize = size;
    return hvpexNoValidGrid;
}

int hvpexSectionFace::IsMeanEdgeBelow(double factor) {
    (void)factor;
    return 0;
}

void hvpexSectionFace::PrepareLoops(const hvpexVec3& normal, double size) {
    (void)normal, (void)size;
}

void hvpexSectionFace::ScaleGeometry(double factor) {
    (void)factor;
}

void hvpexSectionFace::ScaleSectionResults(double factor) {
    (void)factor;
}
