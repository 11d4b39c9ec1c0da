#include "hvpexLibraryImpl.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstdint>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include <omp.h>

#include "hvpexCursorList.h"
#include "hvpexErrorCode.h"
#include "hvpexFacetRange.h"
#include "hvpexGeometry.h"
#include "hvpexGrid.h"
#include "hvpexKdTreeGrid.h"
#include "hvpexLargeBuffer.h"
#include "hvpexLibBody.h"
#include "hvpexLibVertex.h"
#include "hvpexLibrary.h"
#include "hvpexSectionFace.h"
#include "hvpexThreads.h"
#include "hvpexTolerances.h"

namespace {

int KindOf(hvpexOperationFn op) {
    if (op == &hvpexLibrary::Op1RayThickness) return hvpexOp1Ray;
    if (op == &hvpexLibrary::Op5RayThickness) return hvpexOp5Ray;
    if (op == &hvpexLibrary::OpSphereThickness) return hvpexOpSphere;
    if (op == &hvpexLibrary::OpSphereClearance) return hvpexOpClearance;
    if (op == &hvpexLibrary::OpSectionThickness) return hvpexOpSection;
    return -1;
}

// A sphere run measures a face of at least this many facets on all threads (MeasureFloodInTasks).
constexpr int kTaskFloodFacets = 2048;
// The face index of a measuring whose caller lists its sphere retries itself.
constexpr int kNoRetryList = -2;

// What two threads' writes must keep apart not to share a line of the cache.
constexpr size_t kCacheLine = 64;

// Operations whose value depends only on the facet measured (and the grid): no provisional values, no
// retries, so their facets can be spread over the threads regardless of faces.
bool IsPerFacet(int kind) {
    return kind == hvpexOp1Ray || kind == hvpexOp5Ray || kind == hvpexOpClearance;
}

bool RunsSerially(int kind) {
    return kind == hvpexOpSection || hvpexSerialRequested();
}

// Pairs the forward unit scale of a run with its backward scale on every way out. The hits are classified on
// the geometry as the scale gives it back, as they always were; then the model's own coordinates return. The
// run resets the body's results once it is scaled, so the forward scale keeps no measure point in place.
// The run measures no section face: their results were never scaled forward and stay in model units.
class ScaleGuard {
public:
    ScaleGuard(hvpexLibraryImpl* impl, hvpexLibBody* body, bool active) : m_impl(impl), m_body(body) {
        if (!active) return;
        m_impl->ComputeUnitScale();
        m_impl->ScaleForward(hvpexResultScale::Reset, m_body);
        m_scaled = m_kept = true;
    }
    ~ScaleGuard() {
        Release();
        if (m_kept) m_impl->ReturnGeometry(m_body);
    }
    void Release() {
        if (m_scaled) m_impl->ScaleBack(1, m_body, 0);
        m_scaled = false;
    }

private:
    hvpexLibraryImpl* m_impl;
    hvpexLibBody* m_body;
    bool m_scaled = false;
    bool m_kept = false;
};

} // namespace

int hvpexDecimalExponent(double x) {
    double a = std::fabs(x);
    int n = 0;
    if (a == 0.0 || !std::isfinite(a)) return 0;
    if (a < 1.0) {
        while (a < 1.0) {
            a *= 10.0;
            ++n;
        }
    } else if (a > 10.0) {
        while (a > 10.0) {
            a /= 10.0;
            --n;
        }
    }
    return n;
}

