#pragma once

#include <cstdint>

struct hvpexRefineVertex;
class hvpexRefineElement;
class hvpexRefineMesh;

// Flags of the refiner's edges.
enum : uint32_t {
    hvpexRefineSwapCandidate = 0x4,
    hvpexRefineSplitMark = 0x8,
    hvpexRefineShort = 0x10,
    hvpexRefineFeature = 0x80,
    hvpexRefineBoundary = 0x100,
    hvpexRefineKeptBit = 0x80000000u,
};

class hvpexRefineEdge {
public:
    hvpexRefineEdge(hvpexRefineVertex* begin, hvpexRefineVertex* end) : vertices{begin, end} {}

    double Length() const;
    int HasFlag(uint32_t f) const { return (flags & f) != 0; }
    // 1 when the edge is newly marked for splitting; edges shorter than the target become short.
    int CheckLength(double target);
    // Splits at the midpoint, cutting both triangles in two; new elements are appended to the mesh.
    void Split(hvpexRefineMesh& mesh);
    // Swaps the diagonal of the two triangles when that lowers the largest angle; 1 when swapped.
    int TrySwap();
    hvpexRefineVertex* Other(const hvpexRefineVertex* v) const {
        return vertices[0] == v ? vertices[1] : vertices[0];
    }

    uint32_t flags = 0;
    int index = -1;
    hvpexRefineVertex* vertices[2];
    hvpexRefineElement* triangles[2] = {nullptr, nullptr}; // the second is null at a boundary
};
