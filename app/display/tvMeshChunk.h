#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class tvColorTexMap;

// One vertex of a chunk, laid out as the GL vertex arrays read it (stride 36).
struct tvMeshVertex {
    int32_t key = 0;       // index in its chunk when the chunk was built; colouring keeps it
    float value = 0.0f;    // mean value of the facets sharing the welded vertex
    float texCoord = 0.0f; // into the colour texture; 0 until the first colouring
    float normal[3] = {0.0f, 0.0f, 0.0f};
    float position[3] = {0.0f, 0.0f, 0.0f};
};
static_assert(sizeof(tvMeshVertex) == 36, "the GL arrays read vertices with a stride of 36");
static_assert(offsetof(tvMeshVertex, normal) == 12 && offsetof(tvMeshVertex, position) == 24,
              "the GL arrays read normals at byte 12 and positions at byte 24");

// Facets whose vertex indices fit 16 bits: three indices, a hidden flag and a value per facet.
struct tvMeshChunk {
    std::vector<tvMeshVertex> vertices;
    std::vector<uint16_t> indices;
    std::vector<bool> hidden;
    std::vector<float> values;

    int FacetCount() const { return static_cast<int>(values.size()); }
    size_t Bytes() const;

    // Gives every corner the texture coordinate of its facet's value (vertex mode: of its vertex's
    // value), then keeps one vertex per distinct (key, coordinate) in the order of first use, so
    // facets of different colours share no vertex. tol: the display half-unit tolerance.
    void Remap(const tvColorTexMap& map, bool vertexMode, bool outsideMode, double tol);
};
