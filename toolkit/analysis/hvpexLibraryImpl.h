#pragma once

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "hvpexBox.h"
#include "hvpexOperation.h"
#include "hvpexOperationParams.h"
#include "hvpexPtrArray.h"
#include "hvpexVec3.h"

enum class hvpexResultScale;
class hvpexLibBody;
class hvpexLibFace;
class hvpexLibFacet;
class hvpexGrid;
class hvpexLibrary;
class hvpexFileOut;
class hvpexFileIn;

// The engine behind the facade: the model's bodies, the progress callback, kept snapshots, the unit scale.
class hvpexLibraryImpl {
public:
    hvpexLibraryImpl() = default;
    ~hvpexLibraryImpl();
    hvpexLibraryImpl(const hvpexLibraryImpl&) = delete;
    hvpexLibraryImpl& operator=(const hvpexLibraryImpl&) = delete;

    // Null when a named file cannot be read; the failed body is not kept.
    hvpexLibBody* AddBody(int id, hvpexLibBody* source, const char* file, double scale);
    hvpexLibBody* GetBody(int index) const;
    int GetBodyCount() const { return m_bodies.GetCount(); }
    void SetProgressCallback(hvpexProgressFn fn) { m_progress = fn; }
    hvpexProgressFn GetProgressCallback() const { return m_progress; }

    void ComputeUnitScale();
    double GetUnitScale() const { return m_unitScale; }
    // Forward keeps the model-unit geometry of the bodies scaled; back puts it back exactly.
    void ApplyUnitScale(int forward, int withResults, hvpexLibBody* body);
    // The forward half, with what it does to the results.
    void ScaleForward(hvpexResultScale results, hvpexLibBody* body);
    // The two halves of the way back, for a caller that reads the scaled-back geometry in between.
    // withSectionResults: also the section faces' results (a thickness run measured none of them).
    void ScaleBack(int withResults, hvpexLibBody* body, int withSectionResults);
    void ReturnGeometry(hvpexLibBody* body);
    void ScaleQuery(hvpexVec3* point, hvpexVec3* direction, double* length) const;

    // One analysis run over the selected faces of one body (the facade's RunAnalysis).
    int RunAnalysis(const hvpexOperationParams* params, hvpexOperationFn operation, int bodyIndex,
                    int faceCount, const int* faceIndices, const hvpexBox* filter);
    // The contact distance and the edge and steep flags of every body's facets that have a value (mode:
    // hvpexLibFacet::GetHitPoint's); the facets of the body given are deselected in the same pass.
    void ClassifyFacetHits(int mode, hvpexLibBody* deselected = nullptr);
    int RunGapAnalysis(hvpexLibBody** setA, int countA, hvpexLibBody** setB, int countB, double distance,
                       const hvpexProgressContext& progress, std::atomic<int>* cancel);

    void ResetAllResults();
    // Every body's results after a run that ended without them (cancelled, no grid): a facet put back to
    // not measured names no opposite facet.
    void ResetAfterFailedRun();

    // The operation callbacks' bodies.
    static int Run1Ray(hvpexLibFacet* facet, const hvpexOperationParams* params);
    static int Run5Ray(hvpexLibFacet* facet, const hvpexOperationParams* params);
    static int RunSphere(hvpexLibFacet* facet, const hvpexOperationParams* params);
    static int RunClearance(hvpexLibFacet* facet, const hvpexOperationParams* params);
    static int RunSection(hvpexLibFacet* facet, const hvpexOperationParams* params);
    static void RetrySphereAtConcaveEdges(hvpexLibFacet* facet, const hvpexOperationParams* params);

    hvpexPtrArray& Snapshots() { return m_snapshots; }

    // Result snapshots by analysis type (0 thickness checker, 1 2D section, 2 3D section).
    int StoreResults(int type);
    // 0, or the code of a failed re-cut; the plane is in model units, null for none.
    int RestoreResults(int type, const hvpexVec3* point, const hvpexVec3* normal, double size);
    int HasResults(int type) const;
    void ClearResults();

    // Exchange-file payload (hvpexImpExpPayload.cpp): 1 on success, 0 on a write error or an unsound file.
    // touchedExisting tells whether bodies that were there before the read were read into.
    int WritePayload(hvpexFileOut& out, const char* analysisType);
    int ReadPayload(hvpexFileIn& in, const char* analysisType, int* touchedExisting = nullptr);
    // Deletes the bodies from this index on.
    void DiscardReadBodies(int first);

