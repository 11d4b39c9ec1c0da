#include "hvpexLibBody.h"

#include <algorithm>
#include <atomic>
#include <cassert>
#include <chrono>
#include <vector>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "hvpexCell.h"
#include "hvpexErrorCode.h"
#include "hvpexFaceSurface.h"
#include "hvpexGeometry.h"
#include "hvpexLargeBlocks.h"
#include "hvpexLargeBuffer.h"
#include "hvpexScaleRoundTrip.h"
#include "kdTree.h"
#include "hvpexThreads.h"
#include "hvpexTolerances.h"

double hvpexCellSizeFactor(int operation) {
    switch (operation) {
    case hvpexOp1Ray:
        return 0.45;
    case hvpexOp5Ray:
        return 0.5;
    case hvpexOpSphere:
    case hvpexOpClearance:
    case hvpexOpSection:
        return 1.1;
    default:
        return 1.0;
    }
}

hvpexLibBody::hvpexLibBody(int id, hvpexLibBody* sourceBody)
    : m_id(id), m_source(sourceBody), m_hash(std::make_unique<hvpexKdTreeHash>(kSamePointTol, 10)) {
    hvpexReturnLargeBlocksToSystem();
}

hvpexLibBody::~hvpexLibBody() {
    // The facets unlink themselves from their corners, which costs a search of each corner's list. The
    // body's own vertices go with it, so their lists go first: a corner of many facets costs nothing then.
    for (int i = 0; i < m_vertices.GetCount(); ++i)
        GetVertex(i)->ClearIncidentFacets();
    for (int i = 0; i < m_faces.GetCount(); ++i)
        delete m_faces.At<hvpexLibFace>(i);
    DeleteSectionFaces();
    m_hash.reset();
    ClearGrids();
    m_pickGrid.reset();
    m_box.reset();
    // Vertices go last: the facets unlink themselves from them.
}

void hvpexLibBody::GetBoundingBox(hvpexBox& out) {
    if (m_box) {
        out = *m_box;
        return;
    }
    hvpexBoxUnionOf all;
    auto take = [&](hvpexLibFace* face) {
        if (face->GetFacetCount() == 0) return; // an empty face's zero box would pull in the origin
        hvpexBox b;
        face->GetBoundingBox(b);
        all.Add(b);
    };
    for (int i = 0; i < m_faces.GetCount(); ++i)
        take(m_faces.At<hvpexLibFace>(i));
    for (int i = 0; i < m_sectionFaces.GetCount(); ++i)
        take(GetSectionFaceBase(i));
    out = all.box;
    if (!all.any) return;
    m_box = std::make_unique<hvpexBox>(out);
}

hvpexLibFace* hvpexLibBody::AddFace(int id, int selected) {
    hvpexLibFace* face = new hvpexLibFace(id, this, selected);
    m_faces.Add(face);
    return face;
}

hvpexLibVertex* hvpexLibBody::AddVertex(double x, double y, double z, int tag) {
    if (!m_hash) {
        // Dropped after the topology build; inserting the vertices again in id order gives the same tree.
        m_hash = std::make_unique<hvpexKdTreeHash>(kSamePointTol, 10);
        for (int i = 0; i < m_vertices.GetCount(); ++i)
            m_hash->InsertItem(GetVertex(i));
    }
    return hvpexLibVertex::Merge(*m_hash, m_vertexStore, m_vertices, x, y, z, tag);
}

void hvpexLibBody::DropVertexHash() {
    m_hash.reset();
}

int hvpexLibBody::CastRay(const hvpexVec3& origin, hvpexVec3& direction, hvpexVec3& hit) {
    if (!m_currentGrid) return 0;
    hvpexNormalize(direction);
    double sq = 0.0;
    if (!m_currentGrid->CastRayFarthest(origin, direction, &sq)) return 0;
    hit = origin + direction * std::sqrt(sq);
    return 1;
}

hvpexLibFacet* hvpexLibBody::QueryGrid(const hvpexVec3& point, double* distance) {
    return m_currentGrid ? m_currentGrid->FindNearestFacet(point, distance) : nullptr;
}

