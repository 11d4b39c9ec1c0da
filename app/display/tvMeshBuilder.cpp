/*
 * Welds facet corners into shared vertices and packs them into 16-bit indexed chunks. AddFacet
 * sends its three corners through EmitCorner, which finds the welded position, then a group of
 * similar normals there, then the current face's entry in that group, and emits one vertex per
 * entry and chunk. Welded, Group and Entry records refer to each other by index, because their
 * vectors grow while facets arrive. Normals and mean values are known only after the last facet,
 * so Build fills them in through m_chunkEntries, which runs parallel to the chunks' vertices.
 */
#include "tvMeshBuilder.h"

#include "tvDisplayMesh.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <utility>

namespace {

float Dot(const tvVector3f& a, const tvVector3f& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

// -0 and +0 are one position.
uint32_t Bits(float f) {
    // Adding +0 turns -0 into +0 and leaves every other finite value as it is, so comparing bits
    // is enough to weld the two zeros.
    return std::bit_cast<uint32_t>(f + 0.0f);
}

// Swapping with an empty temporary gives the memory back, whereas clear() would keep the capacity.
template <class T> void Free(std::vector<T>& v) {
    std::vector<T>().swap(v);
}

} // namespace

tvMeshBuilder::tvMeshBuilder(float tolerance, float creaseDegrees)
    : m_tolerance(tolerance), m_creaseCos(std::cos(creaseDegrees * 0.017453292f)) {
    Reset();
}

tvMeshBuilder::~tvMeshBuilder() = default;

// Drops the tables' storage too, so a Reserve made before Reset is lost; call Reserve afterwards.
void tvMeshBuilder::Reset() {
    m_chunks.clear();
    m_chunkEntries.clear();
    m_index.Release();
    Free(m_welded);
    Free(m_groups);
    Free(m_entries);
    m_face = 0;
    StartChunk();
}

void tvMeshBuilder::Reserve(size_t positions) {
    m_index.Reserve(positions);
    m_welded.reserve(positions);
    m_groups.reserve(positions);
    // Corners on face borders have one entry per face.
    m_entries.reserve(positions + positions / 4);
}

// A finished chunk keeps no spare capacity: the mesh lives as long as the model.
void tvMeshBuilder::TrimLastChunk() {
    if (m_chunks.empty()) return;
    tvMeshChunk& done = m_chunks.back();
    done.vertices.shrink_to_fit();
    done.indices.shrink_to_fit();
    done.hidden.shrink_to_fit();
    done.values.shrink_to_fit();
    m_chunkEntries.back().shrink_to_fit();
}

// Vertex numbering restarts at 0 here. An entry still names the old chunk, which is how EmitCorner
// knows that it needs a fresh vertex in this one.
void tvMeshBuilder::StartChunk() {
    TrimLastChunk();
    m_chunks.emplace_back();
    m_chunkEntries.emplace_back();
    m_chunks.back().vertices.reserve(kChunkLimit / 2 + 2);
    m_chunkEntries.back().reserve(kChunkLimit / 2 + 2);
    m_vertexCount = 0;
}

void tvMeshBuilder::NextFace() {
    ++m_face;
}

// Writes the group's unit mean normal into its open entry. A sum that cancels to zero stays a zero
// normal instead of being divided by its length. Does nothing for a group without an entry.
void tvMeshBuilder::CloseEntry(Group& group) {
    if (group.entry == UINT32_MAX || group.count == 0) return;
    tvVector3f n = group.sum / static_cast<float>(group.count);
    const float length = std::sqrt(Dot(n, n));
    if (length > 0.0f) n /= length;
    m_entries[group.entry].normal = n;
}

uint16_t tvMeshBuilder::EmitCorner(const Corner& corner, float value) {
    const PositionKey key{{Bits(corner.position.x), Bits(corner.position.y), Bits(corner.position.z)}};
    bool inserted = false;
    // The value offered is the index the next Welded will get, so a new key must be followed by
    // the emplace_back at once.
    const uint32_t w = m_index.FindOrInsert(key, static_cast<uint32_t>(m_welded.size()), inserted);
    if (inserted) m_welded.emplace_back();
    Welded& welded = m_welded[w];
    // The value is summed per position, across faces and creases, so every vertex at this position
    // ends with the same mean.
    welded.valueSum += value;
    ++welded.count;

    // The first group whose opening normal lies within the crease, else a new one at the end.
    uint32_t* link = &welded.firstGroup;
    // The test is against the group's opening normal, not its running mean, so the result depends
    // on facet order. With a 30 degree crease (cosine 0.866) an opening normal at 0 degrees takes
    // in corners at +25 and -25, although these lie 50 degrees apart.
    while (*link != UINT32_MAX && Dot(m_groups[*link].opening, corner.normal) < m_creaseCos)
        link = &m_groups[*link].next;
    uint32_t g = *link;
    if (g == UINT32_MAX) {
        g = static_cast<uint32_t>(m_groups.size());
        *link = g; // before the push: `link` may point into m_groups
        Group opened;
        opened.opening = corner.normal;
        opened.sum.Set(0.0f, 0.0f, 0.0f);
        m_groups.push_back(opened);
    }

    // A group outlives a face, but its sum belongs to one face at a time. On the first corner from
    // a new face the old average is stored and a new entry opened, so two coplanar faces meeting
    // here share a group yet get separate vertices. A new group has face -1 and always passes
    // through here.
    if (m_groups[g].face != m_face) {
        CloseEntry(m_groups[g]);
        m_groups[g].entry = static_cast<uint32_t>(m_entries.size());
        m_groups[g].face = m_face;
        m_groups[g].sum.Set(0.0f, 0.0f, 0.0f);
        m_groups[g].count = 0;
        Entry entry;
        entry.welded = w;
        m_entries.push_back(entry);
    }
    // References into m_groups and m_entries are taken only after the pushes above, which may move
    // the elements.
    Group& group = m_groups[g];
    group.sum += corner.normal;
    ++group.count;

    Entry& entry = m_entries[group.entry];
    const int32_t chunk = static_cast<int32_t>(m_chunks.size()) - 1;
    // An entry used again in a later chunk gets another vertex there, with the same normal at
    // Build. Remembering only the last chunk is enough, because closed chunks are never added to.
    if (entry.chunk != chunk) {
        entry.chunk = chunk;
        entry.index = static_cast<uint32_t>(m_vertexCount++);
        tvMeshVertex v;
        v.key = static_cast<int32_t>(entry.index);
        v.position[0] = corner.position.x;
        v.position[1] = corner.position.y;
        v.position[2] = corner.position.z;
        m_chunks.back().vertices.push_back(v);
        m_chunkEntries.back().push_back(group.entry);
    }
    return static_cast<uint16_t>(entry.index);
}

void tvMeshBuilder::AddFacet(const Corner corners[3], float value, bool hidden) {
    if (m_chunks.empty()) StartChunk();
    uint16_t index[3];
    for (int c = 0; c < 3; ++c)
        index[c] = EmitCorner(corners[c], value);
    // Fetched after the corners are emitted. A chunk closes only after a whole facet, so all three
    // indices refer to this one.
    tvMeshChunk& chunk = m_chunks.back();
    chunk.values.push_back(value);
    chunk.indices.insert(chunk.indices.end(), index, index + 3);
    chunk.hidden.push_back(hidden);
    // New vertices take the highest index, so the facet that first uses index 2048 closes the
    // chunk; with two more new corners the largest index is 2050. The facet limit of 21845 matters
    // where many facets share few vertices.
    const int largest = std::max({index[0], index[1], index[2]});
    if (largest >= kChunkLimit / 2 || chunk.FacetCount() >= kChunkFacetLimit) StartChunk();
}

std::unique_ptr<tvDisplayMesh> tvMeshBuilder::Build() {
    TrimLastChunk();
    // Groups touched by the last face to reach them still hold an unstored sum, so they are closed
    // before any entry is read.
    for (Group& group : m_groups)
        CloseEntry(group);
    for (size_t c = 0; c < m_chunks.size(); ++c) {
        std::vector<tvMeshVertex>& vertices = m_chunks[c].vertices;
        const std::vector<uint32_t>& entries = m_chunkEntries[c];
        for (size_t i = 0; i < vertices.size(); ++i) {
            const Entry& entry = m_entries[entries[i]];
            const Welded& welded = m_welded[entry.welded];
            tvMeshVertex& v = vertices[i];
            v.value = static_cast<float>(welded.valueSum / welded.count);
            v.normal[0] = entry.normal.x;
            v.normal[1] = entry.normal.y;
            v.normal[2] = entry.normal.z;
        }
    }
    auto mesh = std::make_unique<tvDisplayMesh>(std::move(m_chunks));
    m_chunks.clear();
    Free(m_chunkEntries);
    m_index.Release();
    Free(m_welded);
    Free(m_groups);
    Free(m_entries);
    return mesh;
}

size_t tvMeshBuilder::Bytes() const {
    size_t bytes = m_index.Bytes() + m_welded.capacity() * sizeof(Welded) +
                   m_groups.capacity() * sizeof(Group) + m_entries.capacity() * sizeof(Entry) +
                   m_chunks.capacity() * sizeof(tvMeshChunk) +
                   m_chunkEntries.capacity() * sizeof(std::vector<uint32_t>);
    for (size_t c = 0; c < m_chunks.size(); ++c)
        bytes += m_chunks[c].Bytes() + m_chunkEntries[c].capacity() * sizeof(uint32_t);
    return bytes;
}
