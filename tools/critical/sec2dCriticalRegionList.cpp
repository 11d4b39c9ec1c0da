/*
 * Groups section edges whose display value passes a range test into connected regions, and carries
 * those regions over a new cut of the section. FindInRange collects seed edges with their places
 * in a fixed walk order, tvFloodEdgeSeeds groups them by position, and each group becomes a region
 * that is measured and then sorted in with the others. Regions point at edges of the current
 * section, so SaveFacetRefs notes their places in m_kept and RestoreFacetRefs looks those places
 * up once the new section exists. The two are matched by index, so the list must not change
 * between them.
 */
#include "sec2dCriticalRegionList.h"

#include "tvCriticalRegionHost.h"
#include "tvFacetRegionList.h"

#include "hvpexEdge.h"
#include "hvpexLibBody.h"
#include "hvpexLibrary.h"
#include "hvpexLoop.h"
#include "hvpexPointHash.h"
#include "hvpexSectionFace.h"
#include "hvpexTolerances.h"

#include <algorithm>
#include <deque>
#include <memory>

namespace {
// The flood answers with positions in the seed list, so edge and place stay together here and one
// position recovers both.
struct Seed {
    hvpexEdge* edge;
    tvEdgePlace place;
};

// Every edge of the library's section loops, body by body, face by face, the outer loop before the inner
// loops in order.
template <class Fn> void ForEachSectionEdge(hvpexLibrary* library, Fn&& fn) {
    for (int b = 0; library && b < library->GetBodyCount(); ++b) {
        hvpexLibBody* body = library->GetBody(b);
        for (int f = 0; body && f < body->GetSectionFaceCount(); ++f) {
            hvpexSectionFace* face = body->GetSectionFace(f);
            if (!face) continue;
            // Starts at -1 so that l has the numbering of tvEdgePlace::loop: a face with two inner
            // loops gives -1, 0, 1.
            for (int l = -1; l < face->GetInnerLoopCount(); ++l) {
                hvpexLoop* loop = l < 0 ? face->GetOuterLoop() : face->GetInnerLoop(l);
                for (int e = 0; loop && e < loop->GetEdgeCount(); ++e)
                    if (hvpexEdge* edge = loop->GetEdge(e)) fn(edge, tvEdgePlace{b, f, l, e});
            }
        }
    }
}
} // namespace

// Hashes the end points of all seeds, then empties a queue for each seed still free. Two unit
// squares that touch at one corner give a single region of 8 positions; moved apart they give two
// regions of 4.
std::vector<std::vector<size_t>> tvFloodEdgeSeeds(const std::vector<const hvpexEdge*>& seeds) {
    // Cells twice the tolerance: the end points within it of a point lie in at most 2 x 2 x 2 cells.
    hvpexPointHash<size_t> ends(2.0 * kSamePointTol);
    // Each seed goes in under both of its ends, so a neighbour finds it whichever end they share.
    for (size_t i = 0; i < seeds.size(); ++i)
        for (const hvpexVec3* p : {&seeds[i]->GetStart(), &seeds[i]->GetEnd()})
            ends.Insert(p->x, p->y, p->z, i);
    std::vector<char> free(seeds.size(), 1);
    std::vector<std::vector<size_t>> regions;
    std::deque<size_t> queue;
    std::vector<size_t> next;
    for (size_t s = 0; s < seeds.size(); ++s) {
        if (!free[s]) continue;
        std::vector<size_t> region{s};
        free[s] = 0;
        queue.push_back(s);
        while (!queue.empty()) {
            const hvpexEdge& e = *seeds[queue.front()];
            queue.pop_front();
            next.clear();
            for (const hvpexVec3* p : {&e.GetStart(), &e.GetEnd()})
                ends.Visit(p->x, p->y, p->z, kSamePointTol, [&](size_t j) {
                    // The hash only proposes candidates; SharesEndPoint decides. A seed stays free
                    // during the visits, so one that lies near both ends of e, or has both its own
                    // ends near one of them, is pushed more than once.
                    if (free[j] && seeds[j]->SharesEndPoint(e)) next.push_back(j);
                    return false;
                });
            // Seed order, as a walk over all seeds would take them.
            std::sort(next.begin(), next.end());
            // Without this a seed pushed twice would join the region twice, and its length would
            // count twice in the region's sum.
            next.erase(std::unique(next.begin(), next.end()), next.end());
            for (size_t j : next) {
                // Taken on joining, not on leaving the queue, so a later edge of the same region
                // cannot add it again.
                free[j] = 0;
                region.push_back(j);
                queue.push_back(j);
            }
        }
        regions.push_back(std::move(region));
    }
    return regions;
}

sec2dCriticalRegionList::sec2dCriticalRegionList(tvICriticalRegionHost* host) : tvCriticalRegionList(host) {}

sec2dCriticalRegionList::~sec2dCriticalRegionList() = default;

tvCriticalRegion* sec2dCriticalRegionList::NewSection2DRegion(const std::string& title, int loop,
                                                              int sectionFace, int body) {
    auto* region = new sec2dCriticalRegion(title, Host() ? Host()->GetActiveCamera() : nullptr, Host());
    region->SetPlace(loop, sectionFace, body);
    return region;
}

