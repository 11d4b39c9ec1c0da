/*
 * Recolours a chunk by giving its corners texture coordinates and rebuilding its vertex list, so
 * that corners needing different coordinates no longer share a vertex. The facet order, values and
 * hidden flags stay as they are; only the vertices and indices change.
 */
#include "tvMeshChunk.h"

#include "tvColorTexMap.h"
#include "tvFlatHashMap.h"

#include <bit>
#include <cassert>

namespace {

struct KeyHash {
    uint64_t operator()(uint64_t k) const { return tvMixBits(k); }
};

} // namespace

size_t tvMeshChunk::Bytes() const {
    // vector<bool> packs its flags as bits, hence the division by 8.
    return vertices.capacity() * sizeof(tvMeshVertex) + indices.capacity() * sizeof(uint16_t) +
           hidden.capacity() / 8 + values.capacity() * sizeof(float);
}

void tvMeshChunk::Remap(const tvColorTexMap& map, bool vertexMode, bool outsideMode, double tol) {
    auto coordOf = [&](double value) {
        if (outsideMode) return map.OutsideCoord(value, tol);
        return vertexMode ? map.VertexCoord(value, tol) : map.FacetCoord(value, tol);
    };
    // A chunk holds at most a third of 65536 facets, so the new indices fit 16 bits.
    assert(indices.size() <= 65535);
    tvFlatHashMap<uint64_t, KeyHash> seen;
    seen.Reserve(vertices.size());
    std::vector<tvMeshVertex> remapped;
    remapped.reserve(vertices.size());
    const size_t facets = values.size();
    for (size_t f = 0; f < facets; ++f) {
        // Hidden facets take coordinate 0 whatever their value, so the map is not asked about
        // them.
        const bool hide = hidden[f];
        const float facetCoord = hide ? 0.0f : coordOf(values[f]);
        for (size_t c = 3 * f; c < 3 * f + 3; ++c) {
            // Indices are overwritten in place, which works because each corner is read once,
            // before its own write, and the old vertices stay untouched until the swap.
            tvMeshVertex v = vertices[indices[c]];
            v.texCoord = (hide || !vertexMode) ? facetCoord : coordOf(v.value);
            // Vertices with equal keys are copies of one built vertex and differ at most in their
            // coordinate. Key 5 used at 0.25 and 0.75 becomes two vertices; a later colouring that
            // gives both the same coordinate merges them again.
            const uint64_t key = (static_cast<uint64_t>(static_cast<uint32_t>(v.key)) << 32) |
                                 std::bit_cast<uint32_t>(v.texCoord);
            bool inserted = false;
            const uint32_t index = seen.FindOrInsert(key, static_cast<uint32_t>(remapped.size()), inserted);
            if (inserted) remapped.push_back(v);
            indices[c] = static_cast<uint16_t>(index);
        }
    }
    vertices.swap(remapped);
}
