#pragma once

#include <algorithm>
#include <cassert>
#include <memory>
#include <new>
#include <vector>

#include "hvpexCompactList.h"
#include "hvpexFace.h"
#include "hvpexLibFacet.h"
#include "hvpexLibVertex.h"
#include "hvpexPtrArray.h"
#include "hvpexLargeBuffer.h"
#include "hvpexThreads.h"

class hvpexLibBody;
class hvpexKdTreeHash;
class hvpexLoop;
struct hvpexFaceSurface;
struct hvpexPayloadWriter;
class hvpexFacetNumbering;

// A face of a body: a list of facets over shared vertices, with an optional analytic surface record.
class hvpexLibFace : public hvpexFace {
public:
    hvpexLibFace(int id, hvpexLibBody* body, int selected);
    ~hvpexLibFace() override;
    hvpexLibFace(const hvpexLibFace&) = delete;
    hvpexLibFace& operator=(const hvpexLibFace&) = delete;

    int IsSame(hvpexEntity*) override { return 0; }
    int IsInBox(const hvpexBox&) override { return 0; }
    double GetValue() override { return 0.0; }
    double GetDisplayValue() override { return 0.0; }
    // Union of the facets' boxes; all zero without facets.
    void GetBoundingBox(hvpexBox& out) override;

    // Face-local vertex, merged through the face's own hash.
    hvpexLibVertex* AddVertex(double x, double y, double z, int tag);
    // Null when two of the corners are the same vertex.
    hvpexLibFacet* AddFacet(hvpexLibVertex* a, hvpexLibVertex* b, hvpexLibVertex* c, int id, int tag);
    // AddFacet for each corner triple of corners[0 .. 3n - 1] in order, ids counted on from firstId over the
    // facets made; the facets are made on all threads. Returns how many were made.
    int AddFacets(int n, hvpexLibVertex* const* corners, int firstId, int tag);
    // The same with corner(k) giving corner k, so that a caller need not list them; it is called on many
    // threads.
    template <class CornerFn> int AddFacetsFrom(int n, CornerFn corner, int firstId, int tag) {
        return AddFacetsFrom(n, corner, firstId, tag, nullptr);
    }
    // The same where ids, when given, are the triples' corner ids as hvpexLibFacet::ComputeNeighboursFromIds
    // reads them, every triple three distinct vertices, whose lists are placed for facets at the face's
    // reserved room (ReserveFacetRoom(n) or more): all n facets are made there, each making its neighbours as
    // it is made.
    template <class CornerFn> int AddFacetsFrom(int n, CornerFn corner, int firstId, int tag, const int* ids);
    // Room in which the next AddFacets(From) of at most n triples makes its facets: until then its
    // FacetRoomBytes(n) bytes are the caller's scratch, so that the facets reuse the pages the scratch
    // touched. A batch of more triples, DropFacetRoom or the face's end frees it.
    void* ReserveFacetRoom(int n) { return m_facetStore.Reserve(n); }
    static size_t FacetRoomBytes(int n) { return sizeof(hvpexLibFacet) * static_cast<size_t>(n > 0 ? n : 0); }
    void DropFacetRoom() { m_facetStore.DropReserved(); }
    int GetFacetCount() override { return m_facets.GetCount(); }
    hvpexLibFacet* GetFacet(int i) const;
    // The facet list's slots, GetFacetCount() of them, each a hvpexLibFacet*.
    void* const* FacetSlots() const { return m_facets.GetBuffer(); }
    // The facets as one array in list order (GetFacet(k) at [k]) when one batch made them all; nullptr
    // otherwise.
    const hvpexLibFacet* FacetBlock() const;
    int GetId() override { return m_id; }
    int Id() const { return m_id; }
    hvpexLibBody* GetBody() const { return m_body; }
    hvpexLibFacet* GetFacetById(int id) const;
    int IsSelected() override { return m_selected; }
    void SetSelected(int selected) override { m_selected = selected; }
    int GetSurfaceType() override;
    int GetSurfaceGroup() override;
    double GetSurfaceRadius() override;
    int IsAdjacentFace(const hvpexLibFace* face) const { return m_adjacent.IndexOf(face) >= 0; }
    int GetScaleSwitch();
    int IsPlanar() override { return GetSurfaceType() == 1; }
    int GetSameSurfaceFlag();
    hvpexFaceSurface* SetSurface(const hvpexFaceSurface& surface) override;
    hvpexFaceSurface* GetSurface() const { return m_surface; }
    int ClosestPointOnSurface(const hvpexVec3& point, hvpexVec3& out) override;

    // Section-face operations; a plain face has no loops.
    virtual void GetNormal(hvpexVec3& out) { (void)out; }
    virtual void SetOuterLoop(hvpexLoop* loop) { (void)loop; }
    virtual int AddInnerLoop(hvpexLoop* loop) {
        (void)loop;
        return 0;
    }
    virtual int TriangulatePlain(int* facetCounter, double size) {
        (void)facetCounter, (void)size;
        return -1;
    }
    virtual int GetOuterLoopPoints(double* out) {
        (void)out;
        return 0;
    }
    virtual hvpexLoop* GetOuterLoop() { return nullptr; }
    virtual int GetInnerLoopPoints(double* out, int index) {
        (void)out, (void)index;
        return 0;
    }
    virtual hvpexLoop* GetInnerLoop(int index) {
        (void)index;
        return nullptr;
    }
    virtual void RelinkVertices() {}
    virtual void GetPlaneCoords(const hvpexVec3& point, double* u, double* v) {
        (void)point, (void)u, (void)v;
    }
    virtual void SetPlaneCoordBox(const double* box) { (void)box; }
    virtual int GetOuterLoopPointCount() { return 0; }
    virtual int GetInnerLoopCount() { return 0; }
    virtual int GetInnerLoopPointCount(int index) {
        (void)index;
        return 0;
    }
    virtual double GetLastSize() { return 0.0; }