// Adds to the regions already in the list rather than replacing them, and numbers titles from the
// current count: with two regions present the first new one is Area.2. The index first marks the
// new regions only until Sort reorders the list, so the extremes are computed before it.
void sec2dCriticalRegionList::FindInRange(const std::function<bool(double)>& inRange, bool maxFirst) {
    auto& regions = Regions();
    const size_t first = regions.size();
    if (Host()) Host()->DisableMeshColors();
    std::vector<Seed> seeds;
    ForEachSectionEdge(Host() ? Host()->GetLibrary() : nullptr, [&](hvpexEdge* e, const tvEdgePlace& p) {
        const double v = e->GetDisplayValue();
        // An edge whose value is zero or negative is no seed, even where the range would admit it,
        // as "less than 2" would admit 0.
        if (v > 0 && inRange(v)) seeds.push_back({e, p});
    });
    std::vector<const hvpexEdge*> edges;
    edges.reserve(seeds.size());
    for (const Seed& s : seeds)
        edges.push_back(s.edge);
    for (const std::vector<size_t>& members : tvFloodEdgeSeeds(edges)) {
        // A region can span loops that touch, yet carries one place: that of its first seed. The
        // outer loop is walked first, so a region of outer edges and a touching hole of the same
        // face gets loop -1.
        const Seed& seed = seeds[members.front()];
        std::unique_ptr<tvCriticalRegion> made(NewSection2DRegion(
            tvRegionTitle(regions.size()), seed.place.loop, seed.place.face, seed.place.body));
        auto* region = static_cast<sec2dCriticalRegion*>(made.get());
        for (size_t m : members)
            region->AddEdge(seeds[m].edge, seeds[m].place);
        region->ComputeArea();
        region->UpdateColorAndBuffers();
        regions.push_back(std::move(made));
    }
    for (size_t i = first; i < regions.size(); ++i)
        regions[i]->ComputeExtremes(maxFirst);
    Sort();
}

void sec2dCriticalRegionList::Draw() {
    DrawPlain();
}

void sec2dCriticalRegionList::DrawForPicking() {
    DrawPlainForPicking();
}

// Repeated searches can put one edge into several regions; the first in list order wins. The cast
// relies on the list holding only sec2dCriticalRegion objects.
int sec2dCriticalRegionList::FindRegionOfEdge(const hvpexEdge* edge) const {
    if (!edge) return -1;
    for (int i = 0; i < GetCount(); ++i)
        if (static_cast<const sec2dCriticalRegion*>(GetAt(i))->ContainsEdge(edge)) return i;
    return -1;
}

// Copies places and the representative's slot by value, so the records hold no pointer into the
// section about to be replaced.
void sec2dCriticalRegionList::SaveFacetRefs() {
    m_kept.clear();
    for (int i = 0; i < GetCount(); ++i) {
        const auto* r = static_cast<const sec2dCriticalRegion*>(GetAt(i));
        m_kept.push_back(
            {r->GetLoop(), r->GetSectionFace(), r->GetBody(), r->GetRepresentativeSlot(), r->Places()});
    }
}

void sec2dCriticalRegionList::RestoreFacetRefs() {
    hvpexLibrary* library = Host() ? Host()->GetLibrary() : nullptr;
    auto& regions = Regions();
    // Record i stands for region i: a list changed since the records were kept cannot be matched to
    // them, and its regions name elements of the section that is gone.
    if (m_kept.size() != regions.size()) {
        Clear();
        m_kept.clear();
        return;
    }
    size_t out = 0;
    for (size_t i = 0; i < regions.size(); ++i) {
        KeptRegion& k = m_kept[i];
        auto* r = static_cast<sec2dCriticalRegion*>(regions[i].get());
        std::vector<hvpexEdge*> edges;
        std::vector<tvEdgePlace> places;
        int representative = -1;
        for (size_t j = 0; j < k.edges.size(); ++j) {
            hvpexEdge* e = tvResolveSectionEdge(library, k.edges[j]);
            if (!e) continue;
            // The slot shifts when earlier edges are dropped: with representative 3 and edge 1
            // gone, two edges have been kept when j reaches 3, so the new slot is 2.
            if (static_cast<int>(j) == k.representative) representative = static_cast<int>(edges.size());
            edges.push_back(e);
            places.push_back(k.edges[j]);
        }
        if (representative < 0) {
            // The selection must go before the region is destroyed, or the list would keep a
            // pointer to a deleted object.
            if (GetSelected() == r) SetSelected(nullptr);
            regions[i].reset();
            continue;
        }
        r->SetPlace(k.loop, k.sectionFace, k.body);
        r->Rebind(std::move(edges), std::move(places), representative);
        // Closes the gaps in place and keeps the order; out never passes i. Where both are equal,
        // the self-move leaves a unique_ptr intact.
        regions[out++] = std::move(regions[i]);
    }
    regions.resize(out);
    // Records serve one restore: another without a new save finds none and clears a list that has
    // regions.
    m_kept.clear();
}
