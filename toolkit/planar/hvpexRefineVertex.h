#pragma once

#include <cstdint>
#include <memory>

#include "hvpexChunkedArray.h"
#include "hvpexVec3.h"

// A vertex of the refiner's mesh; its edge list exists only while triangles are added.
struct hvpexRefineVertex {
    uint32_t flags = 0;
    int index = -1; // position in the mesh's vertex array (a field of its own: no limit from bit packing)
    hvpexVec3 position;
    std::unique_ptr<hvpexChunkedArray> edges;

    explicit hvpexRefineVertex(const hvpexVec3& p) : position(p) {}
    hvpexChunkedArray& EdgeList() {
        if (!edges) {
            edges = std::make_unique<hvpexChunkedArray>();
            edges->Init(16, 16);
        }
        return *edges;
    }
};