namespace {

std::vector<hvpexLibFace*> FacesOf(hvpexLibBody* body) {
    std::vector<hvpexLibFace*> faces;
    faces.reserve(static_cast<size_t>(body->GetFaceCount()));
    for (int i = 0; i < body->GetFaceCount(); ++i)
        faces.push_back(body->GetFace(i));
    return faces;
}

// What a reset does with the opposite facets. A run's reset drops them all: the run names its own where it
// finds them (a clearance run names none), and an earlier run's would be classified as this run's hits and
// seed its sphere searches. A run that ends without results drops those of every facet it puts back to not
// measured, or a viewer or an exchange file would pair the facet with a hit of the abandoned pass; a -2
// stands through resets and keeps its own. The facade's reset and a snapshot's keep them all.
enum class OppositeReset { Keep, Drop, DropUnmeasured };

// The body's reset on all threads: each facet's own result and the values of its corners, which
// neighbouring facets share and clear alike; the reset deselects every facet. With select each facet is
// selected again in the same pass (a run over every face selects them all as it resets them), and with
// edges each facet's longest edge is listed there in facet order (the run's grid takes its cell size from
// their mean).
void ResetBodyResults(hvpexLibBody* body, OppositeReset opposite = OppositeReset::Keep, bool select = false,
                      double* edges = nullptr) {
    const hvpexFacetRange range(FacesOf(body));
    range.ForEachAt([opposite, select, edges](hvpexLibFacet* f, int, long long at) {
        // What is already as it must be is left unwritten (see ResetOwnResult).
        f->ResetOwnResult();
        if (select) f->SetSelected(1);
        if (edges) edges[at] = f->GetLongestEdge();
        if ((opposite == OppositeReset::Drop ||
             (opposite == OppositeReset::DropUnmeasured && f->GetThickness() == hvpexValueNotMeasured)) &&
            f->GetOppositeFacet())
            f->SetOppositeFacet(nullptr);
        hvpexLibVertex* const* corners = f->GetVertices();
        for (int k = 0; k < 3; ++k)
            corners[k]->ClearValueShared();
    });
}

void SelectFacets(const std::vector<hvpexLibFace*>& faces, int selected) {
    hvpexFacetRange(faces).ForEach([selected](hvpexLibFacet* f, int) { f->SetSelected(selected); });
}

hvpexLibFacet* FirstUnvisited(hvpexLibFace* face) {
    for (int k = 0; k < face->GetFacetCount(); ++k)
        if (!face->GetFacet(k)->IsVisited()) return face->GetFacet(k);
    return nullptr;
}

// A face flood goes on into a neighbour that exists, is on the same face, selected and not yet visited. The
// face is asked first: another face's facets are marked by another thread's flood.
bool FloodsInto(const hvpexLibFacet* nb, const hvpexLibFace* face) {
    return nb && nb->GetFace() == face && nb->IsSelected() && !nb->IsVisited();
}

// Faces from this many facets on find the facets their flood reaches on all threads (ReachInParallel).
constexpr int kParallelReachFacets = 8192;

// Union-find over facet positions whose roots only ever link below a smaller position, so that concurrent
// unions and path halving never make a cycle. The positions are plain ints taken as atomics: the forest
// is as long as the face, and set up on all threads it is not zeroed on one first.
int FindRoot(int* parent, int x) {
    for (;;) {
        int up = std::atomic_ref<int>(parent[x]).load();
        if (up == x) return x;
        const int upper = std::atomic_ref<int>(parent[up]).load();
        if (upper != up) std::atomic_ref<int>(parent[x]).compare_exchange_weak(up, upper);
        x = upper;
    }
}

void Unite(int* parent, int a, int b) {
    for (;;) {
        a = FindRoot(parent, a);
        b = FindRoot(parent, b);
        if (a == b) return;
        if (a < b) std::swap(a, b);
        int root = a;
        if (std::atomic_ref<int>(parent[a]).compare_exchange_strong(root, b)) return;
    }
}

// The facets a face flood from first reaches, in face order and marked visited, found on all threads. The
// flood reaches the connected part of the face that holds first when every step it could take can be taken
// back (the neighbour it enters lists the facet it came from), and positions follow from the facet ids when
// they count up through the face, as a read body's do. False, with nothing changed, when either fails.
// With others given, the face's other facets are marked visited too, and others keeps their marks (not
// accepted, in the face's range).
bool ReachInParallel(hvpexLibFace* face, hvpexLibFacet* first, std::vector<hvpexLibFacet*>& reached,
                     hvpexFacetRange::Marks* others = nullptr) {
    const int n = face->GetFacetCount();
    const int base = face->GetFacet(0)->Id();
    std::unique_ptr<int[]> parent(new int[static_cast<size_t>(n)]);
    const int threads = hvpexThreadCount();
    // The forest is set up before any union, which may link any two of its places; the unions' pass
    // checks each facet's own id and selection as it reads the facet.
#pragma omp parallel for schedule(static) num_threads(threads)
    for (int k = 0; k < n; ++k)
        std::atomic_ref<int>(parent[k]).store(k, std::memory_order_relaxed);
    auto entered = [&](const hvpexLibFacet* f) { return f == first || FloodsInto(f, face); };
    int sound = 1;
#pragma omp parallel for schedule(static) num_threads(threads) reduction(&& : sound)
    for (int k = 0; k < n; ++k) {
        hvpexLibFacet* f = face->GetFacet(k);
        sound = sound && f->Id() - base == k && f->IsSelected();
        if (!sound || !entered(f)) continue;
        for (int e = 0; e < 3; ++e) {
            hvpexLibFacet* nb = f->GetNeighbour(e);
            if (!FloodsInto(nb, face)) continue;
            const long long at = static_cast<long long>(nb->Id()) - base;
            sound = sound && at >= 0 && at < n && face->GetFacet(static_cast<int>(at)) == nb &&
                    nb->HasNeighbour(f);
            if (sound && at > k) Unite(parent.get(), k, static_cast<int>(at));
        }
    }
    if (!sound) {
        hvpexFreeLarge(parent, static_cast<size_t>(n));
        return false;
    }
    const int root = FindRoot(parent.get(), first->Id() - base);
    // A facet is marked visited as soon as it is found in: the test reads only the facet itself and the
    // forest, so no other facet's test sees the mark. The forest goes before the list takes its room: for a
    // body of one face both are as long as the body.
    const hvpexFacetRange range({face});
    hvpexFacetRange::Marks marks = range.Mark([&](hvpexLibFacet* f) {
        const bool in = entered(f) && FindRoot(parent.get(), f->Id() - base) == root;
        if (in || others) f->SetVisited(1);
        return in;
    });
    hvpexFreeLarge(parent, static_cast<size_t>(n));
    reached = range.List(marks, true);
    if (others) *others = std::move(marks);
    return true;
}

} // namespace

struct hvpexLibraryImpl::Run {
    hvpexLibBody* body = nullptr;
    hvpexOperationFn operation = nullptr;
    int kind = -1;
    const hvpexOperationParams* params = nullptr;
    const hvpexBox* filter = nullptr;
    hvpexProgressContext progress;
    // Each on a cache line of its own: every thread reads the flag and counts every facet it measures.
    alignas(kCacheLine) std::atomic<int> cancel{0};
    alignas(kCacheLine) std::atomic<int> measured{0};
    std::vector<hvpexLibFace*> faces;
    // Sphere retries that read facets of other faces, kept per face and run in a fixed order afterwards so
    // that values do not depend on thread timing.
    std::vector<std::vector<hvpexLibFacet*>> retries;
    std::vector<hvpexLibFacet*> lateRetries;
    bool serial = true;
    // The facets of the run's one face that its flood did not reach, marked already visited by the flood's
    // pass (ReachInParallel): the remaining pass lists them from the marks.
    std::unique_ptr<hvpexFacetRange::Marks> unreached;

    // The flag is written only when the report changes it: a store on every facet's report would take its
    // cache line from every other thread each time.
    void Report(unsigned stage, int count) {
        const int was = cancel.load(std::memory_order_relaxed);
        int flag = was;
        progress.Report(stage, count, &flag);
        if (flag != was) cancel.store(flag);
    }
};

hvpexLibraryImpl::~hvpexLibraryImpl() {
    ClearResults();
    for (int i = 0; i < m_bodies.GetCount(); ++i)
        delete m_bodies.At<hvpexLibBody>(i);
}

