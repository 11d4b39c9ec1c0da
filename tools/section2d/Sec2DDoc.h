#pragma once
// The 2D section thickness tool on one opened model: its panels (method, plane definition, colour band,
// model visibility), the
// method (ray or rolling circle, and the circle's display option), the computation on the section plane
// with its retry on the reversed normal, the edge range and mean, the kept and restored results
// (snapshot type 1), the dumps and the section record of the exchange file.

#include "Sec2DProfiles.h"

#include "qmMetaDoc.h"
#include "tvICollapsiblePanel.h"
#include "tvIPanelDlgColorBand.h"
#include "tvPanelInterfaces.h"
#include "tvSelectMethodDlg.h"

#include <memory>

class tvICriticalPanelFormView;
class tvModelDocument;

class Sec2DDoc : public qmMetaDoc {
public:
    Sec2DDoc(CNativeTVDoc* document, qmMetaTool* tool);
    ~Sec2DDoc() override;

    tvICollapsiblePanel* GetSidePanel() override { return m_sidePanel; }
    tvIPanelDlgCalculateMethod* GetMethodPanel() override { return m_methodPanel; }
    tvIPanelDlgSectionPlane* GetSectionPlanePanel() override { return m_planePanel; }
    tvIPanelDlgColorBand* GetColorBandPanel() override { return m_colorBand; }
    tvIPanelDlgTransparency* GetTransparencyPanel() override { return m_transparencyPanel; }
    tvSelectMethodDlg* GetMethodDialog() override { return m_method.get(); }
    // Runs the method dialog ("2D Thickness at Section") and applies what changed.
    void ShowMethodDialog() override;
    void SetHasResults(bool on) override;
    bool HasResults() override { return m_hasResults; }
    bool IsRunning() override { return m_running; }
    bool IsSectionAnalysis() override { return true; }
    bool CanShowCap() override { return true; }
    void GetResolutionLabel(std::string& out) override;
    void GetRange(double& min, double& max) override;
    double GetAverage() override { return m_stats.average; }
    double GetValueAt(const hvpexVec3& point) override;
    void SetPlaneEditMode(bool on) override;
    void OnLocateModeEnded() override;
    void OnToolCommand(int commandId) override;
    int ApplyMethodChange() override;
    void ApplyMethodOptions() override;
    int GetMethodOptionFlag() override { return m_method->m_displayOption; }
    void GetCriticalLimits(double& lo, double& hi) override;
    bool Compute() override;
    bool ComputeOnSection() override;
    void ClearResults() override;
    void EndAnalysis() override;
    void WriteExportData(hvpexImpExpData* data) override;
    void ReadImportData(hvpexImpExpData* data) override;
    qmMetaView* CreateView(CNativeTVView* view) override;

    void StartAnalysis();
    // After the method dialog ended with OK: only the display option changed (sphere method, results
    // kept) re-colours; anything else recomputes.
    void OnMethodDialogOk(int previousMethod, int previousOption);
    // 0 one ray, 1 five rays, 2 rolling circle, by the method choice.
    int GetOperationCode() const;
    int GetComputeCount() const { return m_computeCount; }
    tvModelDocument* GetModel() const;

protected:
    // The toolkit's section run (on the worker thread during ComputeOnSection).
    virtual int RunSection(const hvpexVec3& point, const hvpexVec3& normal, double meshSize, int sphere);

private:
    int Attempt(const hvpexVec3& point, const hvpexVec3& normal, double meshSize);
    void ApplyDisplayMode();
    void ShowPanels();
    // The four sections, once, in the order method, plane, colour band, visibility.
    void BuildPanels();
    // The results' display range to the colour band.
    void ApplyRangeToBand();
    void RestoreKeptResults();
    void ComputeStats();
    void WriteDumps();
    void ClearProbes();

    // Owned; made and deleted through the panel factories.
    tvICollapsiblePanel* m_sidePanel = nullptr;
    tvIPanelDlgCalculateMethod* m_methodPanel = nullptr;
    tvIPanelDlgSectionPlane* m_planePanel = nullptr;
    tvIPanelDlgColorBand* m_colorBand = nullptr;
    tvIPanelDlgTransparency* m_transparencyPanel = nullptr;
    std::unique_ptr<tvSelectMethodDlg> m_method;
    bool m_hasResults = false;
    bool m_panelsPending = true;
    bool m_running = false;
    Sec2DStats m_stats;
    int m_computeCount = 0;
};
