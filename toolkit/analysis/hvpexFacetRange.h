#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "hvpexLargeBuffer.h"
#include "hvpexLibFace.h"
#include "hvpexLibFacet.h"
#include "hvpexThreads.h"

// The facets of a list of faces, face by face and in facet order, as one range that the threads split
// evenly however the facets are spread over the faces (an STL body is a single face). The threads take
// chunks as they come free, so that one slowed thread does not hold up the others at the loop's end.
class hvpexFacetRange {
public:
    explicit hvpexFacetRange(std::vector<hvpexLibFace*> faces) : m_faces(std::move(faces)) {
        m_offsets.reserve(m_faces.size() + 1);
        m_offsets.push_back(0);
        for (hvpexLibFace* face : m_faces)
            m_offsets.push_back(m_offsets.back() + face->GetFacetCount());
    }

    long long Size() const { return m_offsets.back(); }

    // fn(facet, face index) once for every facet, on all threads and in no order: fn may write only into its
    // own facet.
    template <class Fn> void ForEach(Fn fn) const {
        const long long chunks = ChunkCount();
#pragma omp parallel for schedule(dynamic, 1) num_threads(hvpexThreadCountFor(Size()))
        for (long long c = 0; c < chunks; ++c)
            Visit(c, fn);
    }

    // ForEach with each facet's position in the range as fn's third argument.
    template <class Fn> void ForEachAt(Fn fn) const {
        const long long chunks = ChunkCount();
#pragma omp parallel for schedule(dynamic, 1) num_threads(hvpexThreadCountFor(Size()))
        for (long long c = 0; c < chunks; ++c) {
            long long at = c * kChunk;
            Visit(c, [&](hvpexLibFacet* f, int face) { fn(f, face, at++); });
        }
    }

    // Which facets of a range an accept held for, chunk by chunk: enough to list them, or the others, later.
    class Marks {
    public:
        // The facets accepted.
        size_t Count() const { return m_start.empty() ? 0 : m_start.back(); }

    private:
        friend class hvpexFacetRange;
        std::vector<uint64_t> m_bits;
        std::vector<size_t> m_start; // the facets accepted before each chunk, and in all
    };

    // accept(facet) for every facet, on all threads and in no order (as ForEach), marked.
    template <class Accept> Marks Mark(Accept accept) const {
        const long long chunks = ChunkCount();
        Marks m;
        m.m_bits.assign(static_cast<size_t>(chunks * kWords), 0);
        m.m_start.assign(static_cast<size_t>(chunks) + 1, 0);
#pragma omp parallel for schedule(dynamic, 1) num_threads(hvpexThreadCountFor(Size()))
        for (long long c = 0; c < chunks; ++c) {
            uint64_t* bits = m.m_bits.data() + c * kWords;
            size_t k = 0, count = 0;
            Visit(c, [&](hvpexLibFacet* f, int) {
                if (accept(f)) {
                    bits[k / 64] |= uint64_t(1) << (k % 64);
                    ++count;
                }
                ++k;
            });
            m.m_start[c + 1] = count;
        }
        for (long long c = 0; c < chunks; ++c)
            m.m_start[c + 1] += m.m_start[c];
        return m;
    }

    // The facets marked accepted, or (accepted false) the others, in range order; the marks are this
    // range's or those of a range over the same faces.
    std::vector<hvpexLibFacet*> List(const Marks& m, bool accepted) const {
        const long long chunks = ChunkCount();
        // Where each chunk's facets go: the others before a chunk are the chunks' full size less the marked.
        auto startOf = [&](long long c) {
            return accepted ? m.m_start[c] : static_cast<size_t>(c * kChunk) - m.m_start[c];
        };
        const size_t total = accepted ? m.Count() : static_cast<size_t>(Size()) - m.Count();
        // The list's pages are faulted in on all threads before its zeroing on one.
        std::vector<hvpexLibFacet*> all;
        all.reserve(total);
        hvpexTouchPages(all.data(), total * sizeof(hvpexLibFacet*));
        all.resize(total);
        const uint64_t want = accepted ? 1 : 0;
#pragma omp parallel for schedule(dynamic, 1) num_threads(hvpexThreadCountFor(Size()))
        for (long long c = 0; c < chunks; ++c) {
            const uint64_t* bits = m.m_bits.data() + c * kWords;
            size_t k = 0, at = startOf(c);
            Visit(c, [&](hvpexLibFacet* f, int) {
                if ((bits[k / 64] >> (k % 64) & 1) == want) all[at++] = f;
                ++k;
            });
        }
        return all;
    }

    // The facets accept(facet) holds for, in range order.
    // The facets are marked chunk by chunk and then copied into a list of exactly their number: lists of
    // their own per chunk, grown as they fill, held the facets twice over and left their room in the
    // threads' heaps.
    template <class Accept> std::vector<hvpexLibFacet*> Collect(Accept accept) const {
        return Collect(accept, [] {});
    }
    // The same, with marked() called once every facet is marked and before the list is made: what only
    // accept reads can go before the list takes its room.
    template <class Accept, class Marked>
    std::vector<hvpexLibFacet*> Collect(Accept accept, Marked marked) const {
        const Marks m = Mark(accept);
        marked();
        return List(m, true);
    }

private:
    static constexpr long long kChunk = 4096;
    static_assert(kChunk % 64 == 0, "a chunk's marks fill whole words");
    static constexpr long long kWords = kChunk / 64;

    long long ChunkCount() const {
        return (Size() + kChunk - 1) / kChunk;
    }

    template <class Fn> void Visit(long long chunk, const Fn& fn) const {
        long long at = chunk * kChunk;
        const long long end = std::min(Size(), at + kChunk);
        // The last face that starts at or before the chunk; empty faces start where the next one does.
        int face =
            static_cast<int>(std::upper_bound(m_offsets.begin(), m_offsets.end(), at) - m_offsets.begin()) -
            1;
        while (at < end) {
            hvpexLibFace* f = m_faces[face];
            const long long stop = std::min(end, m_offsets[face + 1]);
            for (long long k = at - m_offsets[face]; at < stop; ++at, ++k)
                fn(f->GetFacet(static_cast<int>(k)), face);
            ++face;
        }
    }

    std::vector<hvpexLibFace*> m_faces;
    std::vector<long long> m_offsets;
};