hvpexLibBody* hvpexLibraryImpl::AddBody(int id, hvpexLibBody* source, const char* file, double scale) {
    hvpexLibBody* body = new (std::nothrow) hvpexLibBody(id, source);
    if (!body) return nullptr;
    m_bodies.Add(body);
    if (file && !body->ImportFile(file, scale)) {
        // A failed read leaves nothing behind: a half-read body would be analysed as if it were the part.
        m_bodies.RemoveAt(m_bodies.GetCount() - 1);
        delete body;
        return nullptr;
    }
    return body;
}

hvpexLibBody* hvpexLibraryImpl::GetBody(int index) const {
    return static_cast<hvpexLibBody*>(m_bodies.GetAt(index));
}

void hvpexLibraryImpl::ComputeUnitScale() {
    if (m_unitScale > 0.0) return;
    hvpexBoxUnionOf extent;
    for (int i = 0; i < m_bodies.GetCount(); ++i) {
        hvpexLibBody* body = GetBody(i);
        if (body->GetFacetCount() == 0 && body->GetSectionFaceCount() == 0) continue;
        hvpexBox b;
        body->GetBoundingBox(b);
        extent.Add(b);
    }
    m_unitScale = 1.0;
    if (!extent.any) return;
    const hvpexBox& all = extent.box;
    double e = all.Extent(0), d = all.Extent(0);
    for (int i = 1; i < 3; ++i) {
        if (all.Extent(i) < e - kSameExtentTol) e = all.Extent(i);
        if (all.Extent(i) > d + kSameExtentTol) d = all.Extent(i);
    }
    if (e > kZeroTol && e < 9.0 - kZeroTol) {
        m_unitScale = std::pow(10.0, hvpexDecimalExponent(e) + 1);
    } else if (d > 1000.0 - kZeroTol) {
        int k = hvpexDecimalExponent(d) + 2;
        if (k < 0) m_unitScale = std::pow(10.0, k);
    }
}

void hvpexLibraryImpl::ApplyUnitScale(int forward, int withResults, hvpexLibBody* body) {
    if (!forward) {
        ScaleBack(withResults, body, withResults);
        ReturnGeometry(body);
        return;
    }
    ScaleForward(withResults ? hvpexResultScale::Scale : hvpexResultScale::Stay, body);
}

void hvpexLibraryImpl::ScaleForward(hvpexResultScale results, hvpexLibBody* body) {
    if (m_unitScale == 1.0 || m_unitScale <= 0.0) return;
    // Multiplied by the scale and then by its inverse, a coordinate need not come back bit for bit: the
    // model-unit geometry is kept for the way back, so that every run measures the same model.
    OnBodies(body, [&](hvpexLibBody* b) {
        b->KeepGeometry(m_unitScale);
        b->Scale(results, m_unitScale);
    });
}

void hvpexLibraryImpl::ScaleBack(int withResults, hvpexLibBody* body, int withSectionResults) {
    if (m_unitScale == 1.0 || m_unitScale <= 0.0) return;
    const double factor = 1.0 / m_unitScale;
    const hvpexResultScale results = withResults ? hvpexResultScale::Scale : hvpexResultScale::Stay;
    OnBodies(body, [&](hvpexLibBody* b) { b->Scale(results, factor, withSectionResults); });
}

void hvpexLibraryImpl::ReturnGeometry(hvpexLibBody* body) {
    OnBodies(body, [](hvpexLibBody* b) { b->ReturnKeptGeometry(); });
}

void hvpexLibraryImpl::ScaleQuery(hvpexVec3* point, hvpexVec3* direction, double* length) const {
    double s = m_unitScale > 0.0 ? m_unitScale : 1.0;
    if (point) *point *= s;
    if (direction) *direction *= s;
    if (length) *length *= s;
}

void hvpexLibraryImpl::ResetAllResults() {
    for (int i = 0; i < m_bodies.GetCount(); ++i)
        ResetBodyResults(GetBody(i));
}

void hvpexLibraryImpl::ResetAfterFailedRun() {
    OnBodies(nullptr, [](hvpexLibBody* b) { ResetBodyResults(b, OppositeReset::DropUnmeasured); });
}

int hvpexLibraryImpl::CollectFaces(Run& run, int count, const int* indices, hvpexLibBody* body,
                                   bool selected) {
    bool section = run.kind == hvpexOpSection;
    int available = section ? body->GetSectionFaceCount() : body->GetFaceCount();
    auto faceAt = [&](int i) -> hvpexLibFace* {
        return section ? static_cast<hvpexLibFace*>(body->GetSectionFace(i)) : body->GetFace(i);
    };
    int total = 0;
    if (indices) { // checked by RunAnalysis before anything was changed
        // A face listed twice is measured once: two threads must never flood the same face.
        std::vector<char> listed(available, 0);
        for (int i = 0; i < count; ++i)
            if (!listed[indices[i]]) {
                listed[indices[i]] = 1;
                run.faces.push_back(faceAt(indices[i]));
            }
    } else {
        for (int i = 0; i < available; ++i)
            run.faces.push_back(faceAt(i));
    }
    if (!section && !selected) SelectFacets(run.faces, 1);
    for (hvpexLibFace* face : run.faces)
        total += face->GetFacetCount();
    return total;
}

