/*
 * Collects the facets in range as seeds, then splits them into connected regions with a
 * breadth-first flood over shared vertices. New regions are appended to the list, given their
 * extremes, offered to the derived kind for merging, and finally sorted with the earlier ones.
 */
#include "tvFacetRegionList.h"

#include "tvCriticalRegion.h"
#include "tvCriticalRegionHost.h"

#include "hvpexLibBody.h"
#include "hvpexLibFace.h"
#include "hvpexLibFacet.h"
#include "hvpexLibVertex.h"
#include "hvpexLibrary.h"

#include <deque>
#include <memory>
#include <unordered_set>

std::string tvRegionTitle(size_t n) {
    return "Area." + std::to_string(n);
}

tvFacetRegionList::tvFacetRegionList(tvICriticalRegionHost* host) : tvCriticalRegionList(host) {}

void tvFacetRegionList::FindInRange(const std::function<bool(double)>& inRange, bool maxFirst) {
    auto& regions = Regions();
    // Regions from here on belong to this search; the later steps use it to leave earlier finds
    // alone.
    const size_t first = regions.size();
    if (Host()) Host()->DisableMeshColors();
    hvpexLibrary* library = Host() ? Host()->GetLibrary() : nullptr;

    // The candidates are kept apart from the facets' own flags: the visited flag already carries the
    // edge filter's mark, and a flood through it would take excluded facets into regions.
    struct Seed {
        hvpexLibFacet* facet;
        int body, face;
    };
    std::vector<Seed> seeds;
    for (int b = 0; library && b < library->GetBodyCount(); ++b)
        ForEachFace(*library->GetBody(b), [&](hvpexLibFace& face, int fi) {
            for (int k = 0; k < face.GetFacetCount(); ++k) {
                hvpexLibFacet* f = face.GetFacet(k);
                const double v = f->GetDisplayValue();
                // Zero and negative values never seed a region, even when the range would admit
                // them.
                if (v > 0 && inRange(v) && IsCandidate(*f)) seeds.push_back({f, b, fi});
            }
        });
    std::unordered_set<const hvpexLibFacet*> candidates;
    candidates.reserve(seeds.size());
    for (const Seed& s : seeds)
        candidates.insert(s.facet);

    std::deque<hvpexLibFacet*> queue;
    for (const Seed& s : seeds) {
        hvpexLibFacet* seed = s.facet;
        // Erasing both tests and claims: a seed already absorbed by an earlier region is gone from
        // the set and starts no second one.
        if (!candidates.erase(seed)) continue;
        // The number is the list's size before the region is added: the first is "Area.0", and
        // with two regions kept the next is "Area.2".
        auto region =
            std::unique_ptr<tvCriticalRegion>(MakeRegion(tvRegionTitle(regions.size()), s.body, s.face));
        region->AddFacet(seed);
        queue.push_back(seed);
        while (!queue.empty()) {
            hvpexLibFacet* f = queue.front();
            queue.pop_front();
            for (int i = 0; i < 3; ++i) {
                hvpexLibVertex* v = f->GetVertex(i);
                for (int n = 0; n < v->IncidentCount(); ++n) {
                    hvpexLibFacet* g = v->IncidentFacet(n);
                    // Claimed before it is queued, so a facet reached through several vertices
                    // joins one region once.
                    if (!candidates.erase(g)) continue;
                    region->AddFacet(g);
                    queue.push_back(g);
                }
            }
        }
        region->ComputeArea();
        region->UpdateColorAndBuffers();
        regions.push_back(std::move(region));
    }
    for (size_t i = first; i < regions.size(); ++i)
        regions[i]->ComputeExtremes(maxFirst);
    // Must precede the sort, which may move new regions in front of position first.
    MergeFrom(first, maxFirst);
    Sort();
}
