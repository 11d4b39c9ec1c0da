#pragma once

#include "tvFlatHashMap.h"
#include "tvMeshChunk.h"
#include "tvVector3f.h"

#include <cstdint>
#include <memory>
#include <vector>

class tvDisplayMesh;

// Turns facets, face by face, into the chunks of a display mesh: coincident corners share a vertex,
// normals are averaged per face within the crease angle, and every chunk's indices fit 16 bits.
class tvMeshBuilder {
public:
    struct Corner {
        tvVector3f normal; // unit normal of the facet
        tvVector3f position;
    };

    // Vertex indices of a chunk stay below this; a chunk closes when a facet reaches half of it.
    static constexpr int kChunkLimit = 4096;
    // Colouring may give every corner a vertex of its own: the facets of a chunk must keep
    // three indices each within 16 bits.
    static constexpr int kChunkFacetLimit = 65535 / 3;
    static_assert(3 * kChunkFacetLimit <= 65535, "a coloured chunk's indices must fit 16 bits");
    static_assert(kChunkLimit / 2 + 2 < 65536, "a built chunk's indices must fit 16 bits");

    // tolerance: the weld tolerance of the positions handed in, which the bodies have already merged
    // within it; corners are welded by exact position, because comparing within a tolerance does not
    // order positions consistently. creaseDegrees: facets of one face within it share normals.
    tvMeshBuilder(float tolerance, float creaseDegrees);
    ~tvMeshBuilder();
    tvMeshBuilder(const tvMeshBuilder&) = delete;
    tvMeshBuilder& operator=(const tvMeshBuilder&) = delete;

    void Reset();
    // Room for about this many distinct positions (a body's vertex count), so that a large model is
    // welded without regrowing its tables.
    void Reserve(size_t positions);
    // Starts a new face: its facets average their normals apart from every other face's.
    void NextFace();
    void AddFacet(const Corner corners[3], float value, bool hidden);
    // The mesh of every facet added since Reset; the builder keeps no vertices afterwards.
    std::unique_ptr<tvDisplayMesh> Build();

    float GetTolerance() const { return m_tolerance; }
    float GetCreaseCosine() const { return m_creaseCos; }
    // Heap bytes held now (for the benchmarks).
    size_t Bytes() const;

private:
    // A position reached by one or more corners.
    struct Welded {
        double valueSum = 0.0;
        int32_t count = 0;
        uint32_t firstGroup = UINT32_MAX;
    };
    // Corners of a welded vertex whose facet normals lie within the crease of the opening one.
    struct Group {
        tvVector3f opening;
        tvVector3f sum;
        int32_t count = 0;
        int32_t face = -1;
        uint32_t entry = UINT32_MAX; // per-face entry being summed
        uint32_t next = UINT32_MAX;  // next group of the same welded vertex
    };
    // One face's share of a group: its averaged normal and where it was last emitted.
    struct Entry {
        tvVector3f normal;
        int32_t chunk = -1;
        uint32_t index = 0;
        uint32_t welded = 0;
    };
    struct PositionKey {
        uint32_t bits[3];
        bool operator==(const PositionKey&) const = default;
    };
    struct PositionHash {
        uint64_t operator()(const PositionKey& k) const {
            return tvMixBits((static_cast<uint64_t>(k.bits[0]) << 32 | k.bits[1]) ^
                             tvMixBits(k.bits[2] + 0x9e3779b97f4a7c15ULL));
        }
    };

    uint16_t EmitCorner(const Corner& corner, float value);
    void CloseEntry(Group& group);
    void StartChunk();
    void TrimLastChunk();

    float m_tolerance;
    float m_creaseCos;
    int32_t m_face = 0;
    int m_vertexCount = 0;
    std::vector<tvMeshChunk> m_chunks;
    // Per vertex of the chunk under construction, its entry (its normal and value come at Build).
    std::vector<std::vector<uint32_t>> m_chunkEntries;
    tvFlatHashMap<PositionKey, PositionHash> m_index;
    std::vector<Welded> m_welded;
    std::vector<Group> m_groups;
    std::vector<Entry> m_entries;
};