int hvpexLibraryImpl::RunAnalysis(const hvpexOperationParams* params, hvpexOperationFn operation,
                                  int bodyIndex, int faceCount, const int* faceIndices,
                                  const hvpexBox* filter) {
    hvpexLibBody* body = GetBody(bodyIndex);
    if (!body || !params || !operation) return hvpexNoOwningBody;
    Run run;
    run.body = body;
    run.operation = operation;
    run.kind = KindOf(operation);
    run.params = params;
    run.filter = filter;
    run.progress = hvpexProgressContext(m_progress);
    run.serial = RunsSerially(run.kind);
    const bool section = run.kind == hvpexOpSection;
    if (faceIndices) {
        int available = section ? body->GetSectionFaceCount() : body->GetFaceCount();
        if (faceCount < 0) return hvpexNoOwningBody;
        for (int i = 0; i < faceCount; ++i)
            if (faceIndices[i] < 0 || faceIndices[i] >= available) return hvpexNoOwningBody;
    }

    int result = hvpexOK;
    ScaleGuard scale(this, body, !section);
    {
        // The clearance diameter is a length in model units like the geometry it is tried against: the run
        // tries it at the run's scale, and the blocked facets' values go back with the others.
        hvpexOperationParams scaledParams;
        if (run.kind == hvpexOpClearance && m_unitScale > 0.0) {
            scaledParams = *params;
            scaledParams.clearanceDiameter *= m_unitScale;
            run.params = &scaledParams;
        }
        bool ready = true;
        // A run over every face selects the facets in its reset: nothing before the measuring reads them,
        // and a failed grid's reset clears them again.
        const bool selectAll = !section && !faceIndices;
        if (!section) {
            // The grid's mean edge is measured in the reset's pass over the facets, and summed in facet
            // order as the body sums it. Every place is written there: the list starts unset.
            const size_t facets = static_cast<size_t>(body->GetFacetCount());
            std::unique_ptr<double[]> edges(new double[facets]);
            ResetBodyResults(body, OppositeReset::Drop, selectAll, edges.get());
            const double meanEdge = hvpexLibBody::MeanOfEdges(edges.get(), facets);
            hvpexFreeLarge(edges, facets);
            body->BuildGrid(run.kind, run.progress, &run.cancel, nullptr, 0.0, meanEdge);
            if (!body->HasValidGrid()) {
                result = hvpexNoValidGrid;
                ResetAfterFailedRun();
                ready = false;
            }
        }
        if (ready) {
            int total = CollectFaces(run, faceCount, faceIndices, body, selectAll);
            run.Report(2, total);
            run.retries.assign(run.faces.size(), {});
            MeasureFaces(run);
            if (!run.cancel.load()) MeasureRemainingFacets(run);
            if (!run.cancel.load()) RunDeferredRetries(run);
            if (run.cancel.load()) {
                result = hvpexCancelled;
                ResetAfterFailedRun();
            }
        }
        scale.Release();
    }
    // The body's facets are deselected in the classifying pass: neither the way back nor the classifying
    // reads the selection, and a failed grid's reset has already cleared it.
    if (!section) ClassifyFacetHits(run.kind == hvpexOp1Ray ? 0 : 2, body);
    return result;
}

void hvpexLibraryImpl::ClassifyFacetHits(int mode, hvpexLibBody* deselected) {
    // Each facet writes only its own contact distance and flags, so the facets are spread over the threads.
    for (int b = 0; b < GetBodyCount(); ++b) {
        hvpexLibBody* body = GetBody(b);
        std::vector<hvpexLibFace*> faces = FacesOf(body);
        std::vector<int> sameSurface;
        for (hvpexLibFace* face : faces)
            sameSurface.push_back(face->GetSurfaceType() == 2 && face->GetSameSurfaceFlag() == 0);
        const bool deselect = body == deselected;
        hvpexFacetRange(std::move(faces)).ForEach([&](hvpexLibFacet* f, int face) {
            if (deselect) f->SetSelected(0);
            // A reset keeps the opposite facet: a facet this run did not measure would get its contact
            // distance and flags from a stale partner.
            if (f->GetThickness() < 0.0) return;
            f->ComputeContactDistance(sameSurface[face]);
            f->ClassifyHit(mode, sameSurface[face]);
        });
    }
}

template <class Floods> void hvpexLibraryImpl::FloodTree::Grow(hvpexLibFacet* start, Floods floods) {
    roots.push_back(order.size());
    order.push_back(start);
    start->SetVisited(1);
    for (size_t q = roots.back(); q < order.size(); ++q) {
        childBegin.push_back(order.size());
        for (int k = 0; k < 3; ++k) {
            hvpexLibFacet* nb = order[q]->GetNeighbour(k);
            if (floods(nb)) {
                order.push_back(nb);
                nb->SetVisited(1);
            }
        }
        childEnd.push_back(order.size());
    }
}

