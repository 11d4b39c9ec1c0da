#include "hvpexRayTriangles.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

#include <omp.h>

#include "hvpexGeometry.h"
#include "hvpexLargeBuffer.h"
#include "hvpexLibFacet.h"
#include "hvpexLibVertex.h"
#include "hvpexParallelSort.h"
#include "hvpexThreads.h"
#include "hvpexTolerances.h"

void hvpexRayTriangles::Summary::Add(const hvpexLibFacet* facet) {
    const hvpexVec3& c = facet->Centroid();
    for (int a = 0; a < 3; ++a) {
        lo[a] = std::min(lo[a], c[a]);
        hi[a] = std::max(hi[a], c[a]);
    }
    for (int k = 0; k < 3; ++k) {
        const int id = facet->GetVertex(k)->Id();
        negative = negative || id < 0;
        maxId = std::max(maxId, id);
    }
}

void hvpexRayTriangles::Summary::Join(const Summary& other) {
    // No bound is NaN: std::min and std::max keep the bound they have against a NaN centroid.
    for (int a = 0; a < 3; ++a) {
        lo[a] = std::min(lo[a], other.lo[a]);
        hi[a] = std::max(hi[a], other.hi[a]);
    }
    maxId = std::max(maxId, other.maxId);
    negative = negative || other.negative;
}

int hvpexRayTriangles::Add(hvpexLibFacet* facet) {
    m_facets.push_back(facet);
    m_summary.Add(facet);
    m_built = 0;
    return static_cast<int>(m_facets.size()) - 1;
}

int hvpexRayTriangles::GrowSlots(int n) {
    const size_t first = m_facets.size(), size = first + static_cast<size_t>(n);
    // A later batch moves the slots so far into room twice as large, as the vector would.
    hvpexGrowLargeList(m_facets, size, 2 * m_facets.capacity(),
                       hvpexThreadCountFor(static_cast<long long>(first)));
    m_built = 0;
    return static_cast<int>(first);
}

int hvpexRayTriangles::AddSlots(int n) {
    m_summaryKnown = false;
    return GrowSlots(n);
}

int hvpexRayTriangles::AddSlots(int n, const Summary& facets) {
    m_summary.Join(facets);
    return GrowSlots(n);
}

void hvpexRayTriangles::Clear() {
    m_facets.clear();
    m_records.clear();
    m_corners.clear();
    m_recordOf.clear();
    m_summary = Summary{};
    m_summaryKnown = true;
    m_built = 0;
}

namespace {

// How many records ahead of the one being made its facet is fetched.
constexpr long long kFetchAhead = 16;

// 21 bits of v spread to every third bit.
uint64_t Spread(uint64_t v) {
    v &= 0x1fffff;
    v = (v | v << 32) & 0x1f00000000ffffULL;
    v = (v | v << 16) & 0x1f0000ff0000ffULL;
    v = (v | v << 8) & 0x100f00f00f00f00fULL;
    v = (v | v << 4) & 0x10c30c30c30c30c3ULL;
    v = (v | v << 2) & 0x1249249249249249ULL;
    return v;
}

// A facet's centroid code and insertion index, in the order of the pair of the two; a plain struct, so that
// its list is first written in the parallel loop that fills it.
struct MortonKey {
    uint64_t first;
    int32_t second;
    bool operator<(const MortonKey& o) const {
        return first < o.first || (first == o.first && second < o.second);
    }
};

// Vertex -> corner number, open addressing on the vertex's address; doubles its room at half full.
class CornerTable {
public:
    explicit CornerTable(size_t expected) { Resize(std::bit_ceil(std::max<size_t>(16, expected))); }
    // The number stored for v, or fresh (stored now) when v is new.
    int32_t& Find(const hvpexLibVertex* v, int32_t fresh) {
        if (2 * (m_used + 1) > m_keys.size()) Grow();
        size_t at = Slot(v);
        while (m_keys[at] && m_keys[at] != v)
            at = (at + 1) & (m_keys.size() - 1);
        if (!m_keys[at]) {
            m_keys[at] = v;
            m_ids[at] = fresh;
            ++m_used;
        }
        return m_ids[at];
    }

private:
    size_t Slot(const hvpexLibVertex* v) const {
        return static_cast<size_t>((reinterpret_cast<uintptr_t>(v) >> 3) * 0x9e3779b97f4a7c15ULL >> m_shift);
    }
    void Resize(size_t size) {
        m_keys.assign(size, nullptr);
        m_ids.assign(size, 0);
        m_shift = 64 - std::countr_zero(size);
    }
    void Grow() {
        std::vector<const hvpexLibVertex*> keys;
        std::vector<int32_t> ids;
        keys.swap(m_keys);
        ids.swap(m_ids);
        Resize(2 * keys.size());
        for (size_t i = 0; i < keys.size(); ++i) {
            if (!keys[i]) continue;
            size_t at = Slot(keys[i]);
            while (m_keys[at])
                at = (at + 1) & (m_keys.size() - 1);
            m_keys[at] = keys[i];
            m_ids[at] = ids[i];
        }
    }
    std::vector<const hvpexLibVertex*> m_keys;
    std::vector<int32_t> m_ids;
    size_t m_used = 0;
    int m_shift = 64;
};

} // namespace

