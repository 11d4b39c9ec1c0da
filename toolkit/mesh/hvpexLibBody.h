#pragma once

#include "hvpexBody.h"
#include "hvpexCompactList.h"
#include "hvpexGrid.h"
#include "hvpexLargeBuffer.h"
#include "hvpexLibFace.h"
#include "hvpexOperationParams.h"
#include "hvpexPtrArray.h"
#include "hvpexThreads.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <new>
#include <vector>

class hvpexKdTreeHash;
class hvpexLoopList;
class hvpexSectionFace;
struct hvpexPayloadWriter;
struct hvpexPayloadReader;

// Cell size of a run's grid, as a multiple of the body's mean longest facet edge.
double hvpexCellSizeFactor(int operation);

// A body: faces, section faces from plane cuts, merged vertices, topology and cached spatial grids.
class hvpexLibBody : public hvpexBody {
public:
    hvpexLibBody(int id, hvpexLibBody* sourceBody);
    ~hvpexLibBody() override;
    hvpexLibBody(const hvpexLibBody&) = delete;
    hvpexLibBody& operator=(const hvpexLibBody&) = delete;

    int IsSame(hvpexEntity*) override { return 0; }
    int IsInBox(const hvpexBox&) override { return 0; }
    double GetValue() override { return 0.0; }
    double GetDisplayValue() override { return 0.0; }
    // Computed once (faces without facets do not count), then only scaled.
    void GetBoundingBox(hvpexBox& out) override;

    hvpexLibFace* AddFace(int id, int selected);
    // The body's vertex at this position (within kSamePointTol), made when there is none.
    hvpexLibVertex* AddVertex(double x, double y, double z, int tag);
    // n new vertices without merging, for batches merged beforehand (hvpexPointMerge), made on all threads;
    // position(k) gives vertex k. Returns the first; they lie contiguously, in id order.
    template <class PositionFn> hvpexLibVertex* AppendVertices(int n, int tag, PositionFn position);
    int GetFaceCount() override { return m_faces.GetCount(); }
    hvpexLibFace* GetFace(int i) const { return static_cast<hvpexLibFace*>(m_faces.GetAt(i)); }
    int GetId() override { return m_id; }
    hvpexLibBody* GetSourceBody() const { return m_source; }
    void SetSourceBody(hvpexLibBody* body) { m_source = body; }
    // Body files: 1 on success, 0 when nothing (or not everything) could be written or read.
    int ExportByExtension(const char* path) override;
    int ImportFile(const char* path, double scale);
    hvpexSectionFace* AddSectionFace();
    // Takes ownership of a section face made elsewhere (plane cut, file reader).
    void AdoptSectionFace(hvpexSectionFace* face);
    int GetSectionFaceCount() override { return m_sectionFaces.GetCount(); }
    hvpexSectionFace* GetSectionFace(int i) const;
    void ClearSectionFaces();
    // Farthest facet hit of the current grid; the direction is normalised in place.
    int CastRay(const hvpexVec3& origin, hvpexVec3& direction, hvpexVec3& hit);
    hvpexLibFacet* QueryGrid(const hvpexVec3& point, double* distance);
    // cornerIds, when given, holds the ids of facet t's corners (the facets counted face by face) at 3t ..
    // 3t + 2 in any order, every corner a vertex the body lists, as the build would read them from the
    // facets; the build frees it. listsMade: PlaceIncidence made the lists and the facets their neighbours;
    // only the faces are linked.
    void BuildTopology(std::unique_ptr<int[]> cornerIds = nullptr, bool listsMade = false);
    // The incidence lists of a body whose one face is about to get all its facets in one batch at
    // block[0 .. n - 1], over no vertices but the body's own: facet t's corners are ids[3t .. 3t + 2] (in any
    // order). The block is not read, so the facets can be made after, each then making its neighbours
    // (hvpexLibFacet::ComputeNeighboursFromIds). 0, and nothing done, for a body that has lists already or
    // when a triple repeats a vertex (it makes no facet).
    int PlaceIncidence(const int* ids, int n, hvpexLibFacet* block);
    // AppendVertices(n, tag, position) into a body without vertices, then PlaceIncidence(ids, triangles,
    // block) over them, in one thread team: the vertices are made beside the lists' first pass, which reads
    // only the ids, each thread going on to it as its share of the vertices is done. placed: what
    // PlaceIncidence gives.
    template <class PositionFn>
    hvpexLibVertex* AppendVerticesPlacingIncidence(int n, int tag, PositionFn position, const int* ids,
                                                   int triangles, hvpexLibFacet* block, int& placed);
    void AlignCentroidTo(hvpexLibBody* other);
    int GetVertexCount() override { return m_vertices.GetCount(); }
    hvpexLibVertex* GetVertex(int i) const { return static_cast<hvpexLibVertex*>(m_vertices.GetAt(i)); }
    void BuildPickGrid();
    // Facets of every pick-grid cell touching the point (a facet in two cells is listed twice).
    void CollectNearFacets(const hvpexVec3& point, hvpexPtrArray* out);
    int ExportStl(const char* path) override;
    // Section faces of the plane's cut; 0, 1005 when no facet is cut, -1 without a cutting grid. Coordinates
    // of the point within kZeroTol of zero are moved to kZeroTol (the caller's point changes).
    int CutByPlane(hvpexVec3& point, hvpexVec3 normal);
    // Turns the nested loops into section faces, level by level; the faces take the loops and the list is
    // emptied.
    int BuildSectionFaces(const hvpexVec3& normal, hvpexLoopList* list);