bool hvpexLibraryImpl::FloodTree::GrowOverFace(hvpexLibFace* face, hvpexLibFacet* start) {
    const int n = face->GetFacetCount();
    const int threads = hvpexThreadCountFor(n);
    if (threads <= 1) return false;
    // Level by level, as the queue takes them: a facet is queued by the first of the level before that
    // reaches it, at the first of its neighbours that does. Each level's facets claim the ones they reach
    // with their place in the queue (and the neighbour's number), the lowest claim wins, and the winners
    // are queued in their claimers' order. A claim is never cleared: the facet it won is visited from then
    // on, and later floods of the tree claim with later places.
    const int base = face->GetFacet(0)->Id();
    if (claimsFace != face) {
        claimsFace = face;
        claims.reset();
        won.reset();
        int sound = 1;
#pragma omp parallel for schedule(static) num_threads(threads) reduction(&& : sound)
        for (int k = 0; k < n; ++k)
            sound = sound && face->GetFacet(k)->Id() - base == k;
        if (!sound) return false;
        claims.reset(new std::atomic<uint64_t>[static_cast<size_t>(n)]);
#pragma omp parallel for schedule(static) num_threads(threads)
        for (int k = 0; k < n; ++k)
            claims[k].store(UINT64_MAX, std::memory_order_relaxed);
        won.reset(new unsigned char[static_cast<size_t>(n)]);
    }
    if (!claims) return false;
    auto position = [face, base](const hvpexLibFacet* nb) -> long long {
        return nb && nb->GetFace() == face ? static_cast<long long>(nb->Id()) - base : -1;
    };
    auto key = [](long long q, int k) { return 3 * static_cast<uint64_t>(q) + static_cast<uint64_t>(k); };
    roots.push_back(order.size());
    order.push_back(start);
    start->SetVisited(1);
    // Below this many facets a level costs less on one thread than the threads' waits: a small flood
    // never starts them.
    constexpr size_t kParallelLevel = 64;
    size_t lo = roots.back(), hi = order.size();
    auto serialLevel = [&] {
        for (size_t q = lo; q < hi; ++q) {
            childBegin.push_back(order.size());
            for (int k = 0; k < 3; ++k) {
                hvpexLibFacet* nb = order[q]->GetNeighbour(k);
                if (FloodsInto(nb, face)) {
                    order.push_back(nb);
                    nb->SetVisited(1);
                }
            }
            childEnd.push_back(order.size());
        }
        lo = hi;
        hi = order.size();
    };
    while (lo < hi && hi - lo < kParallelLevel)
        serialLevel();
    if (lo == hi) return true;
    // Each level's bounds by its parity: one thread writes the next level's while the others still read
    // this one's.
    size_t bounds[2][2] = {{lo, hi}, {0, 0}};
#pragma omp parallel num_threads(threads)
    for (int level = 0;; ++level) {
        const size_t levelBegin = bounds[level & 1][0], levelEnd = bounds[level & 1][1];
        if (levelBegin >= levelEnd) break;
        const long long from = static_cast<long long>(levelBegin), to = static_cast<long long>(levelEnd);
        if (levelEnd - levelBegin < kParallelLevel) {
#pragma omp single
            {
                lo = levelBegin;
                hi = levelEnd;
                serialLevel();
                bounds[(level + 1) & 1][0] = lo;
                bounds[(level + 1) & 1][1] = hi;
            }
            continue;
        }
#pragma omp for schedule(static)
        for (long long q = from; q < to; ++q)
            for (int k = 0; k < 3; ++k) {
                hvpexLibFacet* nb = order[q]->GetNeighbour(k);
                if (!FloodsInto(nb, face)) continue;
                std::atomic<uint64_t>& c = claims[position(nb)];
                uint64_t held = c.load(std::memory_order_relaxed);
                while (key(q, k) < held &&
                       !c.compare_exchange_weak(held, key(q, k), std::memory_order_relaxed)) {
                }
            }
#pragma omp for schedule(static)
        for (long long q = from; q < to; ++q) {
            unsigned char bits = 0;
            for (int k = 0; k < 3; ++k) {
                const long long at = position(order[q]->GetNeighbour(k));
                if (at >= 0 && claims[at].load(std::memory_order_relaxed) == key(q, k)) bits |= 1u << k;
            }
            won[static_cast<size_t>(q - from)] = bits;
        }
#pragma omp single
        {
            childBegin.resize(levelEnd);
            childEnd.resize(levelEnd);
            size_t at = levelEnd;
            for (size_t q = levelBegin; q < levelEnd; ++q) {
                childBegin[q] = at;
                at += static_cast<size_t>(std::popcount(static_cast<unsigned>(won[q - levelBegin])));
                childEnd[q] = at;
            }
            order.resize(at);
            bounds[(level + 1) & 1][0] = levelEnd;
            bounds[(level + 1) & 1][1] = at;
        }
#pragma omp for schedule(static)
        for (long long q = from; q < to; ++q) {
            size_t at = childBegin[q];
            for (int k = 0; k < 3; ++k) {
                if (!(won[static_cast<size_t>(q - from)] & (1u << k))) continue;
                hvpexLibFacet* nb = order[q]->GetNeighbour(k);
                order[at++] = nb;
                nb->SetVisited(1);
            }
        }
    }
    return true;
}

void hvpexLibraryImpl::MeasureFaces(Run& run) {
    const int n = static_cast<int>(run.faces.size());
    if (run.serial) {
        for (int i = 0; i < n; ++i)
            MeasureFace(run, i);
        return;
    }
    if (IsPerFacet(run.kind)) {
        MeasureFacesByFacet(run);
        return;
    }
    // A large face would hold one thread for most of the run: such faces spread over all threads, one
    // after the other, and the rest go one face per thread.
    std::vector<char> large(n, 0);
    if (SpheresInTasks(run))
        for (int i = 0; i < n; ++i)
            large[i] = run.faces[i]->GetFacetCount() >= kTaskFloodFacets;
    for (int i = 0; i < n; ++i) {
        if (!large[i] || run.cancel.load()) continue;
        hvpexLibFace* face = run.faces[i];
        FloodTree tree;
        tree.sliversApart = true;
        if (hvpexLibFacet* first = FirstUnvisited(face); first && !tree.GrowOverFace(face, first))
            tree.Grow(first, [face](const hvpexLibFacet* nb) { return FloodsInto(nb, face); });
        MeasureFloodInTasks(run, tree, run.measured, run.retries[i]);
    }
#pragma omp parallel for schedule(static)
    for (int i = 0; i < n; ++i)
        if (!large[i]) MeasureFace(run, i);
}

void hvpexLibraryImpl::MeasureFace(Run& run, int faceIndex) {
    if (run.cancel.load()) return;
    hvpexLibFace* face = run.faces[faceIndex];
    hvpexLibFacet* first = FirstUnvisited(face);
    if (!first) return;
    hvpexFacetQueue queue;
    queue.Push(first);
    first->SetVisited(1);
    while (!queue.IsEmpty()) {
        hvpexLibFacet* f = static_cast<hvpexLibFacet*>(queue.Head());
        queue.Pop();
        if (f->IsSliver()) {
            f->SetThickness(hvpexValueSliver);
        } else {
            if (f->GetThickness() != hvpexValueNoOpposite) MeasureFacet(run, f, faceIndex);
            run.Report(3, ++run.measured);
        }
        if (run.cancel.load()) continue;
        for (int n = 0; n < 3; ++n) {
            hvpexLibFacet* nb = f->GetNeighbour(n);
            if (FloodsInto(nb, face)) {
                queue.Push(nb);
                nb->SetVisited(1);
            }
        }
    }
}

// Sphere floods on all threads. A facet's sphere starts from the value the facet that queued it handed on
// and reads no other facet's value, so each facet is a task that runs once its flood parent has been
// measured and has handed its value on to the facets it queued (the facets RunSphere finds unvisited in the
// serial flood). Retries are listed in flood order, as the serial flood lists them.
bool hvpexLibraryImpl::SpheresInTasks(const Run& run) {
    return run.kind == hvpexOpSphere && !run.serial && omp_get_max_threads() > 1;
}

