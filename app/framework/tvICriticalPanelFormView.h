#pragma once
// The per-tool critical-region panel in the left pane of a model's frame, as the shell, the tools and
// the report drive it.

#include <string>

class QWidget;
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
    // "Less Than 1.00" and the like, and the minimum size as typed (for the report).
    virtual std::string GetRangeDescription() { return {}; }
    virtual std::string GetMinimumSizeText() { return {}; }
    // The result range and the captions, after a method change.
    virtual void UpdateCaptions() = 0;
    virtual void ResetInputs() = 0;
    // After a recomputation with results: the same range is located again.
    virtual void Reapply() = 0;
    // Around a rebuild of a section: the regions keep their elements by reference.
    virtual void BeforeSectionChange() = 0;
    virtual void AfterSectionChange() = 0;
    // When a computation failed, was cancelled or found nothing: no rows, no regions.
    virtual void ResetList() = 0;
    // The form the frame shows in its left pane in locate mode; null for a panel without a window.
    virtual QWidget* GetFormView() { return nullptr; }
};
