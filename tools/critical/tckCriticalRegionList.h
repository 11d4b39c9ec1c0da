#pragma once
// The thickness checker's critical-region list: regions of the facets of every face of every body whose
// display value lies in the range, grown over shared vertices; regions facing each other across the
// wall, or lying on the same pair of faces, are merged into one.

#include "tvFacetRegionList.h"

class tckCriticalRegionList : public tvFacetRegionList {
public:
    explicit tckCriticalRegionList(tvICriticalRegionHost* host);
    ~tckCriticalRegionList() override;

    tvCriticalRegion* NewRegion(const std::string& title) override;
    void DrawForPicking() override;
    void Draw() override;

protected:
    void ForEachFace(hvpexLibBody& body, const std::function<void(hvpexLibFace&, int)>& fn) override;
    bool IsCandidate(const hvpexLibFacet& facet) const override;
    tvCriticalRegion* MakeRegion(const std::string& title, int body, int face) override;
    // Regions facing each other across the wall, or on the same pair of faces, become one; renumbered.
    void MergeFrom(size_t first, bool maxFirst) override;

private:
    void DrawAll(bool forPicking);
};