namespace {
// The least and greatest of the ids at[0 .. n - 1], n > 0, into least and most.
void IdBounds(const int* at, size_t n, int& least, int& most) {
    size_t k = 1;
    least = most = at[0];
#if defined(__SSE2__)
    // Eight at a time: the pass that finds the lists' stretches reads every corner this way, and it is
    // work that the lists on one thread do not do. SSE2 has no least of 32-bit integers: a compare and a
    // blend.
    if (n >= 8) {
        auto load = [at](size_t i) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + i)); };
        auto blend = [](__m128i take, __m128i a, __m128i b) {
            return _mm_or_si128(_mm_and_si128(take, a), _mm_andnot_si128(take, b));
        };
        __m128i lo0 = load(0), lo1 = load(4), hi0 = lo0, hi1 = lo1;
        for (k = 8; k + 8 <= n; k += 8) {
            const __m128i x0 = load(k), x1 = load(k + 4);
            lo0 = blend(_mm_cmplt_epi32(x0, lo0), x0, lo0);
            lo1 = blend(_mm_cmplt_epi32(x1, lo1), x1, lo1);
            hi0 = blend(_mm_cmpgt_epi32(x0, hi0), x0, hi0);
            hi1 = blend(_mm_cmpgt_epi32(x1, hi1), x1, hi1);
        }
        __m128i lo = blend(_mm_cmplt_epi32(lo0, lo1), lo0, lo1),
                hi = blend(_mm_cmpgt_epi32(hi0, hi1), hi0, hi1);
        alignas(16) int lanes[8];
        _mm_store_si128(reinterpret_cast<__m128i*>(lanes), lo);
        _mm_store_si128(reinterpret_cast<__m128i*>(lanes + 4), hi);
        least = std::min({lanes[0], lanes[1], lanes[2], lanes[3]});
        most = std::max({lanes[4], lanes[5], lanes[6], lanes[7]});
    }
#endif
    for (; k < n; ++k) {
        least = std::min(least, at[k]);
        most = std::max(most, at[k]);
    }
}
} // namespace

