#pragma once
// The 2D section tool's critical-region list: regions of the edges of every outer and inner loop of every
// section face of every body, grown over shared end points, kept by place while the section is cut again.

#include "sec2dCriticalRegion.h"
#include "tvCriticalRegionList.h"

#include <cstddef>
#include <vector>

class sec2dCriticalRegionList : public tvCriticalRegionList {
public:
    explicit sec2dCriticalRegionList(tvICriticalRegionHost* host);
    ~sec2dCriticalRegionList() override;

    // Null: the regions of this list belong to a section loop.
    tvCriticalRegion* NewRegion(const std::string&) override { return nullptr; }
    tvCriticalRegion* NewSection2DRegion(const std::string& title, int loop, int sectionFace,
                                         int body) override;
    void DrawForPicking() override;
    void Draw() override;
    void SaveFacetRefs() override;
    // Edges that name nothing in the new section are dropped; a region whose representative is gone
    // leaves the list.
    void RestoreFacetRefs() override;
    int FindRegionOf(const hvpexLibFacet*) const override { return -1; }
    int FindRegionOfEdge(const hvpexEdge* edge) const override;

protected:
    void FindInRange(const std::function<bool(double)>& inRange, bool maxFirst) override;

private:
    struct KeptRegion {
        int loop, sectionFace, body, representative;
        std::vector<tvEdgePlace> edges;
    };
    std::vector<KeptRegion> m_kept;
};

// The regions that seed edges form when each grows breadth first from its first seed over the seeds that
// share an end point with an edge taken (hvpexEdge::SharesEndPoint), neighbours taken in seed order: the
// seed positions of each region in the order they joined it, regions in the order of their first seed.
// An end-point hash finds the neighbours, so the work grows with the seeds, not with their square.
std::vector<std::vector<size_t>> tvFloodEdgeSeeds(const std::vector<const hvpexEdge*>& seeds);