    void ResetResults();
    void DeselectFacets();
    int GetFacetCount() const;
    double GetArea() const;
    double MeanLongestEdge() const;
    // MeanLongestEdge from the facets' longest edges listed in facet order, as it sums them.
    static double MeanOfEdges(const double* edges, size_t n);
    static int GridTypeFor(int operation);
    // Builds or reuses the operation's grid with progress and cancel; meanEdge, when not negative, is
    // MeanLongestEdge() as the caller has already measured it.
    void BuildGrid(int operation, const hvpexProgressContext& progress, std::atomic<int>* cancel,
                   hvpexTraceHook trace, double increment, double meanEdge = -1.0);
    // 0 when a grid is current afterwards, -1 when none could be made.
    int PrepareGrid(int operation, double increment);
    int BuildSectionGrid();
    // 1 when a cached grid of the type was made current, 0 when a new one was made (or none could be).
    int SelectGrid(double cellSize, int type);
    void RemoveCurrentGrid();
    void ClearGrids();
    int HasValidGrid() const;
    hvpexGrid* GetCurrentGrid() const { return m_currentGrid; }
    hvpexGrid* GetPickGrid() const { return m_pickGrid.get(); }
    void Scale(int withResults, double factor) {
        Scale(withResults ? hvpexResultScale::Scale : hvpexResultScale::Stay, factor);
    }
    void Scale(hvpexResultScale results, double factor) {
        Scale(results, factor, results == hvpexResultScale::Scale ? 1 : 0);
    }
    // withSectionResults: whether the section faces' results go with the geometry too.
    void Scale(hvpexResultScale results, double factor, int withSectionResults);
    // The geometry as it stands (vertices, facet centroids, box, surface records; the section faces' loops
    // and meshes), kept before a scale by factor and put back exactly after the way back has scaled it by 1 /
    // factor: scaled there and back, coordinates move in their last bits, and a later run would measure a
    // model moved by them. Only what that way back does not bring back bit for bit is kept. One copy at a
    // time; returning without one does nothing.
    void KeepGeometry(double factor);
    void ReturnKeptGeometry();
    hvpexVec3 GetVertexCentroid() const;
    void MoveVertices(const hvpexVec3& offset);

    int PrepareSectionLoops(const hvpexVec3& normal, double size);
    int MeasureSections2D(double size, int circleMethod, hvpexProgressFn progress);
    int MeshSectionFaces(int* facetCounter, double meshSize);

    hvpexFace* GetFaceInterface(int i) override { return GetFace(i); }
    hvpexFace* GetSectionFaceInterface(int i) override;
    hvpexVertex* GetVertexInterface(int i) override { return GetVertex(i); }