template <class FacetAt>
bool hvpexLibBody::FillIncidence(const int* ids, int n, FacetAt facets, bool distinct,
                                 const VertexMaker* make) {
    const int vertexCount = m_vertices.GetCount();
    // The lists are filled per owner of a range of vertices, in facet order, so every list is the serial
    // one; there are more owners than threads, taken as threads come free, so that a slowed thread holds
    // up no other. Counted first, the lists are carved at their final size from one block of the body:
    // no allocation per vertex, and the block is made by the calling thread, not spread over the
    // threads' heaps. Each owner reads only the stretch of corners from the first to the last of its
    // vertices: read in the mesh's order, a vertex's corners lie close together, so the stretches are
    // short. A vertex with corners all over the mesh (a pole's) stretches its owner's far: the owner
    // then passes over the runs of corners that name none of its vertices, which the runs' marks of
    // their owners show.
    const int threads = hvpexThreadCountFor(3LL * n);
    const size_t corners = 3 * static_cast<size_t>(n);
    constexpr size_t kRun = 64;
    constexpr int kMostOwners = 64; // a bit per owner in a run's mark
    const int owners = threads > 1 ? std::min(kMostOwners, 8 * threads) : 1;
    // Owners are taken in lanes (below), one from each lane in turn; the later in its lane, the fewer
    // vertices an owner holds, so that the last owners taken are short and the threads finish together.
    std::vector<int> bound(static_cast<size_t>(owners) + 1);
    {
        const int perLane = (owners + threads - 1) / threads;
        auto weight = [perLane](int o) { return 3LL * perLane - 2LL * (o % perLane); };
        long long total = 0;
        for (int o = 0; o < owners; ++o)
            total += weight(o);
        long long sum = 0;
        for (int o = 0; o <= owners; ++o) {
            bound[o] = static_cast<int>(static_cast<long long>(vertexCount) * sum / total);
            if (o < owners) sum += weight(o);
        }
    }
    // The stretch pass takes blocks of whole runs, so each run's mark is written by one block.
    const size_t runs = (corners + kRun - 1) / kRun;
    const int blocks = owners > 1 ? static_cast<int>(std::clamp<size_t>(runs / 256, 1, 4 * kMostOwners)) : 0;
    // Per block and owner, a stretch and a count of corners; per run, a bit per owner. Each is written
    // whole by the stretch pass, so their pages are first touched there and not by the calling thread.
    std::unique_ptr<size_t[]> stretch(new size_t[2 * static_cast<size_t>(blocks) * owners]);
    std::unique_ptr<int[]> named(new int[static_cast<size_t>(blocks) * owners]);
    std::unique_ptr<uint64_t[]> marks(new uint64_t[owners > 1 ? runs : 0]);
    constexpr size_t kWord = sizeof(uint64_t);
    static_assert(alignof(uint64_t) >= alignof(hvpexLibFacet*), "the room holds the lists' pointers");
    // A list of c facets takes head + c * item words of the room.
    using List = hvpexCompactList<hvpexLibFacet>;
    constexpr size_t head = List::BlockBytes(0) / kWord, item = List::BlockBytes(1) / kWord - head;
    // Whether the triples whose last corner lies in from .. to - 1 name three vertices each: checked where
    // the ids are read anyway, in the stretch pass.
    auto distinctIn = [ids](size_t from, size_t to) {
        bool all = true;
        for (size_t k = from / 3 * 3 + 2; k < to; k += 3)
            all &= ids[k - 2] != ids[k - 1] && ids[k - 1] != ids[k] && ids[k - 2] != ids[k];
        return all;
    };
    if (distinct && owners == 1 && !distinctIn(0, corners)) {
        if (make) make->run(make->context, 0, vertexCount);
        return false;
    }
    // Each owner's lists take the room its vertices and the corners naming them could fill, which they
    // fill exactly when every vertex is a corner: the room is carved before any list is counted, and an
    // owner places its lists as soon as it has counted them.
    m_incidenceWords = corners > 0 ? head * static_cast<size_t>(vertexCount) + item * corners : 0;
    if (m_incidenceWords > 0) {
        m_incidence.reset(new uint64_t[m_incidenceWords]); // first touched by the owners
        hvpexPreferLargePages(m_incidence.get(), m_incidenceWords * kWord);
    }
    std::atomic<bool> repeated{false};
    // fn(k, vertex id) for the corners of owner o's vertices, in corner order.
    auto ownCorners = [&](int o, auto fn) {
        const int* id = ids;
        const int lo = bound[o], hi = bound[o + 1];
        auto scan = [id, lo, hi, &fn](size_t from, size_t to) {
            for (size_t k = from; k < to; ++k)
                if (id[k] >= lo && id[k] < hi) fn(k, id[k]);
        };
        if (owners == 1) return scan(0, corners);
        size_t begin = corners, end = 0;
        for (int b = 0; b < blocks; ++b) {
            begin = std::min(begin, stretch[2 * (static_cast<size_t>(b) * owners + o)]);
            end = std::max(end, stretch[2 * (static_cast<size_t>(b) * owners + o) + 1]);
        }
        const uint64_t me = uint64_t(1) << o;
        for (size_t run = begin / kRun; run * kRun < end; ++run)
            if (marks[run] & me) scan(std::max(begin, run * kRun), std::min(end, (run + 1) * kRun));
    };
#pragma omp parallel num_threads(threads)
    {
        // The stretch pass reads only the ids: each thread goes on to it once its vertices are made, and
        // the owners read the vertices only after its barrier.
        if (make)
            hvpexPageStretchesSharedNowait(*make->stretches, [make](long long begin, long long end) {
                make->run(make->context, begin, end);
            });
#pragma omp for schedule(dynamic, 1)
        for (int b = 0; b < blocks; ++b) {
            size_t* mine = stretch.get() + 2 * static_cast<size_t>(b) * owners;
            int* count = named.get() + static_cast<size_t>(b) * owners;
            for (int o = 0; o < owners; ++o) {
                mine[2 * o] = corners;
                mine[2 * o + 1] = 0;
                count[o] = 0;
            }
            const size_t from = runs * b / blocks * kRun,
                         to = std::min(corners, runs * (b + 1) / blocks * kRun);
            size_t o = 0;
            auto ownerOf = [&](int v) {
                while (v < bound[o])
                    --o;
                while (v >= bound[o + 1])
                    ++o;
            };
            for (size_t run = from / kRun; run * kRun < to; ++run) {
                const size_t first = run * kRun, end = std::min(to, first + kRun);
                // Most runs name vertices of one owner only: their least and greatest ids show it.
                int least = 0, most = 0;
                IdBounds(ids + first, end - first, least, most);
                ownerOf(least);
                if (most < bound[o + 1]) {
                    mine[2 * o] = std::min(mine[2 * o], first);
                    mine[2 * o + 1] = end;
                    count[o] += static_cast<int>(end - first);
                    marks[run] = uint64_t(1) << o;
                    continue;
                }
                uint64_t runOwners = 0;
                for (size_t k = first; k < end; ++k) {
                    ownerOf(ids[k]);
                    mine[2 * o] = std::min(mine[2 * o], k);
                    mine[2 * o + 1] = k + 1;
                    ++count[o];
                    runOwners |= uint64_t(1) << o;
                }
                marks[run] = runOwners;
            }
            if (distinct && !distinctIn(from, to)) repeated.store(true, std::memory_order_relaxed);
        }
        // Past the pass's barrier every thread reads the same answer: all owners work, or none.
        const int working = repeated.load(std::memory_order_relaxed) ? 0 : owners;
        // Where each owner's room starts, from the corners the stretch pass counted: worked out by every
        // thread, which costs less than a pass of its own.
        std::vector<size_t> roomOf(static_cast<size_t>(owners) + 1, 0);
        if (owners == 1) roomOf[1] = corners;
        for (int b = 0; b < blocks; ++b)
            for (int o = 0; o < owners; ++o)
                roomOf[o + 1] += static_cast<size_t>(named[static_cast<size_t>(b) * owners + o]);
        for (int o = 0; o < owners; ++o)
            roomOf[o + 1] =
                roomOf[o] + head * static_cast<size_t>(bound[o + 1] - bound[o]) + item * roomOf[o + 1];
        std::vector<int> counts;              // of the owner's vertices
        std::vector<hvpexLibFacet**> cursors; // where each of its lists takes its next facet
        // The owners in lanes, as threads come free: owners at work at one time lie far apart in the room,
        // so each faults in large pages of its own; threads faulting in one fresh large page at once
        // queue on it or clear it twice over.
        const int lanes = omp_get_num_threads(), turns = static_cast<int>(hvpexLaneTurns(working, lanes));
#pragma omp for schedule(dynamic, 1) nowait
        for (int turn = 0; turn < turns; ++turn) {
            const int o = static_cast<int>(hvpexLanePiece(turn, working, lanes));
            if (o < 0) continue;
            const int lo = bound[o];
            counts.assign(static_cast<size_t>(bound[o + 1] - lo), 0);
            ownCorners(o, [&counts, lo](size_t, int v) { ++counts[v - lo]; });
            // Placed at their final size, the lists are written through the owner's cursors into them: the
            // vertices are not read again.
            uint64_t* room = m_incidence.get() + roomOf[o];
            cursors.resize(counts.size());
            for (int i = lo; i < bound[o + 1]; ++i) {
                const int c = counts[i - lo];
                if (c == 0) continue; // no facet of the body: its list is not the topology's
                cursors[i - lo] = GetVertex(i)->PlaceWholeIncidentFacets(room, c);
                assert(cursors[i - lo]); // a count below the list's largest placed capacity
                room += head + item * static_cast<size_t>(c);
            }
            ownCorners(o, [&](size_t k, int v) { *cursors[v - lo]++ = facets(k / 3); });
        }
    }
    if (!repeated.load()) return true;
    m_incidence.reset();
    m_incidenceWords = 0;
    return false;
}

