#pragma once
// The state of one analysis on one opened model: its panels, its results and its tool views (one per 3D
// view of the model). The base answers as a tool without results would.

#include "hvpexPtrArray.h"
#include "hvpexVec3.h"

#include <string>

class CNativeTVDoc;
class CNativeTVView;
class hvpexImpExpData;
class hvpexLibrary;
class qmMetaTool;
class qmMetaView;
class tvICollapsiblePanel;
class tvICommandTarget;
class tvICriticalPanelFormView;
class tvIPanelDlgCalculateMethod;
class tvIPanelDlgColorBand;
class tvIPanelDlgGaTransparency;
class tvIPanelDlgSectionPlane;
class tvIPanelDlgSummary;
class tvIPanelDlgTransparency;
class tvSelectMethodDlg;

class qmMetaDoc {
public:
    qmMetaDoc(CNativeTVDoc* document, qmMetaTool* tool);
    // Deletes every tool view.
    virtual ~qmMetaDoc();
    qmMetaDoc(const qmMetaDoc&) = delete;
    qmMetaDoc& operator=(const qmMetaDoc&) = delete;

    virtual tvICollapsiblePanel* GetSidePanel();
    virtual tvIPanelDlgCalculateMethod* GetMethodPanel();
    virtual tvIPanelDlgColorBand* GetColorBandPanel();
    virtual tvIPanelDlgGaTransparency* GetGapTransparencyPanel();
    virtual tvIPanelDlgSectionPlane* GetSectionPlanePanel();
    virtual tvIPanelDlgSummary* GetSummaryPanel();
    virtual tvIPanelDlgTransparency* GetTransparencyPanel();
    // The batch option "uniform" sends its command here when there is one.
    virtual tvICommandTarget* GetExtraPanel();
    virtual void SetHasResults(bool on);
    virtual void ShowMethodDialog();
    virtual void OnToolCommand(int commandId);
    // Makes the tool view of the 3D view and keeps it.
    virtual qmMetaView* CreateView(CNativeTVView* view);
    virtual bool IsRunning();
    virtual bool Compute();
    virtual bool ComputeOnSection();
    // Leaves the outputs untouched when there is no range.
    virtual void GetRange(double& min, double& max);
    virtual double GetAverage();
    virtual double GetAverageInRange(const double& lo, const double& hi);
    virtual int GetResultCount();
    virtual void SetPlaneEditMode(bool on);
    virtual void GetResolutionLabel(std::string& out);
    virtual bool IsSectionAnalysis();
    // Enables Export Results, Add to Report, Thickness At Coordinates and Locate Critical Regions.
    virtual bool HasResults();
    virtual void SetShowOutsideRange(bool on);
    virtual bool GetShowOutsideRange();
    virtual void EndAnalysis();
    virtual void ClearResults();
    // False abandons the start.
    virtual bool ConfirmStart();
    virtual tvSelectMethodDlg* GetMethodDialog();
    virtual int ApplyMethodChange();
    // -1 where there is no value.
    virtual double GetValueAt(const hvpexVec3& point);
    virtual void WriteExportData(hvpexImpExpData* data);
    virtual void ReadImportData(hvpexImpExpData* data);
    virtual int GetMethodOptionFlag();
    virtual double GetMethodOptionValue();
    virtual void ApplyMethodOptions();
    virtual bool CanShowCap();
    virtual void SetColorMode(int mode);
    virtual void SetMinimumDeviation(double value);
    virtual void GetMinimumDeviation(double& out);
    virtual void OnLocateModeEnded();
    // Leaves the outputs untouched when there are no limits.
    virtual void GetCriticalLimits(double& lo, double& hi);

    bool IsForDocument(const CNativeTVDoc* document) const { return m_document == document; }
    // The tool view of the active 3D view; with another kind of view active, the first tool view.
    qmMetaView* GetViewFor() const;
    hvpexLibrary* GetLibrary() const;
    // Union of the bodies' boxes (min x, y, z, max x, y, z); untouched without bodies.
    void GetModelBounds(double box[6]) const;
    // The range, narrowed by the critical limits unless it is within the display tolerance; 0, 0 when
    // the tool has no range.
    void GetDisplayRange(double& min, double& max);
    void UpdateAllViews();

    CNativeTVDoc* GetDocument() const { return m_document; }
    qmMetaTool* GetTool() const { return m_tool; }
    int GetViewCount() const { return m_views.GetCount(); }
    qmMetaView* GetView(int i) const { return static_cast<qmMetaView*>(m_views.GetAt(i)); }

protected:
    // Keeps a tool view made by CreateView. Takes ownership.
    qmMetaView* AdoptView(qmMetaView* view);
    // The view that shows a section tool's results: that of the active 3D view, else the first.
    qmMetaView* GetResultsView() const;
    // The display mesh and every tool view opaque again, as a stopped tool leaves the model.
    void RestoreFullOpacity();
    // This tool's own critical-region panel (not whichever tool is current).
    tvICriticalPanelFormView* RegionPanel() const;

private:
    hvpexPtrArray m_views;    // owned qmMetaView
    qmMetaTool* m_tool;       // not owned
    CNativeTVDoc* m_document; // not owned
    bool m_showOutsideRange = false;
};
