#pragma once
// The 2D section tool's critical-region panel: the section panel with length captions and regions of
// section edges.

#include "sec3dCriticalPanelFormView.h"

class sec2dCriticalPanelFormView : public sec3dCriticalPanelFormView {
public:
    explicit sec2dCriticalPanelFormView(qmMetaTool* tool, QWidget* parent = nullptr);

protected:
    std::string SizeCaption() const override;
    std::string SizeUnit() const override;
    tvCriticalRegion* RegionFromRecord(tvICriticalRegionList& list, const hvpexImpExpRegion& record) override;
};