int hvpexLibBody::PlaceIncidence(const int* ids, int n, hvpexLibFacet* block) {
    if (!CanPlaceIncidence()) return 0;
    auto facets = [block](size_t t) { return block + t; };
    return FillIncidence(ids, n, facets, true) ? 1 : 0;
}

int hvpexLibBody::PlaceIncidenceMaking(const int* ids, int n, hvpexLibFacet* block, const VertexMaker& make) {
    assert(CanPlaceIncidence());
    auto facets = [block](size_t t) { return block + t; };
    return FillIncidence(ids, n, facets, true, &make) ? 1 : 0;
}

void hvpexLibBody::BuildTopology(std::unique_ptr<int[]> cornerIds, bool listsMade) {
    for (int i = 0; i < m_faces.GetCount(); ++i)
        m_faces.At<hvpexLibFace>(i)->ClearAdjacentFaces();
    if (!listsMade) MakeListsAndNeighbours(std::move(cornerIds));
    // Which vertices join three faces is asked on all threads; the faces are linked in vertex order. A body
    // of fewer faces (an STL's one) has no such vertex.
    const int asked = m_faces.GetCount() < 3 ? 0 : m_vertices.GetCount();
    std::vector<uint8_t> joins(static_cast<size_t>(asked));
#pragma omp parallel for schedule(static) num_threads(hvpexThreadCountFor(asked))
    for (int i = 0; i < asked; ++i)
        joins[i] = static_cast<uint8_t>(GetVertex(i)->TouchesThreeFaces());
    for (int i = 0; i < asked; ++i)
        if (joins[i]) GetVertex(i)->LinkAdjacentFaces();
    // A complete body rarely takes more vertices; the hash is a large share of its memory.
    m_hash.reset();
}

