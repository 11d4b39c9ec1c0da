#pragma once
// The critical-region panel: the user's range and minimum size, Apply, and the regions found, listed,
// filtered, picked, edited and exported. The regions live in the tool's critical-region list; the panel
// looks the tool's document and list up afresh for every operation. The per-tool panels give the
// captions and the pick. The section tools' panels also step the section plane by a fixed offset and
// locate the same range again on every step.

#include "tvColorFormView.h"
#include "tvCriticalInputs.h"
#include "tvICriticalPanelFormView.h"

#include <string>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;
class hvpexImpExpRegion;
class hvpexImpExpRegionList;
class qmMetaDoc;
class tvCriticalRegion;
class qmMetaTool;
class tvCriticalRegionListCtrl;
class hvpexImpExpRegion;
class hvpexImpExpRegionList;
class tvCriticalRegion;
class tvICriticalRegionList;

class tvCriticalPanelFormView : public tvColorFormView, public tvICriticalPanelFormView {
public:
    explicit tvCriticalPanelFormView(qmMetaTool* tool, QWidget* parent = nullptr);
    ~tvCriticalPanelFormView() override;

    void ShowPlainResults() override;
    void Refresh() override;
    void ClearSelection() override;
    bool ValidateInputs() override;
    void PickRegion(int x, int y) override;
    void ViewSelectedRegion() override;
    void RefreshResults() override;
    void WriteRegionRecords(hvpexImpExpData& data) override;
    void ReadRegionRecords(hvpexImpExpData& data) override;
    std::string GetRangeDescription() override;
    std::string GetMinimumSizeText() override;
    void UpdateCaptions() override;
    void ResetInputs() override;
    void Reapply() override;
    void BeforeSectionChange() override {}
    void AfterSectionChange() override {}
    void ResetList() override;
    QWidget* GetFormView() override { return this; }

    // The buttons and the list's controls (also the tests' entry).
    void OnApply();
    void OnReset();
    void OnDeselect();
    // Export Regions: the listed rows, in their order, as annotation XML in a file the user chooses.
    void OnExportRegions();
    void OnFilterChanged(int index);
    void OnRangeChanged(int index);
    void OnVisibilityChanged(int percent);
    // Check box "Multiple Section Planes:".
    void OnMultiplePlanes(bool checked);
    // "<<" (-1) and ">>" (+1): the plane moved by one offset step and the range located on it again.
    void OnStepPlane(int direction);

    tvCriticalRegionListCtrl* GetListCtrl() const { return m_list; }
    QComboBox* GetRangeList() const { return m_range; }
    QComboBox* GetFilterList() const { return m_filter; }
    QLineEdit* GetFirstEdit() const { return m_first; }
    QLineEdit* GetSecondEdit() const { return m_second; }
    QLineEdit* GetSizeEdit() const { return m_size; }
    QPushButton* GetApplyButton() const { return m_apply; }
    QPushButton* GetExportButton() const { return m_export; }
    QLabel* GetCountLabel() const { return m_count; }
    QSlider* GetVisibilitySlider() const { return m_visibility; }
    QCheckBox* GetMultiplePlanesBox() const { return m_multiple; }
    QLineEdit* GetOffsetStepEdit() const { return m_stepEdit; }
    QPushButton* GetPlaneDownButton() const { return m_planeDown; }
    QPushButton* GetPlaneUpButton() const { return m_planeUp; }
    QLabel* GetPlaneCounterLabel() const { return m_planeCount; }
    int GetPlaneCounter() const { return m_planeCounter; }
    float GetOffsetStep() const { return m_offsetStep; }

protected:
    // The per-tool captions of the two range labels, the size label and the size unit.
    virtual std::string MinCaption() const { return {}; }
    virtual std::string MaxCaption() const { return {}; }
    virtual std::string SizeCaption() const { return {}; }
    virtual std::string SizeUnit() const { return {}; }
    // The region at the window point through the tool's view; -1 when none. The base picks nothing.
    virtual int PickAt(int x, int y);
    // The section tools' panels step the plane; the others hide the multiple-planes controls.
    virtual bool HasPlaneSteps() const { return false; }
    // The region-list block of the tool's record in the exchange file (the checker's by default).
    virtual hvpexImpExpRegionList* RegionBlock(hvpexImpExpData& exchange) const;
    // A region of the tool's kind made from a stored record; null when the record's representative names
    // nothing in this model. By default the extremes are computed again (minimum first); the section
    // kinds keep the record's.
    virtual tvCriticalRegion* RegionFromRecord(tvICriticalRegionList& list, const hvpexImpExpRegion& record);

    qmMetaTool* Tool() const { return m_tool; }
    qmMetaDoc* Doc() const;
    tvICriticalRegionList* RegionList() const;
    void RedrawView();

private:
    void Build();
    void Locate();
    void ReadInputs();
    void WriteInputs();
    void UpdateApply();
    void UpdateExport();
    void ApplyModelVisibility();
    void SetCount(int count);
    void FillAfterLocate();
    bool CheckOffsetStep();
    void ResetMultiplePlanes();
    void EnableStepControls();
    void UpdatePlaneNavigation();
    void ShowPlaneNavigation(bool shown);
    void ShowPlaneCounter();
    bool IsLocateMode() const;

    qmMetaTool* m_tool; // not owned
    tvCriticalInputs m_inputs;
    bool m_redrawSuppressed = false;
    float m_offsetStep = 5.0f;
    // Offset steps taken from the starting plane (negative below it).
    int m_planeCounter = 0;

    QGroupBox* m_definition = nullptr;
    QLabel* m_minCaption = nullptr;
    QLabel* m_maxCaption = nullptr;
    QLabel* m_minValue = nullptr;
    QLabel* m_maxValue = nullptr;
    QLabel* m_units[4] = {};
    QComboBox* m_range = nullptr;
    QLineEdit* m_first = nullptr;
    QLineEdit* m_second = nullptr;
    QLabel* m_sizeCaption = nullptr;
    QLineEdit* m_size = nullptr;
    QLabel* m_sizeUnit = nullptr;
    QPushButton* m_apply = nullptr;
    QGroupBox* m_results = nullptr;
    QLabel* m_count = nullptr;
    QComboBox* m_filter = nullptr;
    tvCriticalRegionListCtrl* m_list = nullptr;
    QPushButton* m_export = nullptr;
    QSlider* m_visibility = nullptr;
    QPushButton* m_deselect = nullptr;
    QPushButton* m_reset = nullptr;
    QCheckBox* m_multiple = nullptr;
    QLabel* m_stepLabel = nullptr;
    QLineEdit* m_stepEdit = nullptr;
    QLabel* m_stepUnit = nullptr;
    QPushButton* m_planeDown = nullptr;
    QPushButton* m_planeUp = nullptr;
    QLabel* m_planeLabel = nullptr;
    QLabel* m_planeCount = nullptr;
};