    void SelectFacets(int selected);
    void ClearAdjacentFaces() { m_adjacent.Reset(); }
    int AddAdjacentFace(hvpexLibFace* face);
    int GetAdjacentFaceCount() const { return m_adjacent.GetCount(); }
    hvpexLibFace* GetAdjacentFace(int i) const { return static_cast<hvpexLibFace*>(m_adjacent.GetAt(i)); }
    // The surface record and the facets' centroids; the facets' results as asked.
    void Scale(double factor, hvpexResultScale results = hvpexResultScale::Stay);
    void ScaleResults(double factor);
    int GetVertexCount() const { return m_vertices.GetCount(); }
    hvpexLibVertex* GetLocalVertex(int i) const { return static_cast<hvpexLibVertex*>(m_vertices.GetAt(i)); }

    hvpexFacet* GetFacetInterface(int i) override { return GetFacet(i); }
    hvpexFacet* GetFacetByIdInterface(int id) override { return GetFacetById(id); }
    hvpexBody* GetBodyInterface() override;

    // Exchange-file record of the face (hvpexLibBodyFile.cpp): 1 on success, 0 on a write error.
    int WriteToFile(hvpexPayloadWriter& writer, hvpexFacetNumbering& numbering);

private:
    hvpexPtrArray m_vertices;
    int m_id;
    hvpexPtrArray m_facets;
    int m_selected;
    hvpexLibBody* m_body;
    std::unique_ptr<hvpexKdTreeHash> m_hash; // made on the first face-local vertex
    hvpexFaceSurface* m_surface = nullptr;
    hvpexPtrArray m_adjacent;
    // Facets and face-local vertices live exactly as long as the face.
    hvpexArena<hvpexLibFacet> m_facetStore;
    hvpexArena<hvpexLibVertex> m_vertexStore;
};

template <class CornerFn>
int hvpexLibFace::AddFacetsFrom(int n, CornerFn corner, int firstId, int tag, const int* ids) {
    auto makes = [&corner](int t) {
        const size_t at = 3 * static_cast<size_t>(t);
        hvpexLibVertex *a = corner(at), *b = corner(at + 1), *c = corner(at + 2);
        return a && b && c && a != b && b != c && a != c;
    };
    const int threads = hvpexThreadCountFor(n);
    // Corner triples that make a facet, counted per block of triples so that each block knows where its
    // facets go; facets keep the order of their triples. More blocks than threads, taken as threads come
    // free.
    const int blocks = static_cast<int>(std::clamp<long long>(n / 4096, 1, 8LL * threads));
    auto blockBegin = [n, blocks](int b) { return static_cast<int>(static_cast<long long>(n) * b / blocks); };
    std::vector<int> blockStart(static_cast<size_t>(blocks) + 1, 0);
    std::vector<int> made; // the triples that make a facet, when some do not
    // Given ids, every triple makes its facet: none are counted.
    const int counted = ids ? 0 : blocks;
    if (ids) blockStart.back() = n;
#pragma omp parallel num_threads(threads) if (!ids)
    {
#pragma omp for schedule(dynamic, 1)
        for (int b = 0; b < counted; ++b) {
            int k = 0;
            for (int i = blockBegin(b), end = blockBegin(b + 1); i < end; ++i)
                k += makes(i);
            blockStart[b + 1] = k;
        }
#pragma omp single
        {
            for (int b = 0; b < counted; ++b)
                blockStart[b + 1] += blockStart[b];
            if (blockStart[blocks] < n) made.resize(static_cast<size_t>(blockStart[blocks]));
        }
        if (!made.empty()) {
#pragma omp for schedule(dynamic, 1) nowait
            for (int b = 0; b < blocks; ++b) {
                int k = blockStart[b];
                for (int i = blockBegin(b), end = blockBegin(b + 1); i < end; ++i)
                    if (makes(i)) made[k++] = i;
            }
        }
    }
    const int count = blockStart.back();
    m_facetStore.MakeBatch(count, [&](hvpexLibFacet* items) {
        void** listed = m_facets.AddSpace(count);
        // The slots are first written on every thread, eight bytes a facet: large pages spare a fault every
        // 512 facets.
        hvpexPreferLargePages(listed, sizeof(void*) * static_cast<size_t>(count));
        // In stretches taken as threads come free: part of a reserved room may be in place and part not
        // yet touched, which costs several times more to fill. A stretch is part of one page table's range
        // of the room, the parts of a range taken in turn in one lane, so no two threads fault in pages of
        // one range at once; at least 16 per thread, so that the last ones taken are short.
        const int team = hvpexThreadCountFor(count);
        const hvpexPageStretches stretches(items, sizeof(hvpexLibFacet), count, 16LL * team);
        hvpexPageStretchesParallel(stretches, team, [&](long long begin, long long end) {
            for (int k = static_cast<int>(begin); k < end; ++k) {
                const size_t at = 3 * static_cast<size_t>(made.empty() ? k : made[k]);
                hvpexLibFacet* f = new (items + k)
                    hvpexLibFacet(corner(at), corner(at + 1), corner(at + 2), firstId + k, this, tag);
                // The neighbours made with the records: no second pass over them.
                if (ids) {
                    assert(makes(k));
                    f->ComputeNeighboursFromIds(items, ids);
                }
                listed[k] = f;
            }
        });
    });
    return count;
}
