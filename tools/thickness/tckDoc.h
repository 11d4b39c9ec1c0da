#pragma once
// The thickness checker on one opened model: the method dialog's choices, the run (progress, run record,
// the toolkit's measurement, post-processing), the kept and restored results, the side panels and the
// tool record of the exchange file.

#include "qmMetaDoc.h"
#include "tvICollapsiblePanel.h"
#include "tvICriticalPanelFormView.h"
#include "tvIPanelDlgColorBand.h"
#include "tvPanelInterfaces.h"
#include "tvSelectMethodDlg.h"

#include <cstdint>
#include <ctime>
#include <memory>

class tckResults;
class tckView;
class tvDebugToolDlg;
class tvModelDocument;

class tckDoc : public qmMetaDoc {
public:
    // The change-method hot key.
    static constexpr int kCmdChangeMethod = 32806;

    tckDoc(CNativeTVDoc* document, qmMetaTool* tool);
    ~tckDoc() override;

    tvICollapsiblePanel* GetSidePanel() override { return m_sidePanel; }
    tvIPanelDlgCalculateMethod* GetMethodPanel() override { return m_methodPanel; }
    tvIPanelDlgColorBand* GetColorBandPanel() override { return m_colorBand; }
    tvIPanelDlgSummary* GetSummaryPanel() override { return m_summaryPanel; }
    qmMetaView* CreateView(CNativeTVView* view) override;
    bool IsRunning() override { return m_running != 0; }
    bool Compute() override;
    void GetRange(double& min, double& max) override;
    double GetAverage() override;
    double GetAverageInRange(const double& lo, const double& hi) override;
    // The processing time of the last computation in whole seconds ("Total Time").
    int GetResultCount() override { return static_cast<int>(m_processingTime); }
    bool HasResults() override { return m_results != nullptr; }
    void EndAnalysis() override;
    bool ConfirmStart() override;
    tvSelectMethodDlg* GetMethodDialog() override { return m_methodDialog.get(); }
    // Runs the method dialog and applies what changed.
    void ShowMethodDialog() override;
    // The change-method hot key goes to the method panel.
    void OnToolCommand(int commandId) override;
    int ApplyMethodChange() override;
    double GetValueAt(const hvpexVec3& point) override;
    void WriteExportData(hvpexImpExpData* data) override;
    void ReadImportData(hvpexImpExpData* data) override;
    int GetMethodOptionFlag() override { return m_methodDialog->m_ignoreEdges; }
    double GetMethodOptionValue() override;
    void ApplyMethodOptions() override;
    void GetCriticalLimits(double& lo, double& hi) override;

    // Restores the kept snapshot or measures, then the panels; the running flag goes up.
    void StartAnalysis();
    // Display mode and post-processing again after an option change; 1.
    int ReapplyOptions();
    void LogParameters();

    // 0 one ray, 1 five rays, 2 inscribed sphere: the toolkit's operation code of the method radio.
    int GetOperationCode() const;
    // The edge filter's threshold: the threshold text as a number with the filter on, else 0.
    double GetEdgeThreshold() const;
    // The toolkit's code of the last measurement (0 also when nothing was measured).
    int GetLastCode() const { return m_lastCode; }
    bool AreResultsValid() const { return m_resultsValid; }
    tckResults* GetResults() const { return m_results.get(); }
    // Made at a start the debug control file asks for it; null before.
    tvDebugToolDlg* GetDebugDialog() const { return m_debugDialog.get(); }
    bool IsImportMode() const;
    bool IsBatchMode() const;
    // Chooses per facet what it displays (thickness or contact distance) through the toolkit.
    void ApplyDisplayMode();

    // The model data of the opened document (display mesh); null for a document without it.
    tvModelDocument* GetModel() const;
    void BuildDisplayMesh();
    void EnableMeshColors();
    void DisableMeshColors();

private:
    double ThresholdValue() const;
    void ComputeAndShow();
    void RestoreAndShow();
    bool RestoreKeptResults();
    // Result scene shown, orientation kept and translation cleared, pick forgotten.
    void ResetViewsForResults(bool resultScene);
    void RefreshPanels();
    // The current tool's critical-region panel; null without one.
    tvICriticalPanelFormView* CurrentCriticalPanel() const;
    // After new results: the panel's range located again and its captions refreshed.
    void ReapplyCriticalRegions();
    // The three sections of the side panel, once, after the first successful computation.
    void BuildPanels();
    void MakeMethodSection();
    void MakeColorBandSection();
    void MakeSummarySection();
    // The 3D view of the active tool view (the first one when another kind of view is active).
    CNativeTVView* ActiveTVView() const;
    // Made once, its body set, shown minimised.
    void ShowDebugDialog();
    // The side panel shown with the tool's caption and fitted to its pane.
    void ShowSidePanel();

    std::unique_ptr<tckResults> m_results;
    bool m_resultsValid = false;
    // Owned; made and deleted through the panel factories.
    tvICollapsiblePanel* m_sidePanel = nullptr;
    tvIPanelDlgCalculateMethod* m_methodPanel = nullptr;
    tvIPanelDlgColorBand* m_colorBand = nullptr;
    tvIPanelDlgSummary* m_summaryPanel = nullptr;
    bool m_panelsPending = true;
    std::unique_ptr<tvSelectMethodDlg> m_methodDialog;
    std::unique_ptr<tvDebugToolDlg> m_debugDialog; // made on demand, kept: its Cancel only hides it
    bool m_debugUi = false;
    int m_running = 0;
    std::int64_t m_processingTime = 0;
    int m_lastCode = 0;
};
