#pragma once
// The 3D section tool's critical-region panel: its captions, picks through the section view, the plane
// steps, the regions kept by reference while the section is rebuilt, and the regions of the exchange
// file's section record. The 2D section's panel shares all but the captions and the kind of region.

#include "tvCriticalPanelFormView.h"

class sec3dCriticalPanelFormView : public tvCriticalPanelFormView {
public:
    explicit sec3dCriticalPanelFormView(qmMetaTool* tool, QWidget* parent = nullptr);

    void BeforeSectionChange() override;
    void AfterSectionChange() override;

protected:
    std::string MinCaption() const override;
    std::string MaxCaption() const override;
    std::string SizeCaption() const override;
    std::string SizeUnit() const override;
    int PickAt(int x, int y) override;
    bool HasPlaneSteps() const override { return true; }
    hvpexImpExpRegionList* RegionBlock(hvpexImpExpData& exchange) const override;
    tvCriticalRegion* RegionFromRecord(tvICriticalRegionList& list, const hvpexImpExpRegion& record) override;
};