void hvpexLibBody::MakeListsAndNeighbours(std::unique_ptr<int[]> cornerIds) {
    const int n = GetFacetCount();
    // The facets in face order: a body of one face (an STL's) reads its face's own list.
    std::unique_ptr<void*[]> collected;
    void* const* slots = m_faces.GetCount() == 1 ? m_faces.At<hvpexLibFace>(0)->FacetSlots() : nullptr;
    if (!slots && n > 0) {
        collected.reset(new void*[static_cast<size_t>(n)]);
        for (int i = 0, at = 0; i < m_faces.GetCount(); ++i) {
            hvpexLibFace* face = m_faces.At<hvpexLibFace>(i);
            const int count = face->GetFacetCount();
#pragma omp parallel for schedule(static) num_threads(hvpexThreadCountFor(count))
            for (int k = 0; k < count; ++k)
                collected[at + k] = face->GetFacet(k);
            at += count;
        }
        slots = collected.get();
    }
    auto facets = [slots](size_t t) { return static_cast<hvpexLibFacet*>(slots[t]); };
    const int vertexCount = m_vertices.GetCount();
    // Corner i of facet t as a body vertex id, -1 for a vertex the body does not list (face-local).
    std::unique_ptr<int[]> ids = std::move(cornerIds);
    int foreign = 0;
    if (!ids) {
        ids.reset(new int[3 * static_cast<size_t>(n)]); // first touched by the threads
#pragma omp parallel for schedule(static) num_threads(hvpexThreadCountFor(n)) reduction(| : foreign)
        for (int t = 0; t < n; ++t)
            for (int c = 0; c < 3; ++c) {
                hvpexLibVertex* v = facets(t)->GetVertex(c);
                int id = v->GetId();
                bool listed = id >= 0 && id < vertexCount && GetVertex(id) == v;
                ids[3 * size_t(t) + c] = listed ? id : -1;
                foreign |= listed ? 0 : 1;
            }
    }
    // Lists still placed in the room of an earlier build move out of it before it goes.
    const std::unique_ptr<uint64_t[]> oldRoom = std::move(m_incidence);
    const uint64_t* oldEnd = oldRoom.get() + m_incidenceWords;
    m_incidenceWords = 0;
    if (foreign) {
        // Vertices the body does not number are shared by pointer only: one thread, in facet order.
        for (int t = 0; t < n; ++t)
            for (int c = 0; c < 3; ++c)
                facets(t)->GetVertex(c)->ClearIncidentFacets();
        std::vector<int> counts(vertexCount, 0);
        for (size_t k = 0; k < 3 * static_cast<size_t>(n); ++k)
            if (ids[k] >= 0) ++counts[ids[k]];
        for (int i = 0; i < vertexCount; ++i)
            if (counts[i] > 0) GetVertex(i)->ReserveIncidentFacets(counts[i]);
        for (int t = 0; t < n; ++t)
            for (int c = 0; c < 3; ++c)
                facets(t)->GetVertex(c)->AddIncidentFacet(facets(t));
    } else {
        FillIncidence(ids.get(), n, facets, false);
    }
    if (oldRoom) {
#pragma omp parallel for schedule(static) num_threads(hvpexThreadCountFor(vertexCount))
        for (int i = 0; i < vertexCount; ++i)
            GetVertex(i)->MoveIncidentFacetsOut(oldRoom.get(), oldEnd);
    }
    // In blocks taken as threads come free: even shares of facets do not take even times (cache misses,
    // a core shared with other work). Where one batch made all the facets (an STL's), the corners of the
    // facets a list names are read from the ids: those of neighbours lie close together, their records
    // do not.
    const hvpexLibFacet* block =
        !foreign && m_faces.GetCount() == 1 ? m_faces.At<hvpexLibFace>(0)->FacetBlock() : nullptr;
#pragma omp parallel for schedule(dynamic, 4096) num_threads(hvpexThreadCountFor(n))
    for (int t = 0; t < n; ++t)
        if (block)
            facets(t)->ComputeNeighboursFromIds(block, ids.get());
        else
            facets(t)->ComputeNeighboursFromCorners();
    hvpexFreeLarge(ids, 3 * static_cast<size_t>(n));
    hvpexFreeLarge(collected, static_cast<size_t>(n));
}

struct hvpexLibBody::KeptGeometry {
    // Only the vertices that the way back would not bring back bit for bit, by index: coordinates read from
    // single precision come back from a scale by ten, most others from many scales.
    std::vector<std::pair<int, hvpexVec3>> vertices;
    int vertexCount = 0;
    // Centroids are made anew from the corners; only those that are not their corners' mean are kept, by
    // their facet's place in face order.
    std::vector<std::pair<size_t, hvpexVec3>> centroids;
    std::vector<std::pair<int, hvpexFaceSurface>> surfaces; // of the faces that have one, by face index
    std::unique_ptr<hvpexBox> box;
    size_t facets = 0;
    int faces = 0;
};

