/*
 * Stands in for the panel interfaces so that callers need no null checks. Yes-or-no checks on
 * input answer true, so a command that validates first still goes ahead, while lookups answer
 * false, zero, -1 or empty text. Output parameters are mostly left unwritten, so a caller has to
 * initialise them before asking. The only state kept is the height last given to the collapsible
 * panel.
 */
#pragma once
// Panels that do nothing, for tool documents until the real panels exist: every query answers as an
// empty panel would (no regions, no boundaries) and every command is accepted and ignored.

#include "tvICollapsiblePanel.h"
#include "tvICriticalPanelFormView.h"
#include "tvIPanelDlgColorBand.h"
#include "tvIPanelDlgSectionPlane.h"
#include "tvPanelInterfaces.h"

// GetFormView is not overridden, so the interface's null applies and the frame has no form to show
// in locate mode.
class tvNullCriticalPanel : public tvICriticalPanelFormView {
public:
    void ShowPlainResults() override {}
    void Refresh() override {}
    void ClearSelection() override {}
    // True means that no input is wrong; false would tell the caller that a message had been shown
    // and stop its command.
    bool ValidateInputs() override { return true; }
    void PickRegion(int, int) override {}
    void ViewSelectedRegion() override {}
    void RefreshResults() override {}
    // Neither record call touches the exchange data: nothing is added on writing and nothing is
    // taken out on reading.
    void WriteRegionRecords(hvpexImpExpData&) override {}
    void ReadRegionRecords(hvpexImpExpData&) override {}
    std::string GetRangeDescription() override { return {}; }
    std::string GetMinimumSizeText() override { return {}; }
    void UpdateCaptions() override {}
    void ResetInputs() override {}
    void Reapply() override {}
    void BeforeSectionChange() override {}
    void AfterSectionChange() override {}
    void ResetList() override {}
};

class tvNullCollapsiblePanel : public tvICollapsiblePanel {
public:
    void Create(const std::string&) override {}
    void Close() override {}
    void UpdateWidth() override {}
    // No section exists, so -1 is returned; the dialog is neither reparented nor kept, and stays
    // entirely with its creator.
    int AddSection(const std::string&, int, QWidget*, int) override { return -1; }
    void SetHeight(int height) override { m_height = height; }
    void FitToFrame() override {}
    void ExpandSection(QWidget*, bool) override {}
    void RedrawWindow() override {}
    // Not part of the interface, so it can be read only through this concrete type.
    int Height() const { return m_height; }

private:
    int m_height = 0;
};

class tvNullSectionPlanePanel : public tvIPanelDlgSectionPlane {
public:
    void NewPlane() override {}
    void RestoreFromSection() override {}
    void SelectPlaneKind(int) override {}
    void Calculate() override {}
    void OnPlaneDefined(int) override {}
    void CancelCreateDialog() override {}
    // Zero is none of the mesh sizes a real panel computes, so it must not be used as an element
    // length or divisor.
    double GetResolution() override { return 0.0; }
    void SetResolutionPosition(int) override {}
    void ClearPointTexts() override {}
    void ShowPlaneInView() override {}
    void OnPointPicked(const hvpexVec3&, int, int) override {}
    void ShowCalculate(bool) override {}
    void DeletePlane() override {}
    void DrawLabel(const hvpexVec3&, const std::string&) override {}
    // False tells the caller that there is no current plane and that the vector still holds its
    // old contents; the normal below works the same way.
    bool GetPlanePoint(hvpexVec3&) override { return false; }
    bool GetPlaneNormal(hvpexVec3&) override { return false; }
    void SetPlaneNormal(const hvpexVec3&) override {}
    void ReversePlaneNormal() override {}
    void MoveByStep(double, const hvpexVec3&) override {}
    bool IsPlaneShown() const override { return false; }
    std::string GetPlaneKindText() override { return {}; }
    // The three arrays are not written, so their contents mean nothing after the call.
    int GetPlanePoints(float[3], float[3], float[3]) override { return 0; }
    // The one non-empty text here, taken from the four answers the interface allows.
    std::string GetResolutionText() override { return "Undefined"; }
    float GetOffset() override { return 0.0f; }
    // Leaves the block as the caller prepared it, so its initial values are what an export would
    // hold.
    void SaveState(hvpexImpExpPlane&) override {}
    void RestoreState(const hvpexImpExpPlane&) override {}
    void SetStepText(const std::string&) override {}
    double GetStep() override { return 0.0; }
    bool StepPlane(int) override { return false; }
};

// The three operations every panel dialog shares, for a panel that is in no side panel.
template <class Interface> class tvNullPanelDlg : public Interface {
public:
    int AddToPanel(const std::string&, int, int) override { return -1; }
    void Expand(bool) override {}
    // Reports that no value was refused, in both directions, so callers do not abort.
    bool UpdateData(bool) override { return true; }
};

// Also relies on the interface's defaults: ApplyRange ends in an empty SetRange and leaves the
// range alone, and ColorOfValue reports nothing found.
class tvNullColorBandPanel : public tvNullPanelDlg<tvIPanelDlgColorBand> {
public:
    void Rebuild(int) override {}
    // The value stays untouched, as the interface promises for a band without boundaries, so a
    // caller's starting value survives.
    void GetMin(double&) const override {}
    void GetMax(double&) const override {}
    int GetBandCount() const override { return 0; }
    void GetBandRange(int, double&, double&) const override {}
    double GetBandShare(int) const override { return 0.0; }
    double GetTotalArea() const override { return 0.0; }
    bool IsDiscrete() const override { return true; }
    // Black is written out here, unlike the range queries above, so the caller can use the
    // channels at once.
    void GetBandColor(int, double rgb[3]) const override { rgb[0] = rgb[1] = rgb[2] = 0.0; }
    void GetOutsideColor(int, double rgb[3]) const override { rgb[0] = rgb[1] = rgb[2] = 0.0; }
    void WriteExportBlock(hvpexImpExpColorBand&) override {}
    void ReadExportBlock(const hvpexImpExpColorBand&) override {}
    void Refresh() override {}
};

class tvNullSummaryPanel : public tvNullPanelDlg<tvIPanelDlgSummary> {
public:
    void Refresh() override {}
    void ClearSummary() override {}
    void FillSummary() override {}
};