void hvpexLibraryImpl::MeasureFloodInTasks(Run& run, FloodTree& tree, std::atomic<int>& counter,
                                           std::vector<hvpexLibFacet*>& retries) {
    const size_t n = tree.order.size();
    if (n == 0) return;
    tree.done.assign(n, 0);
    tree.thin.assign(n, 0);
#pragma omp parallel
#pragma omp single
    for (size_t root : tree.roots) {
#pragma omp task default(shared) firstprivate(root)
        MeasureFloodTask(run, tree, counter, root);
    }
    // Facets passed by under a cancel: in flood order, one by one, while the reports take the cancel back.
    for (size_t q = 0; q < n && !run.cancel.load(); ++q)
        if (!tree.done[q]) MeasureFloodFacet(run, tree, counter, q);
    for (size_t q = 0; q < n; ++q)
        if (tree.thin[q]) retries.push_back(tree.order[q]);
}

// The first facet a facet queued is measured next on the same thread: it lies beside it, so its search
// finds the leaves it reads still in the cache, and a chain of them needs no tasks.
void hvpexLibraryImpl::MeasureFloodTask(Run& run, FloodTree& tree, std::atomic<int>& counter, size_t q) {
    for (;;) {
        if (run.cancel.load()) return;
        MeasureFloodFacet(run, tree, counter, q);
        const size_t first = tree.childBegin[q], end = tree.childEnd[q];
        if (first == end) return;
        for (size_t c = first + 1; c < end; ++c) {
#pragma omp task default(shared) firstprivate(c)
            MeasureFloodTask(run, tree, counter, c);
        }
        q = first;
    }
}

void hvpexLibraryImpl::MeasureFloodFacet(Run& run, FloodTree& tree, std::atomic<int>& counter, size_t q) {
    hvpexLibFacet* f = tree.order[q];
    tree.done[q] = 1;
    if (tree.sliversApart && f->IsSliver()) {
        f->SetThickness(hvpexValueSliver);
        return;
    }
    if (f->GetThickness() != hvpexValueNoOpposite) {
        bool ran = false;
        MeasureFacet(run, f, kNoRetryList, &ran);
        if (ran) {
            tree.thin[q] = f->IsThinAtFaceBorder() ? 1 : 0;
            const double v = f->GetThickness();
            const hvpexLibFace* face = f->GetFace();
            for (size_t c = tree.childBegin[q]; c < tree.childEnd[q]; ++c) {
                hvpexLibFacet* child = tree.order[c];
                if (child->GetFace() == face && child->GetThickness() != hvpexValueNoOpposite)
                    child->SetThickness(v);
            }
        }
    }
    if (!tree.sliversApart && run.cancel.load()) return; // the remaining pass stops before its report
    run.Report(3, ++counter);
}

// The face floods of the per-facet operations, spread over the threads by facet: first the floods mark
// which facets they reach (cheap, no measuring), then every reached facet is measured as the flood would.
void hvpexLibraryImpl::MeasureFacesByFacet(Run& run) {
    const int n = static_cast<int>(run.faces.size());
    std::vector<std::vector<hvpexLibFacet*>> reached(n);
    // A large face's flood would keep the other threads waiting: its facets are found on all of them.
    std::vector<char> found(n, 0);
    for (int i = 0; i < n; ++i) {
        hvpexLibFace* face = run.faces[i];
        if (face->GetFacetCount() < kParallelReachFacets) continue;
        hvpexLibFacet* first = FirstUnvisited(face);
        if (!first) {
            found[i] = 1;
            continue;
        }
        // A run of one face has its remaining facets found in the same pass.
        auto others = n == 1 ? std::make_unique<hvpexFacetRange::Marks>() : nullptr;
        found[i] = ReachInParallel(face, first, reached[i], others.get());
        if (found[i]) run.unreached = std::move(others);
    }
#pragma omp parallel for schedule(static)
    for (int i = 0; i < n; ++i) {
        if (found[i]) continue;
        hvpexLibFace* face = run.faces[i];
        hvpexLibFacet* first = FirstUnvisited(face);
        if (!first) continue;
        std::vector<hvpexLibFacet*>& order = reached[i];
        order.push_back(first);
        first->SetVisited(1);
        for (size_t q = 0; q < order.size(); ++q) {
            hvpexLibFacet* f = order[q];
            for (int k = 0; k < 3; ++k) {
                hvpexLibFacet* nb = f->GetNeighbour(k);
                if (FloodsInto(nb, face)) {
                    order.push_back(nb);
                    nb->SetVisited(1);
                }
            }
        }
    }
    size_t total = 0;
    for (const auto& order : reached)
        total += order.size();
    FacetList all;
    all.faceStart.reserve(static_cast<size_t>(n) + 1);
    if (n == 1) {
        all.facets = std::move(reached[0]); // a body of one face, as an STL is: its flood is the list
    } else {
        all.facets.reserve(total);
        for (int i = 0; i < n; ++i) {
            all.faceStart.push_back(all.facets.size());
            all.facets.insert(all.facets.end(), reached[i].begin(), reached[i].end());
            std::vector<hvpexLibFacet*>().swap(reached[i]);
        }
    }
    if (n == 1) all.faceStart.push_back(0);
    all.faceStart.push_back(all.facets.size());
    MeasureListedFacets(run, all, true, run.measured);
}

