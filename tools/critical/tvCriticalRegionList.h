#pragma once
// What every critical-region list shares: the owned regions in their order, the selection, sorting,
// reversing, filtering by size and the making of regions with the active view's camera.

#include "tvICriticalRegionList.h"

#include <functional>
#include <memory>
#include <vector>

class tvICriticalRegionHost;

class tvCriticalRegionList : public tvICriticalRegionList {
public:
    explicit tvCriticalRegionList(tvICriticalRegionHost* host);
    // Regions still held are deleted too (the owners clear first).
    ~tvCriticalRegionList() override;

    void Sort() override;
    void Clear() override;
    int GetCount() const override { return static_cast<int>(m_regions.size()); }
    tvCriticalRegion* GetAt(int index) const override { return m_regions[static_cast<size_t>(index)].get(); }
    void SetSelected(tvCriticalRegion* region) override { m_selected = region; }
    tvCriticalRegion* GetSelected() const override { return m_selected; }
    void RedrawActiveView() override;
    void Reverse() override;
    // The range tests of the three searches (strict, half a display unit inside the limits).
    void FindBelow(float cut) override;
    void FindAbove(float cut) override;
    void FindBetween(float low, float high) override;
    void RemoveSmallerThan(double size) override;
    void SetAlphaAll(float alpha) override;
    void Add(tvCriticalRegion* region) override;
    bool AnyHighlighted() const override;
    hvpexLibFacet* GetHighlightedFacet() const override;
    int FindRegionOf(const hvpexLibFacet* facet) const override;

protected:
    // Appends the regions of the elements whose value v > 0 passes the test; their extremes come maximum
    // first when maxFirst (after "Less Than", so the representative is the smallest value's element).
    virtual void FindInRange(const std::function<bool(double)>& inRange, bool maxFirst) = 0;
    // The section lists draw through their tool's view: every region, then the selection's emphasis;
    // for picking, every region under the GL name of its position.
    void DrawPlain();
    void DrawPlainForPicking();

    tvICriticalRegionHost* Host() const { return m_host; }
    std::vector<std::unique_ptr<tvCriticalRegion>>& Regions() { return m_regions; }

private:
    tvICriticalRegionHost* m_host;          // not owned
    tvCriticalRegion* m_selected = nullptr; // observed
    std::vector<std::unique_ptr<tvCriticalRegion>> m_regions;
};