// Numbers through the vertices' ids on all threads, with the address table's answer: each vertex claims
// its id and keeps the first corner position naming it. The passes over corners take their blocks as
// threads come free: the answers depend on no order. False (nothing numbered) where ids are negative,
// far sparser than the corners, or shared by two vertices (face-local vertices count from 0 per face).
bool hvpexRayTriangles::NumberCornersById(const Summary& facets, hvpexFillVector<int32_t>& numberOf) {
    const long long n = static_cast<long long>(m_facets.size()), corners = 3 * n;
    const int threads = hvpexThreadCountFor(n);
    const int maxId = facets.maxId;
    if (facets.negative || maxId < 0 || maxId >= corners) return false;
    const size_t ids = static_cast<size_t>(maxId) + 1;
    hvpexFillVector<const hvpexLibVertex*> owner(ids);
    hvpexFillVector<int32_t> first(ids);
    numberOf.resize(ids); // by vertex id: a table of the vertices, not of the three times as many corners
#pragma omp parallel for schedule(static) num_threads(threads)
    for (long long i = 0; i < static_cast<long long>(ids); ++i) {
        owner[i] = nullptr;
        first[i] = std::numeric_limits<int32_t>::max();
        numberOf[i] = -1;
    }
    bool shared = false;
#pragma omp parallel for schedule(dynamic, 4096) num_threads(threads) reduction(|| : shared)
    for (long long p = 0; p < corners; ++p) {
        const hvpexLibVertex* v = m_facets[p / 3]->GetVertex(static_cast<int>(p % 3));
        const size_t id = static_cast<size_t>(v->Id());
        const hvpexLibVertex* expected = nullptr;
        std::atomic_ref<const hvpexLibVertex*> claim(owner[id]);
        // A claim never changes once made: a vertex met again (at each of its facets) needs no exchange.
        if (claim.load(std::memory_order_relaxed) != v &&
            !claim.compare_exchange_strong(expected, v, std::memory_order_relaxed) && expected != v)
            shared = true;
        std::atomic_ref<int32_t> at(first[id]);
        int32_t seen = at.load(std::memory_order_relaxed);
        while (static_cast<int32_t>(p) < seen &&
               !at.compare_exchange_weak(seen, static_cast<int32_t>(p), std::memory_order_relaxed)) {
        }
    }
    if (shared) {
        numberOf = {};
        return false;
    }
    hvpexFreeLargeList(owner);
    // A corner position opens a new number where it is its vertex's first; numbers follow those positions.
    // The pass that finds them marks them, one bit a corner, so that the numbering reads only those and not
    // every corner again.
    constexpr long long chunk = 1 << 14;
    static_assert(chunk % 64 == 0, "each stretch marks whole words of its own");
    const long long chunks = (corners + chunk - 1) / chunk;
    hvpexFillVector<uint64_t> opens(static_cast<size_t>((corners + 63) / 64));
    std::vector<int32_t> opened(static_cast<size_t>(chunks) + 1, 0);
#pragma omp parallel for schedule(dynamic, 1) num_threads(threads)
    for (long long c = 0; c < chunks; ++c) {
        int32_t count = 0;
        const long long end = std::min(corners, (c + 1) * chunk);
        for (long long w = c * chunk / 64; w < (end + 63) / 64; ++w) {
            uint64_t bits = 0;
            for (long long p = 64 * w; p < std::min(end, 64 * w + 64); ++p) {
                const hvpexLibVertex* v = m_facets[p / 3]->GetVertex(static_cast<int>(p % 3));
                if (first[v->Id()] == p) bits |= uint64_t(1) << (p % 64);
            }
            opens[w] = bits;
            count += std::popcount(bits);
        }
        opened[c + 1] = count;
    }
    for (long long c = 0; c < chunks; ++c)
        opened[c + 1] += opened[c];
    hvpexFreeLargeList(first);
    const size_t count = static_cast<size_t>(opened[chunks]);
    if (m_corners.capacity() < count) {
        // Fresh room: its pages faulted in on all threads, not while one thread zeroes the list.
        std::vector<hvpexVec3>().swap(m_corners);
        m_corners.reserve(count);
        hvpexTouchPages(m_corners.data(), count * sizeof(hvpexVec3));
    }
    m_corners.assign(count, hvpexVec3());
#pragma omp parallel for schedule(dynamic, 1) num_threads(threads)
    for (long long c = 0; c < chunks; ++c) {
        int32_t next = opened[c];
        const long long end = std::min(corners, (c + 1) * chunk);
        for (long long w = c * chunk / 64; w < (end + 63) / 64; ++w)
            for (uint64_t bits = opens[w]; bits; bits &= bits - 1) {
                const long long p = 64 * w + std::countr_zero(bits);
                const hvpexLibVertex* v = m_facets[p / 3]->GetVertex(static_cast<int>(p % 3));
                m_corners[next] = v->Position();
                numberOf[v->Id()] = next++;
            }
    }
    hvpexFreeLargeList(opens);
    return true;
}