    // Floods in flood order: order[q] queued order[childBegin[q]] to order[childEnd[q] - 1]; one flood
    // from each root.
    struct FloodTree {
        std::vector<hvpexLibFacet*> order;
        std::vector<size_t> roots, childBegin, childEnd;
        std::vector<char> done, thin;
        bool sliversApart = false; // the face flood's rule: a sliver gets its mark, no measuring, no report
        // Adds the flood from start into every neighbour floods() accepts, marking them visited.
        template <class Floods> void Grow(hvpexLibFacet* start, Floods floods);
        // Grow into the face's selected, unvisited facets, the same tree built on all threads; false, with
        // nothing changed, when the face's facet ids do not number its facets.
        bool GrowOverFace(hvpexLibFace* face, hvpexLibFacet* start);
        // GrowOverFace's claims on claimsFace's facets, by position; none when its ids do not number them.
        const hvpexLibFace* claimsFace = nullptr;
        std::unique_ptr<std::atomic<uint64_t>[]> claims;
        // Which neighbours each facet of a level won, by its place in the level; written before it is read.
        std::unique_ptr<unsigned char[]> won;
    };

private:
    // f on the given body, or on every body when none is given.
    template <class F> void OnBodies(hvpexLibBody* body, F f) {
        if (body) {
            f(body);
            return;
        }
        for (int i = 0; i < m_bodies.GetCount(); ++i)
            f(GetBody(i));
    }
    struct Run;
    // The run's faces and their facet count; the facets are selected unless `selected` says they are.
    int CollectFaces(Run& run, int count, const int* indices, hvpexLibBody* body, bool selected);
    void MeasureFaces(Run& run);
    void MeasureFace(Run& run, int faceIndex);
    void MeasureFacesByFacet(Run& run);
    static bool SpheresInTasks(const Run& run);
    void MeasureFloodInTasks(Run& run, FloodTree& tree, std::atomic<int>& counter,
                             std::vector<hvpexLibFacet*>& retries);
    void MeasureFloodTask(Run& run, FloodTree& tree, std::atomic<int>& counter, size_t q);
    void MeasureFloodFacet(Run& run, FloodTree& tree, std::atomic<int>& counter, size_t q);
    // Facets to measure, in order, with the face each was reached from: facets[faceStart[i] ..
    // faceStart[i + 1]) from face i, or from none (-1) where faceStart is empty. A list of a large body's
    // facets, so a pointer each and not a pair.
    struct FacetList {
        std::vector<hvpexLibFacet*> facets;
        std::vector<size_t> faceStart;
        int FaceOf(size_t j) const {
            if (faceStart.empty()) return -1;
            return static_cast<int>(std::upper_bound(faceStart.begin(), faceStart.end(), j) -
                                    faceStart.begin()) -
                   1;
        }
    };
    void MeasureListedFacets(Run& run, const FacetList& list, bool sliversApart, std::atomic<int>& counter);
    int MeasureFacet(Run& run, hvpexLibFacet* facet, int faceIndex, bool* ran = nullptr);
    void CheckSphereAtFaceBoundary(Run& run, hvpexLibFacet* facet, int faceIndex);
    int MeasureRemainingFacets(Run& run);
    void RunDeferredRetries(Run& run);

    hvpexPtrArray m_bodies;
    hvpexProgressFn m_progress = nullptr;
    hvpexPtrArray m_snapshots;
    double m_unitScale = -1.0;
};

// One facet of the gap run against the grid over the other set: its distance to the nearest wall within the
// gap distance, handed on to its unvisited neighbours.
int hvpexGapMeasureFacet(hvpexLibFacet* facet, hvpexGrid* grid, double distance);
// The facet's value becomes the estimate of each neighbour not yet visited.
void hvpexHandOnValue(hvpexLibFacet* facet);
// Every facet of the bodies measured on all threads with the values, opposite facets and hand-ons of the
// serial run (bodies, faces and facets in order); 0, or hvpexCancelled with the serial run's results up to
// some facet.
int hvpexGapMeasureInParallel(const std::vector<hvpexLibBody*>& bodies, hvpexGrid* grid, double distance,
                              const hvpexProgressContext& progress, std::atomic<int>* cancel);

// The model's box extents closer than this are equal when the unit scale picks its smallest and largest.
constexpr double kSameExtentTol = 1e-8;

// Power-of-ten exponent that brings |x| into [1, 10]: positive for |x| < 1, negative for |x| > 10.
int hvpexDecimalExponent(double x);