void hvpexLibBody::KeepGeometry(double factor) {
    auto kept = std::make_unique<KeptGeometry>();
    const hvpexScaleRoundTrip trip(factor);
    kept->vertexCount = m_vertices.GetCount();
    for (int i = 0; i < m_vertices.GetCount(); ++i) {
        const hvpexVec3& p = GetVertex(i)->Position();
        if (!trip.ComesBack(p)) kept->vertices.emplace_back(i, p);
    }
    kept->faces = m_faces.GetCount();
    for (int i = 0; i < m_faces.GetCount(); ++i) {
        hvpexLibFace* face = m_faces.At<hvpexLibFace>(i);
        for (int k = 0; k < face->GetFacetCount(); ++k, ++kept->facets) {
            const hvpexLibFacet* f = face->GetFacet(k);
            if (!hvpexScaleRoundTrip::SameBits(f->CornerMean(), f->Centroid()))
                kept->centroids.emplace_back(kept->facets, f->Centroid());
        }
        if (face->GetSurface()) kept->surfaces.emplace_back(i, *face->GetSurface());
    }
    if (m_box) kept->box = std::make_unique<hvpexBox>(*m_box);
    m_kept = std::move(kept);
    KeepSectionGeometry(factor);
}

void hvpexLibBody::ReturnKeptGeometry() {
    // Section faces keep their own copies: a face made meanwhile has none, one deleted took its copy along.
    ReturnSectionGeometry();
    const std::unique_ptr<KeptGeometry> kept = std::move(m_kept);
    // A body that gained or lost vertices or facets meanwhile keeps the geometry it has.
    if (!kept || kept->vertexCount != m_vertices.GetCount() ||
        kept->facets != static_cast<size_t>(GetFacetCount()) || kept->faces != m_faces.GetCount())
        return;
    for (const auto& [i, p] : kept->vertices)
        GetVertex(i)->SetPosition(p);
    size_t at = 0;
    auto own = kept->centroids.begin();
    for (int i = 0; i < m_faces.GetCount(); ++i) {
        hvpexLibFace* face = m_faces.At<hvpexLibFace>(i);
        for (int k = 0; k < face->GetFacetCount(); ++k, ++at) {
            hvpexLibFacet* f = face->GetFacet(k);
            if (own != kept->centroids.end() && own->first == at)
                f->RestoreCentroid((own++)->second);
            else
                f->RestoreCentroid(f->CornerMean());
        }
    }
    for (const auto& [i, surface] : kept->surfaces)
        if (hvpexFaceSurface* now = m_faces.At<hvpexLibFace>(i)->GetSurface()) *now = surface;
    if (m_box && kept->box) *m_box = *kept->box;
}

hvpexVec3 hvpexLibBody::GetVertexCentroid() const {
    hvpexVec3 sum;
    int n = m_vertices.GetCount();
    for (int i = 0; i < n; ++i)
        sum += GetVertex(i)->Position();
    return n > 0 ? sum / n : sum;
}

void hvpexLibBody::MoveVertices(const hvpexVec3& offset) {
    for (int i = 0; i < m_vertices.GetCount(); ++i)
        GetVertex(i)->MoveBy(offset);
}

void hvpexLibBody::AlignCentroidTo(hvpexLibBody* other) {
    if (!other) return;
    MoveVertices(GetVertexCentroid() - other->GetVertexCentroid());
}

void hvpexLibBody::BuildPickGrid() {
    if (m_pickGridBuilt) return;
    if (!m_pickGrid) m_pickGrid.reset(hvpexCreateGrid(this, 0.5 * MeanLongestEdge(), hvpexGrid::Uniform));
    if (!m_pickGrid) return;
    std::vector<hvpexLibFacet*> facets;
    for (int i = 0; i < m_faces.GetCount(); ++i) {
        hvpexLibFace* face = m_faces.At<hvpexLibFace>(i);
        for (int k = 0; k < face->GetFacetCount(); ++k)
            facets.push_back(face->GetFacet(k));
    }
    m_pickGrid->InsertBatch(facets.data(), static_cast<int>(facets.size()));
    m_pickGridBuilt = 1;
}

void hvpexLibBody::CollectNearFacets(const hvpexVec3& point, hvpexPtrArray* out) {
    if (!m_pickGrid || !m_pickGridBuilt) return;
    hvpexPtrArray cells;
    m_pickGrid->CollectCellsAt(point, &cells);
    for (int i = 0; i < cells.GetCount(); ++i) {
        hvpexCell* cell = cells.At<hvpexCell>(i);
        for (int k = 0; k < cell->GetCount(); ++k)
            out->Add(cell->GetAt(k));
    }
}

void hvpexLibBody::ResetResults() {
    for (int i = 0; i < m_faces.GetCount(); ++i) {
        hvpexLibFace* face = m_faces.At<hvpexLibFace>(i);
        for (int k = 0; k < face->GetFacetCount(); ++k)
            face->GetFacet(k)->ResetResult();
    }
}

