#pragma once
// The thickness checker's critical-region list: regions of the facets of every face of every body whose
// display value lies in the range, grown over shared vertices; regions facing each other across the
// wall, or lying on the same pair of faces, are merged into one.

#include "tvCriticalRegionList.h"

#include <functional>

class hvpexLibFacet;

class tckCriticalRegionList : public tvCriticalRegionList {
public:
    explicit tckCriticalRegionList(tvICriticalRegionHost* host);
    ~tckCriticalRegionList() override;

    void FindBelow(float cut) override;
    void FindAbove(float cut) override;
    void FindBetween(float low, float high) override;
    tvCriticalRegion* NewRegion(const std::string& title) override;
    void DrawForPicking() override;
    void Draw() override;

private:
    // The search's frame: seeds by the test, regions grown, extremes (maximum first for "Less Than"),
    // merge and renumber, sort.
    void Find(const std::function<bool(double)>& inRange, bool maxFirst);
    void MergeFrom(size_t first, bool maxFirst);
    void DrawAll(bool forPicking);
};
