#pragma once
// The per-tool critical-region panel in the left pane of a model's frame, as the shell drives it.

#include <string>

class hvpexImpExpData;

class tvICriticalPanelFormView {
public:
    virtual ~tvICriticalPanelFormView() = default;

    // Locate mode ended: the current tool's view shows the plain results again.
    virtual void ShowPlainResults() = 0;
    // Locate mode started: the region list and the controls are refreshed.
    virtual void Refresh() = 0;
    // Before a tool command in locate mode: the list's selection goes and the 3D view redraws.
    virtual void ClearSelection() = 0;
    // The cut-off inputs; shows their message and returns false when they are wrong.
    virtual bool ValidateInputs() = 0;
    // The region under the window point, on a left release in probe mode during locate mode.
    virtual void PickRegion(int x, int y) = 0;
    virtual void ViewSelectedRegion() = 0;
    // The listed values after the number of decimal places changed.
    virtual void RefreshResults() = 0;
    // The region list of the exchange file.
    virtual void WriteRegionRecords(hvpexImpExpData& data) = 0;
    virtual void ReadRegionRecords(hvpexImpExpData& data) = 0;
    // The range in force and the minimum region size, as the report shows them.
    virtual std::string GetRangeDescription() { return {}; }
    virtual std::string GetMinimumSizeText() { return {}; }
};