void hvpexLibBody::DeselectFacets() {
    for (int i = 0; i < m_faces.GetCount(); ++i)
        m_faces.At<hvpexLibFace>(i)->SelectFacets(0);
}

int hvpexLibBody::GetFacetCount() const {
    int n = 0;
    for (int i = 0; i < m_faces.GetCount(); ++i)
        n += m_faces.At<hvpexLibFace>(i)->GetFacetCount();
    return n;
}

double hvpexLibBody::GetArea() const {
    double a = 0.0;
    for (int i = 0; i < m_faces.GetCount(); ++i) {
        hvpexLibFace* face = m_faces.At<hvpexLibFace>(i);
        for (int k = 0; k < face->GetFacetCount(); ++k)
            a += face->GetFacet(k)->GetArea();
    }
    return a;
}

double hvpexLibBody::MeanLongestEdge() const {
    // The edges are measured on all threads and summed in facet order: the one-thread sum, bit for bit.
    // Every slot is written before it is read, so the list starts unset and its pages are first touched
    // (and at the end handed back) on all threads.
    const size_t n = static_cast<size_t>(GetFacetCount());
    if (n == 0) return 0.0;
    std::unique_ptr<double[]> edges(new double[n]);
    size_t at = 0;
    for (int i = 0; i < m_faces.GetCount(); ++i) {
        hvpexLibFace* face = m_faces.At<hvpexLibFace>(i);
        const int m = face->GetFacetCount();
        double* out = edges.get() + at;
#pragma omp parallel for schedule(static) num_threads(hvpexThreadCountFor(m))
        for (int k = 0; k < m; ++k)
            out[k] = face->GetFacet(k)->GetLongestEdge();
        at += static_cast<size_t>(m);
    }
    const double mean = MeanOfEdges(edges.get(), n);
    hvpexFreeLarge(edges, n);
    return mean;
}

double hvpexLibBody::MeanOfEdges(const double* edges, size_t n) {
    if (n == 0) return 0.0;
    double sum = 0.0;
    for (size_t k = 0; k < n; ++k)
        sum += edges[k];
    return sum / static_cast<int>(n);
}

int hvpexLibBody::GridTypeFor(int operation) {
    return (operation == hvpexOp1Ray || operation == hvpexOp5Ray) ? hvpexGrid::Uniform : hvpexGrid::KdTree;
}

int hvpexLibBody::SelectGrid(double cellSize, int type) {
    for (const std::unique_ptr<hvpexGrid>& g : m_grids) {
        if (g->GetType() == type) {
            m_currentGrid = g.get();
            return 1;
        }
    }
    std::unique_ptr<hvpexGrid> made(hvpexCreateGrid(this, cellSize, type));
    m_currentGrid = made.get();
    if (made) m_grids.push_back(std::move(made));
    return 0;
}

namespace {

constexpr int kReturnRoomFacets = 1 << 18;

} // namespace

void hvpexLibBody::FillCurrentGrid(const hvpexProgressContext* progress, std::atomic<int>* cancel,
                                   hvpexTraceHook trace) {
    using clock = std::chrono::steady_clock;
    auto t0 = clock::now();
    int count = 0;
    // Facets go in by batches (the grid may spread the work over threads); progress and cancel are
    // checked after each batch. Batches large enough to keep every thread busy: small ones left the
    // threads waiting between batches, which made a run with a progress callback several times slower.
    const int batch = progress && progress->GetFn() ? 1 << 16 : 1 << 20;
    // The batch's list is filled on all threads: on one, its copy and first touch held the others.
    int most = 0;
    for (int i = 0; i < m_faces.GetCount(); ++i)
        most = std::max(most, std::min(batch, m_faces.At<hvpexLibFace>(i)->GetFacetCount()));
    std::unique_ptr<hvpexLibFacet*[]> facets(new hvpexLibFacet*[static_cast<size_t>(most)]);
    for (int i = 0; i < m_faces.GetCount() && m_currentGrid; ++i) {
        hvpexLibFace* face = m_faces.At<hvpexLibFace>(i);
        if (cancel && cancel->load()) break;
        for (int k = 0; k < face->GetFacetCount() && m_currentGrid; k += batch) {
            int n = std::min(batch, face->GetFacetCount() - k);
            hvpexLibFacet** list = facets.get();
#pragma omp parallel for schedule(static) num_threads(hvpexThreadCountFor(n))
            for (int j = 0; j < n; ++j)
                list[j] = face->GetFacet(k + j);
            m_currentGrid->InsertBatch(list, n);
            count += n;
            if (progress) {
                int flag = 0;
                progress->Report(1, count, &flag);
                if (cancel) cancel->store(flag);
            }
            if (cancel && cancel->load()) RemoveCurrentGrid();
        }
    }
    // Not held through Finalize, where the grid's own memory peaks; nor the room the insertion's
    // per-block lists of cells left free in the threads' heaps. That room is some 8 bytes a facet: below
    // a few hundred thousand facets the walk over the heaps costs more time than the room is worth.
    hvpexFreeLarge(facets, static_cast<size_t>(most));
    if (count >= kReturnRoomFacets) hvpexReturnFreeRoomToSystem();
    auto t1 = clock::now();
    if (m_currentGrid) m_currentGrid->Finalize(trace);
    // Nor the room the cells' tree builds left free there, before the measuring makes its lists.
    if (count >= kReturnRoomFacets) hvpexReturnFreeRoomToSystem();
    auto t2 = clock::now();
    if (trace) {
        double insertTime = std::chrono::duration<double>(t1 - t0).count();
        double finishTime = std::chrono::duration<double>(t2 - t1).count();
        char text[160];
        std::snprintf(text, sizeof text,
                      "\n<T1>%lf</T1> \n<T2>%lf</T2> \n<TotalSetUpTime>%lf</TotalSetUpTime", insertTime,
                      finishTime, insertTime + finishTime);
        trace(text);
    }
}