void hvpexRayTriangles::NumberCornersByAddress(hvpexFillVector<int32_t>& cornerOf) {
    const long long n = static_cast<long long>(m_facets.size());
    CornerTable table(static_cast<size_t>(n));
    m_corners.clear();
    for (long long i = 0; i < n; ++i)
        for (int k = 0; k < 3; ++k) {
            const hvpexLibVertex* v = m_facets[i]->GetVertex(k);
            int32_t& id = table.Find(v, static_cast<int32_t>(m_corners.size()));
            if (id == static_cast<int32_t>(m_corners.size())) m_corners.push_back(v->Position());
            cornerOf[3 * i + k] = id;
        }
}

hvpexRayTriangles::Summary hvpexRayTriangles::Summarize() const {
    const long long n = static_cast<long long>(m_facets.size());
    const int threads = hvpexThreadCountFor(n);
    std::vector<Summary> parts(static_cast<size_t>(threads));
#pragma omp parallel num_threads(threads)
    {
        Summary mine;
#pragma omp for schedule(dynamic, 4096) nowait
        for (long long i = 0; i < n; ++i)
            mine.Add(m_facets[i]);
        parts[static_cast<size_t>(omp_get_thread_num())] = mine;
    }
    Summary all;
    for (const Summary& part : parts)
        all.Join(part);
    return all;
}