// The facets are marked visited before they are measured, so one passed by under a cancel would stay
// unmeasured for good if the callback took the cancel back. Passed-by facets are therefore measured once the
// flag clears; while it stays set after the parallel pass, the first of them is measured alone, and its
// report decides, as the next report of a serial flood would.
void hvpexLibraryImpl::MeasureListedFacets(Run& run, const FacetList& list, bool sliversApart,
                                           std::atomic<int>& counter) {
    const long long m = static_cast<long long>(list.facets.size());
    // The flags of a chunk of facets fill a cache line of their own: two threads' chunks sharing a line would
    // pass it back and forth on every facet.
    std::vector<char> flags(list.facets.size() + kCacheLine, 0);
    char* done =
        flags.data() + (kCacheLine - reinterpret_cast<uintptr_t>(flags.data()) % kCacheLine) % kCacheLine;
    // The count is seen only through the reports: without a callback the threads need not share it.
    const bool counting = run.progress.GetFn() != nullptr;
    // True when the facet's measuring is to be reported.
    auto measure = [&](long long j) {
        hvpexLibFacet* f = list.facets[j];
        done[j] = 1;
        if (sliversApart && f->IsSliver()) {
            f->SetThickness(hvpexValueSliver);
            return false;
        }
        if (f->GetThickness() != hvpexValueNoOpposite)
            MeasureFacet(run, f, list.FaceOf(static_cast<size_t>(j)));
        return true;
    };
    long long next = 0; // every facet before it is done
    for (;;) {
        // Dynamic: a facet's cost varies with its neighbourhood far more than with its place in the list. A
        // chunk is one line of flags.
        const long long chunks = (m - next + kCacheLine - 1) / kCacheLine;
#pragma omp parallel for schedule(dynamic, 1)
        for (long long c = 0; c < chunks; ++c) {
            const long long begin = next + c * kCacheLine, end = std::min<long long>(m, begin + kCacheLine);
            // A chunk adds its reports to the shared count once, at its end: an add on every facet's report
            // would take the count's line from every other thread each time. A report counts what was added
            // before the chunk began and the chunk's own reports so far, so the counts rise on each thread
            // and never pass the facets reported. The chunk's last report waits for its add and carries it,
            // so the run's last report carries the whole count.
            const int base = counting ? counter.load(std::memory_order_relaxed) : 0;
            int reported = 0;
            bool held = false;
            for (long long j = begin; j < end; ++j) {
                if (done[j] || run.cancel.load()) continue;
                if (held && !(sliversApart && list.facets[j]->IsSliver())) {
                    held = false;
                    run.Report(3, base + reported);
                    if (run.cancel.load()) continue;
                }
                if (measure(j) && counting) {
                    ++reported;
                    held = true;
                }
            }
            if (reported == 0) continue;
            const int added = counter.fetch_add(reported) + reported;
            if (held) run.Report(3, added);
        }
        while (next < m && done[next])
            ++next;
        if (next == m) return;
        if (!run.cancel.load()) continue;
        while (next < m && !measure(next))
            ++next;
        if (next < m && counting) run.Report(3, ++counter);
        if (run.cancel.load()) return;
    }
}

// ran: whether the operation ran and succeeded (a sphere has then handed its value on). faceIndex
// kNoRetryList: the caller lists the retries itself.
int hvpexLibraryImpl::MeasureFacet(Run& run, hvpexLibFacet* facet, int faceIndex, bool* ran) {
    if (run.filter) {
        hvpexBox box;
        facet->GetBoundingBox(box);
        if (!hvpexBoxesOverlap(box, *run.filter)) return 0;
    }
    int rc = run.operation(facet, run.params);
    if (ran) *ran = rc == 0;
    if (run.kind == hvpexOpSphere && faceIndex != kNoRetryList)
        CheckSphereAtFaceBoundary(run, facet, faceIndex);
    return rc;
}

// The retry of a facet thin at its face's border reads facets of other faces: it is kept and run after the
// loop (RunDeferredRetries).
void hvpexLibraryImpl::CheckSphereAtFaceBoundary(Run& run, hvpexLibFacet* facet, int faceIndex) {
    if (!facet->IsThinAtFaceBorder()) return;
    if (faceIndex >= 0)
        run.retries[faceIndex].push_back(facet);
    else
        run.lateRetries.push_back(facet);
}

int hvpexLibraryImpl::MeasureRemainingFacets(Run& run) {
    const bool marked = run.unreached != nullptr;
    std::vector<hvpexLibFacet*> left =
        marked ? hvpexFacetRange(run.faces).List(*run.unreached, false)
               : hvpexFacetRange(run.faces).Collect([](const hvpexLibFacet* f) { return !f->IsVisited(); });
    run.unreached.reset();
    run.Report(2, static_cast<int>(left.size()));
    if (run.cancel.load()) return 1;
    int counter = 0;
    if (!run.serial && IsPerFacet(run.kind)) {
        // Nothing here depends on the order; the flood only decides which facets are measured, and that is
        // every one left.
        const long long m = static_cast<long long>(left.size());
        if (!marked) {
#pragma omp parallel for schedule(static) num_threads(hvpexThreadCountFor(m))
            for (long long j = 0; j < m; ++j)
                left[j]->SetVisited(1);
        }
        FacetList list; // from no face
        list.facets = std::move(left);
        alignas(kCacheLine) std::atomic<int> shared{0};
        MeasureListedFacets(run, list, false, shared);
        return run.cancel.load() ? 1 : 0;
    }
    if (SpheresInTasks(run)) {
        FloodTree forest;
        // On a body of one face every neighbour lies in it: the face's flood is this one.
        hvpexLibFace* only = run.faces.size() == 1 && run.body->GetFaceCount() == 1 ? run.faces[0] : nullptr;
        for (hvpexLibFacet* start : left)
            if (!start->IsVisited() && !(only && forest.GrowOverFace(only, start)))
                forest.Grow(start, [](const hvpexLibFacet* nb) {
                    return nb && !nb->IsVisited() && nb->IsSelected();
                });
        alignas(kCacheLine) std::atomic<int> shared{0};
        MeasureFloodInTasks(run, forest, shared, run.lateRetries);
        return run.cancel.load() ? 1 : 0;
    }
    for (hvpexLibFacet* start : left) {
        if (run.cancel.load()) return 1;
        if (start->IsVisited()) continue;
        hvpexFacetQueue queue;
        queue.Push(start);
        start->SetVisited(1);
        while (!queue.IsEmpty()) {
            hvpexLibFacet* f = static_cast<hvpexLibFacet*>(queue.Head());
            queue.Pop();
            if (f->GetThickness() != hvpexValueNoOpposite) MeasureFacet(run, f, -1);
            if (run.cancel.load()) return 1;
            run.Report(3, ++counter);
            for (int n = 0; n < 3; ++n) {
                hvpexLibFacet* nb = f->GetNeighbour(n);
                if (nb && !nb->IsVisited() && nb->IsSelected()) {
                    queue.Push(nb);
                    nb->SetVisited(1);
                }
            }
        }
    }
    return 0;
}