void hvpexLibBody::BuildGrid(int operation, const hvpexProgressContext& progress, std::atomic<int>* cancel,
                             hvpexTraceHook trace, double increment, double meanEdge) {
    double factor = hvpexCellSizeFactor(operation) + increment;
    double cellSize = factor * (meanEdge >= 0.0 ? meanEdge : MeanLongestEdge());
    int flag = 0;
    progress.Report(0, GetFacetCount(), &flag);
    if (cancel && progress.GetFn()) cancel->store(flag);
    if (trace) {
        char text[64];
        std::snprintf(text, sizeof text, "\n<FACTOR>%lf</FACTOR>", factor);
        trace(text);
    }
    const bool kept = SelectGrid(cellSize, GridTypeFor(operation));
    ExpectFor(operation);
    if (!kept && m_currentGrid) FillCurrentGrid(&progress, cancel, trace);
}

void hvpexLibBody::ExpectFor(int operation) {
    if (!m_currentGrid) return;
    // The clearance test asks whether a sphere is free and never casts a ray.
    m_currentGrid->ExpectRays(operation != hvpexOpClearance);
    m_currentGrid->ExpectSpheres(operation == hvpexOpSphere);
}

int hvpexLibBody::PrepareGrid(int operation, double increment) {
    double cellSize = (hvpexCellSizeFactor(operation) + increment) * MeanLongestEdge();
    if (!SelectGrid(cellSize, GridTypeFor(operation)) && m_currentGrid)
        FillCurrentGrid(nullptr, nullptr, nullptr);
    ExpectFor(operation);
    return m_currentGrid ? 0 : -1;
}

int hvpexLibBody::BuildSectionGrid() {
    if (!SelectGrid(1.1 * MeanLongestEdge(), hvpexGrid::KdTree) && m_currentGrid)
        FillCurrentGrid(nullptr, nullptr, nullptr);
    if (m_currentGrid) m_currentGrid->ExpectRays(1);
    return m_currentGrid ? 0 : -1;
}

void hvpexLibBody::RemoveCurrentGrid() {
    if (!m_currentGrid) return;
    int type = m_currentGrid->GetType();
    for (auto g = m_grids.begin(); g != m_grids.end(); ++g) {
        if ((*g)->GetType() == type) {
            m_grids.erase(g);
            break;
        }
    }
    m_currentGrid = nullptr;
}

void hvpexLibBody::ClearGrids() {
    m_currentGrid = nullptr;
    m_grids.clear();
}

int hvpexLibBody::HasValidGrid() const {
    return m_currentGrid ? m_currentGrid->IsValid() : 0;
}

void hvpexLibBody::Scale(hvpexResultScale results, double factor, int withSectionResults) {
    if (m_box)
        for (double& d : m_box->m)
            d *= factor;
    for (int i = 0; i < m_vertices.GetCount(); ++i)
        GetVertex(i)->ScaleBy(factor);
    // A facet's results go with its centroid in one pass: a measure point at the centroid stays there.
    for (int i = 0; i < m_faces.GetCount(); ++i)
        m_faces.At<hvpexLibFace>(i)->Scale(factor, results);
    ScaleSectionGeometry(factor);
    if (withSectionResults) ScaleSectionResults(factor);
}
