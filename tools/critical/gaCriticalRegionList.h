#pragma once
// Gap analysis' critical-region list: regions of the reference surface's facets whose gap lies in the
// range, grown over shared vertices. Every measured facet takes part (no edge filter), and regions are
// neither merged nor renumbered: the gap has no opposite wall to merge across. Drawn as the thickness
// checker's regions.

#include "tckCriticalRegionList.h"

class gaCriticalRegionList : public tckCriticalRegionList {
public:
    // A host that is a gaICriticalRegionHost limits the search to the reference bodies; any other host
    // has every body of its library searched.
    explicit gaCriticalRegionList(tvICriticalRegionHost* host);

    tvCriticalRegion* NewRegion(const std::string& title) override;

protected:
    void ForEachFace(hvpexLibBody& body, const std::function<void(hvpexLibFace&, int)>& fn) override;
    bool IsCandidate(const hvpexLibFacet&) const override { return true; }
    void MergeFrom(size_t, bool) override {}
};