void hvpexLibraryImpl::RunDeferredRetries(Run& run) {
    for (auto& list : run.retries)
        for (hvpexLibFacet* f : list)
            RetrySphereAtConcaveEdges(f, run.params);
    for (hvpexLibFacet* f : run.lateRetries)
        RetrySphereAtConcaveEdges(f, run.params);
}

namespace {

int hvpexCountFacets(const std::vector<hvpexLibBody*>& bodies) {
    int n = 0;
    for (hvpexLibBody* body : bodies)
        n += body->GetFacetCount();
    return n;
}

// 1.1 x the smallest mean longest facet edge among the bodies.
double hvpexGapCellSize(const std::vector<hvpexLibBody*>& bodies) {
    double cell = 0.0;
    for (hvpexLibBody* body : bodies) {
        double e = body->MeanLongestEdge();
        if (cell == 0.0 || e < cell) cell = e;
    }
    return 1.1 * cell;
}

void hvpexInsertBodyFacets(hvpexGrid* grid, hvpexLibBody* body, const hvpexProgressContext& progress,
                           std::atomic<int>* cancel, int* inserted) {
    for (int i = 0; i < body->GetFaceCount() && !cancel->load(); ++i) {
        hvpexLibFace* face = body->GetFace(i);
        for (int k = 0; k < face->GetFacetCount(); ++k) {
            grid->Insert(face->GetFacet(k));
            progress.Report(1, ++*inserted, cancel);
        }
    }
}

// One kd-tree over every body of the set; null when it cannot be made or the run is cancelled meanwhile.
hvpexGrid* hvpexBuildGapGrid(const std::vector<hvpexLibBody*>& bodies, const hvpexProgressContext& progress,
                             std::atomic<int>* cancel) {
    hvpexGrid* grid = hvpexCreateGrid(bodies[0], hvpexGapCellSize(bodies), hvpexGrid::KdTree);
    if (!grid) return nullptr;
    // The grid is made from the first body; its root must hold every body of the set, or the facets of the
    // others that lie outside the first one's box would be dropped.
    hvpexBoxUnionOf all;
    for (hvpexLibBody* body : bodies) {
        hvpexBox box;
        body->GetBoundingBox(box);
        all.Add(box);
    }
    static_cast<hvpexKdTreeGrid*>(grid)->SetRootBox(all.box);
    // The gap's measuring asks for nearest facets, neither rays nor spheres.
    grid->ExpectRays(0);
    grid->ExpectSpheres(0);
    int inserted = 0;
    for (hvpexLibBody* body : bodies) {
        if (cancel->load()) break;
        hvpexInsertBodyFacets(grid, body, progress, cancel, &inserted);
        grid->Finalize(nullptr);
    }
    if (cancel->load()) {
        hvpexDeleteGrid(grid);
        return nullptr;
    }
    return grid;
}

// 0, or the first non-zero measuring result; stops early when the run is cancelled.
int hvpexGapMeasureBody(hvpexLibBody* body, hvpexGrid* grid, double distance,
                        const hvpexProgressContext& progress, std::atomic<int>* cancel,
                        std::atomic<int>* counter) {
    for (int i = 0; i < body->GetFaceCount(); ++i) {
        hvpexLibFace* face = body->GetFace(i);
        for (int k = 0; k < face->GetFacetCount(); ++k) {
            const int measured = ++*counter;
            if (cancel->load()) return 0;
            hvpexLibFacet* f = face->GetFacet(k);
            if (f->IsVisited()) continue;
            int result = hvpexGapMeasureFacet(f, grid, distance);
            progress.Report(3, measured, cancel);
            if (result != 0) return result;
        }
    }
    return 0;
}

} // namespace

int hvpexLibraryImpl::RunGapAnalysis(hvpexLibBody** setA, int countA, hvpexLibBody** setB, int countB,
                                     double distance, const hvpexProgressContext& progress,
                                     std::atomic<int>* cancel) {
    std::vector<hvpexLibBody*> a, b;
    for (int i = 0; setA && i < countA; ++i)
        if (setA[i] && setA[i]->GetFacetCount() > 0) a.push_back(setA[i]);
    for (int i = 0; setB && i < countB; ++i)
        if (setB[i] && setB[i]->GetFacetCount() > 0) b.push_back(setB[i]);
    if (b.empty()) return hvpexNoValidGrid; // nothing to measure against
    progress.Report(0, hvpexCountFacets(b), cancel);
    hvpexGrid* grid = hvpexBuildGapGrid(b, progress, cancel);
    if (!grid) return cancel->load() ? hvpexCancelled : hvpexNoValidGrid;
    // A second run on the same set must measure again: the flags of the last run would hide every facet.
    for (hvpexLibBody* body : a)
        for (int i = 0; i < body->GetFaceCount(); ++i)
            for (int k = 0; k < body->GetFace(i)->GetFacetCount(); ++k)
                body->GetFace(i)->GetFacet(k)->SetVisited(0);

    progress.Report(2, hvpexCountFacets(a), cancel);
    std::vector<int> results(a.size(), 0);
    if (hvpexThreadCount() > 1) {
        results.assign(1, hvpexGapMeasureInParallel(a, grid, distance, progress, cancel));
    } else {
        // Each facet's search starts from the value its last measured neighbour handed on: one chain in the
        // order of bodies, faces and facets.
        std::atomic<int> counter{0};
        for (size_t i = 0; i < a.size() && !cancel->load(); ++i)
            results[i] = hvpexGapMeasureBody(a[i], grid, distance, progress, cancel, &counter);
    }
    hvpexDeleteGrid(grid);
    if (cancel->load()) return hvpexCancelled;
    for (int rc : results)
        if (rc != 0) return rc;
    return 0;
}
