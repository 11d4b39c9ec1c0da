// The gap run's measuring on many threads, with the serial run's values.
//
// A facet's search starts from the value that the facet measured last before it among those that name it as
// a neighbour handed on (its writer), or from its own value when no facet hands one on. So the serial run is
// one chain through set A. Here the chain is cut into pieces that are measured side by side; each piece
// starts a little earlier (a warm-up whose values only seed the piece) and takes the values its own facets
// hand on, as the serial run would. Then one pass in the serial order writes the results: a facet whose
// estimate was not the one the serial run gives it at that point is measured again there, so every facet
// ends with the measurement from the serial run's estimate, and its neighbours are handed its value then.
// Where values hardly change from facet to facet almost every estimate is already the serial one.
#include "hvpexLibraryImpl.h"

#include <algorithm>
#include <unordered_map>

#include "hvpexErrorCode.h"
#include "hvpexLibBody.h"
#include "hvpexLibFace.h"
#include "hvpexLibFacet.h"
#include "hvpexSectionThickness.h"
#include "hvpexThreads.h"
#include "hvpexTolerances.h"

namespace {

// Facets before a piece measured only to seed it.
constexpr int kWarmUp = 512;
// Pieces per thread: dynamic scheduling evens out pieces of unequal cost.
constexpr int kPiecesPerThread = 4;

// Two estimates give the same measurement: below kZeroTol the search starts from the body's size whatever
// the value; above it from twice the value itself.
bool SameEstimate(double a, double b) {
    if (a < kZeroTol && b < kZeroTol) return true;
    return a == b;
}

struct GapChain {
    std::vector<hvpexLibFacet*> facets;    // set A in the serial order, each once
    std::vector<int> writer;               // position of the facet's writer, -1 when none
    std::vector<double> estimate;          // the estimate each facet was measured from
    std::vector<hvpexSectionOutcome> done; // the measurement
    std::vector<char> measured;            // 0 where a cancel stopped the piece first
};

void CollectChain(const std::vector<hvpexLibBody*>& bodies, GapChain* chain) {
    std::unordered_map<const hvpexLibFacet*, int> position;
    int total = 0;
    for (hvpexLibBody* body : bodies)
        total += body->GetFacetCount();
    position.reserve(static_cast<size_t>(total));
    chain->facets.reserve(static_cast<size_t>(total));
    for (hvpexLibBody* body : bodies)
        for (int i = 0; i < body->GetFaceCount(); ++i) {
            hvpexLibFace* face = body->GetFace(i);
            for (int k = 0; k < face->GetFacetCount(); ++k) {
                hvpexLibFacet* f = face->GetFacet(k);
                // A facet met again is visited by then and skipped, as in the serial run.
                if (position.emplace(f, static_cast<int>(chain->facets.size())).second)
                    chain->facets.push_back(f);
            }
        }
    const int n = static_cast<int>(chain->facets.size());
    chain->writer.assign(n, -1);
    // The last earlier facet to name a facet as a neighbour is the last to write it: writers come in order.
    for (int j = 0; j < n; ++j)
        for (int e = 0; e < 3; ++e) {
            auto it = position.find(chain->facets[j]->GetNeighbour(e));
            if (it != position.end() && it->second > j) chain->writer[it->second] = j;
        }
    chain->estimate.assign(n, 0.0);
    chain->done.assign(n, hvpexSectionOutcome{});
    chain->measured.assign(n, 0);
}

// Measures positions [begin, end) from the estimates the serial run would give them if the facets from
// `from` on had the serial values; a writer before `from` is replaced by the facet's own value.
void MeasurePiece(GapChain* chain, int from, int begin, int end, hvpexGrid* grid,
                  const hvpexOperationParams& params, const hvpexProgressContext& progress,
                  std::atomic<int>* cancel, std::atomic<int>* counter) {
    std::vector<double> value(static_cast<size_t>(end - from));
    hvpexSectionOutcome outcome;
    for (int i = from; i < end; ++i) {
        if (cancel->load()) return;
        hvpexLibFacet* f = chain->facets[i];
        const int w = chain->writer[i];
        const double t = w >= from ? value[w - from] : f->GetThickness();
        hvpexSectionThickness::Evaluate(&params, grid, f, t, &outcome);
        value[i - from] = outcome.thickness;
        if (i < begin) continue;
        chain->estimate[i] = t;
        chain->done[i] = outcome;
        chain->measured[i] = 1;
        progress.Report(3, ++*counter, cancel);
    }
}

} // namespace

int hvpexGapMeasureInParallel(const std::vector<hvpexLibBody*>& bodies, hvpexGrid* grid, double distance,
                              const hvpexProgressContext& progress, std::atomic<int>* cancel) {
    // The search reads the body's box; cached here, not by many threads at once.
    for (hvpexLibBody* body : bodies) {
        hvpexBox box;
        body->GetBoundingBox(box);
    }
    GapChain chain;
    CollectChain(bodies, &chain);
    const int n = static_cast<int>(chain.facets.size());
    hvpexOperationParams params;
    params.minThickness = distance;

    const int threads = hvpexThreadCount();
    const int pieces = std::max(1, std::min(n / (4 * kWarmUp) + 1, threads * kPiecesPerThread));
    std::atomic<int> counter{0};
#pragma omp parallel for schedule(dynamic, 1) num_threads(threads)
    for (int p = 0; p < pieces; ++p) {
        const int begin = static_cast<int>(static_cast<long long>(n) * p / pieces);
        const int end = static_cast<int>(static_cast<long long>(n) * (p + 1) / pieces);
        MeasurePiece(&chain, std::max(0, begin - kWarmUp), begin, end, grid, params, progress, cancel,
                     &counter);
    }

    hvpexSectionThickness op;
    for (int i = 0; i < n; ++i) {
        hvpexLibFacet* f = chain.facets[i];
        // A cancel leaves the facets before the first one not measured, as the serial run leaves them.
        if (!chain.measured[i]) return hvpexCancelled;
        const double t = f->GetThickness();
        if (!SameEstimate(t, chain.estimate[i])) {
            if (cancel->load()) return hvpexCancelled;
            hvpexSectionThickness::Evaluate(&params, grid, f, t, &chain.done[i]);
        }
        op.Apply(&params, grid, f, chain.done[i]);
        f->SetVisited(1);
        hvpexHandOnValue(f);
    }
    return cancel->load() ? hvpexCancelled : 0;
}
