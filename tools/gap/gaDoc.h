#pragma once
// Gap analysis on one opened model: the compare surface (the bodies the document opened with) and the
// reference surface (loaded into the same library afterwards), the run that measures every reference facet
// against the compare surface, the gap range and mean, the colour-band and transparency panels, and the
// accumulated computation time.

#include "gaColorBand.h"

#include "qmMetaDoc.h"
#include "tvICollapsiblePanel.h"
#include "tvIPanelDlgColorBand.h"
#include "tvPanelInterfaces.h"

#include <cstdint>
#include <vector>

class gaView;
class hvpexLibBody;

// The colour range of gap analysis where no colour-band panel can be made (no widgets): continuous over
// the range set at the start.
class gaRangeBand : public tvIPanelDlgColorBand {
public:
    // Not a panel section: it lives in no side panel.
    int AddToPanel(const std::string&, int, int) override { return -1; }
    void Expand(bool) override {}
    bool UpdateData(bool) override { return true; }
    void SetRange(double lo, double hi) {
        m_lo = lo;
        m_hi = hi;
        m_set = true;
    }
    void Rebuild(int) override {}
    void GetMin(double& value) const override {
        if (m_set) value = m_lo;
    }
    void GetMax(double& value) const override {
        if (m_set) value = m_hi;
    }
    int GetBandCount() const override { return 0; }
    void GetBandRange(int, double&, double&) const override {}
    double GetBandShare(int) const override { return 0.0; }
    double GetTotalArea() const override { return 0.0; }
    bool IsDiscrete() const override { return false; }
    void GetBandColor(int, double rgb[3]) const override { rgb[0] = rgb[1] = rgb[2] = 0.0; }
    void GetOutsideColor(int, double rgb[3]) const override { rgb[0] = rgb[1] = rgb[2] = 0.0; }
    void WriteExportBlock(hvpexImpExpColorBand&) override {}
    void ReadExportBlock(const hvpexImpExpColorBand&) override {}
    void Refresh() override {}

private:
    double m_lo = 0.0, m_hi = 0.0;
    bool m_set = false;
};

class gaDoc : public qmMetaDoc {
public:
    gaDoc(CNativeTVDoc* document, qmMetaTool* tool);
    ~gaDoc() override;

    tvICollapsiblePanel* GetSidePanel() override;
    tvIPanelDlgColorBand* GetColorBandPanel() override;
    tvIPanelDlgGaTransparency* GetGapTransparencyPanel() override { return m_transparency; }
    bool IsRunning() override { return m_running; }
    bool HasResults() override { return m_hasResults; }
    bool CanShowCap() override { return true; }
    // Only once both ends have been set by a computation.
    void GetRange(double& min, double& max) override;
    // Area-weighted mean of the reference values above -t (half a unit of the last decimal place).
    double GetAverage() override;
    // The accumulated computation time in seconds ("Total Time").
    int GetResultCount() override { return static_cast<int>(m_seconds); }
    void SetMinimumDeviation(double value) override { m_minimumDeviation = value; }
    void GetMinimumDeviation(double& out) override { out = m_minimumDeviation; }
    void SetColorMode(int mode) override;
    bool Compute() override;
    // The side panel closed, the regions dropped, and the compare model closed (after the current event,
    // so that no caller of this document outlives it).
    void EndAnalysis() override;
    qmMetaView* CreateView(CNativeTVView* view) override;

    // The start's last step: running, the side panel, the computation, then the panels and the colours;
    // false (the analysis ended) when the computation failed.
    bool StartAnalysis();
    bool WasCancelled() const { return m_cancelled; }
    // The loader's two lists when the document has a model loader; else the surfaces set here.
    const std::vector<hvpexLibBody*>& GetReferenceBodies() const;
    const std::vector<hvpexLibBody*>& GetCompareBodies() const;
    void SetSurfaces(std::vector<hvpexLibBody*> reference, std::vector<hvpexLibBody*> compare);
    // The gap transparency panel's opacities; opaque without the panel.
    double GetReferenceOpacity() const;
    double GetCompareOpacity() const;
    // The document's display mesh (the reference surface).
    void DrawDisplayMesh();
    void DisableMeshColors();
    // A colour-band panel in place of the document's own (not owned).
    void SetColorBandPanel(tvIPanelDlgColorBand* panel) { m_colorBand = panel; }

protected:
    // The toolkit's gap run (on the worker thread during Compute).
    virtual int RunGap(std::vector<hvpexLibBody*>& reference, std::vector<hvpexLibBody*>& compare);

private:
    void ShowPanels();
    void ComputeRange();
    // The tool's regions and their rows go: they name facets of results that are gone or replaced.
    void ResetRegions();

    bool m_running = false;
    bool m_cancelled = false;
    double m_min = 1e9, m_max = -1e9;
    std::int64_t m_seconds = 0;
    gaRangeBand m_rangeBand;
    tvIPanelDlgColorBand* m_ownBand = nullptr;           // owned, made by the panel factory
    tvIPanelDlgColorBand* m_colorBand = &m_rangeBand;    // observed: the own panel, the range or a test's
    tvIPanelDlgGaTransparency* m_transparency = nullptr; // owned
    bool m_panelsPending = true;
    bool m_hasResults = false;
    double m_minimumDeviation = 0.0;
    tvICollapsiblePanel* m_sidePanel = nullptr; // owned, made by the panel factory
    std::vector<hvpexLibBody*> m_reference, m_compare;
};
