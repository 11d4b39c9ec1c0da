#pragma once
// The 3D section thickness tool on one opened model: its panels (plane definition, colour band, model
// visibility), the running and result flags, the value range, the computation on the section plane with
// its retry on the reversed normal, the kept and restored results (snapshot type 2), the text dump and the
// section record of the exchange file.

#include "Sec3DColorBand.h"

#include "qmMetaDoc.h"
#include "tvICollapsiblePanel.h"
#include "tvIPanelDlgColorBand.h"
#include "tvPanelInterfaces.h"

#include <cstdint>
#include <vector>

class hvpexLibFacet;
class tvICriticalPanelFormView;
class tvModelDocument;

class Sec3DDoc : public qmMetaDoc {
public:
    Sec3DDoc(CNativeTVDoc* document, qmMetaTool* tool);
    ~Sec3DDoc() override;

    tvICollapsiblePanel* GetSidePanel() override { return m_sidePanel; }
    tvIPanelDlgSectionPlane* GetSectionPlanePanel() override { return m_planePanel; }
    tvIPanelDlgColorBand* GetColorBandPanel() override { return m_colorBand; }
    tvIPanelDlgTransparency* GetTransparencyPanel() override { return m_transparencyPanel; }
    void SetHasResults(bool on) override;
    bool HasResults() override { return m_hasResults; }
    bool IsRunning() override { return m_running; }
    bool CanShowCap() override { return !m_hasResults; }
    bool IsSectionAnalysis() override { return true; }
    void GetResolutionLabel(std::string& out) override;
    void GetRange(double& min, double& max) override;
    double GetAverage() override;
    // The computation time of the last run in whole seconds (the batch report's "time").
    int GetResultCount() override { return static_cast<int>(m_computeSeconds); }
    double GetValueAt(const hvpexVec3& point) override;
    void SetPlaneEditMode(bool on) override;
    void OnLocateModeEnded() override;
    void GetCriticalLimits(double& lo, double& hi) override;
    bool Compute() override;
    bool ComputeOnSection() override;
    void ClearResults() override;
    void EndAnalysis() override;
    void WriteExportData(hvpexImpExpData* data) override;
    void ReadImportData(hvpexImpExpData* data) override;
    qmMetaView* CreateView(CNativeTVView* view) override;

    // The start on this document: grids, restore of kept results, the panels.
    void StartAnalysis();
    hvpexLibFacet* FindFacetById(int name);
    // Three colours (0x00BBGGRR) per section facet, in section-facet order; empty without results.
    const std::vector<std::uint32_t>& GetFacetColors() const { return m_facetColors; }
    tvModelDocument* GetModel() const;

protected:
    // The toolkit's section run (on the worker thread during ComputeOnSection).
    virtual int RunSection(const hvpexVec3& point, const hvpexVec3& normal, double meshSize);

private:
    // 0, 1 (cancelled), 1005 (the plane misses every body), or -2 (meshing or measuring failed).
    int Attempt(const hvpexVec3& point, const hvpexVec3& normal, double meshSize);
    void ShowPanels();
    // The three sections, once, in the order plane, colour band, visibility.
    void BuildPanels();
    // The side panel shown with the tool's title and fitted to its pane.
    void ShowSidePanel();
    void RestoreKeptResults();
    bool RestoreSnapshot();
    void ComputeValueRange();
    void WriteDump();
    void FreeColors() { m_facetColors.clear(); }
    void ClearProbes();
    void SetShowCap(bool on);
    bool GetShowCap() const;
    void SaveShowCap();

    // Owned; made and deleted through the panel factories.
    tvICollapsiblePanel* m_sidePanel = nullptr;
    tvIPanelDlgSectionPlane* m_planePanel = nullptr;
    tvIPanelDlgColorBand* m_colorBand = nullptr;
    tvIPanelDlgTransparency* m_transparencyPanel = nullptr; // owned
    bool m_hasResults = false;
    bool m_panelsPending = true;
    bool m_running = false;
    double m_max = -1e9;
    double m_min = 1e9;
    bool m_savedCap = true;
    std::vector<std::uint32_t> m_facetColors;
    std::int64_t m_computeSeconds = 0;
};