void hvpexRayTriangles::Build() {
    const long long n = static_cast<long long>(m_facets.size());
    const int threads = hvpexThreadCountFor(n);
    // Minima, maxima and a sort of distinct keys: the same on any number of threads, and the same
    // whether the summary came with the facets or is made here.
    const Summary summary = m_summaryKnown ? m_summary : Summarize();
    const double* lo = summary.lo;
    const double* hi = summary.hi;
    // Each distinct vertex's position once, numbered as the facets first name them: by vertex id where
    // the ids tell the vertices apart, else by corner position; done before the records exist, so that
    // the address table's room is free again when they are made.
    hvpexFillVector<int32_t> numberOf;
    hvpexFillVector<int32_t> cornerOf;
    if (!NumberCornersById(summary, numberOf)) {
        cornerOf.resize(static_cast<size_t>(3 * n)); // every corner numbered below
        NumberCornersByAddress(cornerOf);
    }
    m_corners.shrink_to_fit();
    hvpexFillVector<MortonKey> keys(static_cast<size_t>(n));
    hvpexPageParallelFor(keys.data(), sizeof(MortonKey), n, threads, [&](long long i) {
        uint64_t code = 0;
        for (int a = 0; a < 3; ++a) {
            double ext = hi[a] - lo[a];
            double u = ext > 0.0 ? (m_facets[i]->Centroid()[a] - lo[a]) / ext : 0.0;
            code |= Spread(static_cast<uint64_t>(std::clamp(u, 0.0, 1.0) * 2097151.0)) << a;
        }
        keys[i] = {code, static_cast<int32_t>(i)};
    });
    hvpexSortDistinctPairs(keys, 63);
    // Every record and position written below, each by the thread that makes it.
    m_records.resize(static_cast<size_t>(n));
    m_recordOf.resize(static_cast<size_t>(n));
    hvpexPageParallelFor(m_records.data(), sizeof(Record), n, threads, [&](long long k) {
        // The records go in curve order and their facets lie in an order of their own: each facet is
        // fetched some records ahead, and its corners once it is in.
        if (k + kFetchAhead < n) {
            const char* ahead = reinterpret_cast<const char*>(m_facets[keys[k + kFetchAhead].second]);
            __builtin_prefetch(ahead);
            __builtin_prefetch(ahead + 64);
        }
        if (k + kFetchAhead / 2 < n) {
            const hvpexLibFacet* near = m_facets[keys[k + kFetchAhead / 2].second];
            for (int d = 0; d < 3; ++d)
                __builtin_prefetch(&near->GetVertex(d)->Position());
        }
        const int32_t i = keys[k].second;
        m_recordOf[i] = static_cast<int32_t>(k);
        const hvpexLibFacet* f = m_facets[i];
        Record& r = m_records[k];
        r.order = i;
        const hvpexVec3& nrm = f->Normal();
        const hvpexVec3 &A = f->GetVertex(0)->Position(), &B = f->GetVertex(1)->Position(),
                        &C = f->GetVertex(2)->Position();
        for (int d = 0; d < 3; ++d) {
            r.n[d] = nrm[d];
            r.corner[d] = cornerOf.empty() ? numberOf[f->GetVertex(d)->Id()] : cornerOf[3 * i + d];
        }
        r.w = hvpexDot(nrm, A);
        double longest = std::max({(B - A).Length(), (C - A).Length(), (C - B).Length()});
        r.longest = static_cast<float>(longest);
        const hvpexVec3 N = hvpexCross(B - A, C - A);
        double area2 = N.Length();
        // The angle-sum test accepts points up to about 0.00125 x the edge length outside an edge; the
        // margin here is eight times that, so nothing it accepts is dropped.
        r.reach = (0.01 * longest + 1e-7) * longest * area2;
        r.unitNormal = 0;
        if (!std::isfinite(r.reach) || !(area2 > 0.0)) {
            r.reach = std::numeric_limits<double>::quiet_NaN();
        } else if (std::fabs(nrm.x - N.x / area2) <= 1e-12 && std::fabs(nrm.y - N.y / area2) <= 1e-12 &&
                   std::fabs(nrm.z - N.z / area2) <= 1e-12) {
            // Against the unit normal every edge function is N's divided by |N| (to 1e-12 of the edge and
            // of the point's distance), far within the margin.
            r.reach = (0.01 * longest + 1e-7) * longest;
            r.unitNormal = 1;
        }
    });
    // The scratch lists' pages handed back on all threads, not unmapped by this one alone.
    hvpexFreeLargeList(keys);
    hvpexFreeLargeList(cornerOf);
    hvpexFreeLargeList(numberOf);
    m_built = 1;
}

void hvpexRayTriangles::ReleaseRecordIndex() {
    hvpexFreeLargeList(m_recordOf);
}

void hvpexRayTriangles::RecordBox(int rec, hvpexBox* out) const {
    const Record& r = m_records[rec];
    const hvpexVec3 &A = m_corners[r.corner[0]], &B = m_corners[r.corner[1]], &C = m_corners[r.corner[2]];
    for (int a = 0; a < 3; ++a) {
        out->m[a] = std::min({A[a], B[a], C[a]});
        out->m[a + 3] = std::max({A[a], B[a], C[a]});
    }
}

double hvpexRayTriangles::ExactHit(const hvpexLibFacet* facet, const hvpexVec3& o, const hvpexVec3& d,
                                   const hvpexBox* box) {
    const hvpexVec3& n = facet->Normal();
    const hvpexVec3& a = facet->GetVertex(0)->Position();
    double nd = hvpexDot(n, d);
    if (std::fabs(nd) < kZeroTol) return -1.0;
    double t = -(hvpexDot(n, o) - hvpexDot(n, a)) / nd;
    if (t <= kRayStartTol) return -1.0;
    hvpexVec3 p = o + d * t;
    if (box && !hvpexPointInBox(p, *box)) return -1.0;
    if (!hvpexPointInTriangle(p, a, facet->GetVertex(1)->Position(), facet->GetVertex(2)->Position()))
        return -1.0;
    hvpexVec3 td = d * t;
    return hvpexDot(td, td);
}

double hvpexRayTriangles::Farther(int rec, const hvpexVec3& o, const hvpexVec3& d, double best,
                                  int bestOrder) const {
    const Record& r = m_records[rec];
    double t, sq;
    if (!PlaneHit(r, o, d, &t, &sq)) return -1.0;
    if (sq < best || (sq == best && (bestOrder < 0 || r.order >= bestOrder))) return -1.0;
    hvpexVec3 p = o + d * t;
    return Inside(r, p) ? sq : -1.0;
}
