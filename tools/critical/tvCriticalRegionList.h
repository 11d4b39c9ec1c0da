#pragma once
// What every critical-region list shares: the owned regions in their order, the selection, sorting,
// reversing, filtering by size and the making of regions with the active view's camera.

#include "tvICriticalRegionList.h"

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
    void RemoveSmallerThan(double size) override;
    void SetAlphaAll(float alpha) override;
    void Add(tvCriticalRegion* region) override;
    bool AnyHighlighted() const override;
    hvpexLibFacet* GetHighlightedFacet() const override;
    int FindRegionOf(const hvpexLibFacet* facet) const override;

protected:
    tvICriticalRegionHost* Host() const { return m_host; }
    std::vector<std::unique_ptr<tvCriticalRegion>>& Regions() { return m_regions; }

private:
    tvICriticalRegionHost* m_host;          // not owned
    tvCriticalRegion* m_selected = nullptr; // observed
    std::vector<std::unique_ptr<tvCriticalRegion>> m_regions;
};