    // Exchange-file records (hvpexLibBodyFile.cpp): 1 on success, 0 on a write error or an unsound record.
    int WriteToFile(hvpexPayloadWriter& writer);
    int ReadFromFile(hvpexPayloadReader& reader);
    int ResolveOppositeFacets(hvpexPayloadReader& reader, const std::vector<hvpexLibFacet*>& facets,
                              const std::vector<int32_t>& pairs);

private:
    void DropVertexHash();
    // BuildTopology's incidence lists and facets' neighbours.
    void MakeListsAndNeighbours(std::unique_ptr<int[]> cornerIds);
    // Vertices for the lists' team to make first.
    struct VertexMaker {
        const hvpexPageStretches* stretches;                        // of the vertices' room
        void (*run)(void* context, long long begin, long long end); // makes vertices begin .. end - 1
        void* context;
    };
    // The lists of the body's vertices in m_incidence from the ids of n facets, facets(t) being facet t;
    // every corner one of the body's vertices, whose lists are empty. With distinct, false and nothing done
    // when a triple repeats a vertex. make, when given, makes the body's vertices first: all of them, lists
    // placed or not.
    template <class FacetAt>
    bool FillIncidence(const int* ids, int n, FacetAt facets, bool distinct,
                       const VertexMaker* make = nullptr);
    // Whether PlaceIncidence may place lists (it still refuses a triple that repeats a vertex).
    bool CanPlaceIncidence() const { return !m_incidence && m_faces.GetCount() == 1; }
    int PlaceIncidenceMaking(const int* ids, int n, hvpexLibFacet* block, const VertexMaker& make);
    // Section-face work the mesh layer cannot see into (hvpexLibBodySections.cpp).
    void DeleteSectionFaces();
    hvpexLibFace* GetSectionFaceBase(int i) const;
    void ScaleSectionGeometry(double factor);
    void ScaleSectionResults(double factor);
    void KeepSectionGeometry(double factor);
    void ReturnSectionGeometry();
    // Tells the current grid whether the coming run casts rays and searches spheres.
    void ExpectFor(int operation);
    void FillCurrentGrid(const hvpexProgressContext* progress, std::atomic<int>* cancel,
                         hvpexTraceHook trace);

    struct KeptGeometry;
    std::unique_ptr<KeptGeometry> m_kept;
    std::vector<std::unique_ptr<hvpexGrid>> m_grids; // one per type
    int m_id;
    hvpexLibBody* m_source;
    hvpexGrid* m_currentGrid = nullptr; // one of m_grids
    hvpexPtrArray m_faces;
    hvpexPtrArray m_sectionFaces;
    std::unique_ptr<hvpexKdTreeHash> m_hash;
    hvpexPtrArray m_vertices;
    std::unique_ptr<hvpexBox> m_box;
    std::unique_ptr<hvpexGrid> m_pickGrid;
    int m_pickGridBuilt = 0;
    // The room of the vertices' incidence lists, carved by BuildTopology; it outlives the vertices.
    std::unique_ptr<uint64_t[]> m_incidence;
    size_t m_incidenceWords = 0;
    hvpexArena<hvpexLibVertex> m_vertexStore;
};

template <class PositionFn>
hvpexLibVertex* hvpexLibBody::AppendVerticesPlacingIncidence(int n, int tag, PositionFn position,
                                                             const int* ids, int triangles,
                                                             hvpexLibFacet* block, int& placed) {
    if (n <= 0 || m_vertices.GetCount() > 0 || !CanPlaceIncidence()) {
        hvpexLibVertex* made = AppendVertices(n, tag, position);
        placed = PlaceIncidence(ids, triangles, block);
        return made;
    }
    DropVertexHash(); // it no longer holds every vertex; AddVertex rebuilds it
    return m_vertexStore.MakeBatch(n, [&](hvpexLibVertex* items) {
        void** listed = m_vertices.AddSpace(n);
        const hvpexPageStretches stretches(items, sizeof(hvpexLibVertex), n, 2LL * hvpexThreadCountFor(n));
        auto make = [&](long long begin, long long end) {
            for (int k = static_cast<int>(begin); k < end; ++k) {
                const hvpexVec3 p = position(k);
                listed[k] = new (items + k) hvpexLibVertex(k, p.x, p.y, p.z, tag);
            }
        };
        using Make = decltype(make);
        const VertexMaker maker{
            &stretches,
            [](void* context, long long begin, long long end) { (*static_cast<Make*>(context))(begin, end); },
            &make};
        placed = PlaceIncidenceMaking(ids, triangles, block, maker);
    });
}

template <class PositionFn>
hvpexLibVertex* hvpexLibBody::AppendVertices(int n, int tag, PositionFn position) {
    DropVertexHash(); // it no longer holds every vertex; AddVertex rebuilds it
    const int base = m_vertices.GetCount();
    return m_vertexStore.MakeBatch(n, [&](hvpexLibVertex* items) {
        void** listed = m_vertices.AddSpace(n);
        // In stretches of the fresh room taken as threads come free, each one page table's range: a static
        // share waits for the slowest thread, and its first touches for the others' at a range's lock.
        const int threads = hvpexThreadCountFor(n);
        const hvpexPageStretches stretches(items, sizeof(hvpexLibVertex), n, 2LL * threads);
        hvpexPageStretchesParallel(stretches, threads, [&](long long begin, long long end) {
            for (int k = static_cast<int>(begin); k < end; ++k) {
                const hvpexVec3 p = position(k);
                listed[k] = new (items + k) hvpexLibVertex(base + k, p.x, p.y, p.z, tag);
            }
        });
    });
}
