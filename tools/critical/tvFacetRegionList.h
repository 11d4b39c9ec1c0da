#pragma once
// The search that the facet lists share: seeds are the facets whose display value passes the range test,
// regions grow from them over shared vertices through the other seeds, get their extremes (maximum first
// after "Less Than", so the representative is the smallest value's facet) and are sorted. The kinds say
// which faces are searched, which facets may take part, how a region is made and what follows.

#include "tvCriticalRegionList.h"

#include <cstddef>
#include <functional>
#include <string>

class hvpexLibBody;
class hvpexLibFace;
class hvpexLibFacet;

class tvFacetRegionList : public tvCriticalRegionList {
public:
    explicit tvFacetRegionList(tvICriticalRegionHost* host);

protected:
    void FindInRange(const std::function<bool(double)>& inRange, bool maxFirst) override;
    // The searched faces of a body with their positions, in order.
    virtual void ForEachFace(hvpexLibBody& body, const std::function<void(hvpexLibFace&, int)>& fn) = 0;
    virtual bool IsCandidate(const hvpexLibFacet&) const { return true; }
    // A region for a seed of the body and face at these positions.
    virtual tvCriticalRegion* MakeRegion(const std::string& title, int body, int face) = 0;
    // After the extremes of the regions from position first on.
    virtual void MergeFrom(size_t, bool) {}
};

// "Area." and the number.
std::string tvRegionTitle(size_t n);
