#pragma once
// Stand-ins for the five analysis tools until the real tools exist: each has its real name, start ids,
// critical-panel view id and panels (do-nothing ones), so the shell's routing, tool documents and
// start-up work against them. The thickness checker's stand-in really measures: one-ray thickness (or
// the method chosen) over every body of the model, addressed by its position in the library.

#include "qmMetaDoc.h"
#include "qmMetaTool.h"
#include "tvNullPanels.h"
#include "tvSelectMethodDlg.h"

#include <functional>
#include <memory>
#include <vector>

struct tvStandInSpec {
    const char* name;
    std::vector<int> startIds;
    int criticalPanelViewId; // 0: no critical panel
    bool sidePanel;
    bool sectionPlane;
    bool methodDialog;
    bool endsOnActivation; // ends every running document when a model is activated
};

class tvStandInDoc : public qmMetaDoc {
public:
    tvStandInDoc(CNativeTVDoc* document, qmMetaTool* tool, const tvStandInSpec& spec);

    tvICollapsiblePanel* GetSidePanel() override;
    tvIPanelDlgColorBand* GetColorBandPanel() override;
    tvIPanelDlgSectionPlane* GetSectionPlanePanel() override;
    tvSelectMethodDlg* GetMethodDialog() override;
    bool IsRunning() override { return m_running; }
    bool HasResults() override { return m_hasResults; }
    void SetHasResults(bool on) override { m_hasResults = on; }
    void EndAnalysis() override { m_running = false; }
    bool IsSectionAnalysis() override { return m_spec.sectionPlane; }

    void SetRunning(bool on) { m_running = on; }

private:
    const tvStandInSpec& m_spec;
    tvNullCollapsiblePanel m_sidePanel;
    tvNullColorBandPanel m_colorBand;
    tvNullSectionPlanePanel m_sectionPlane;
    tvSelectMethodDlg m_methodDialog;
    bool m_running = false;
    bool m_hasResults = false;
};

class tvStandInTool : public qmMetaTool {
public:
    tvStandInTool(CNativeTVApp* app, const tvStandInSpec& spec);
    ~tvStandInTool() override;

    void GetName(std::string& out) const override { out = m_spec.name; }
    // Marks the active model's tool document running; ids the tool does not take are ignored.
    void Start(int commandId) override;
    void OnDocumentActivated() override;
    qmMetaDoc* CreateDoc(CNativeTVDoc* document) override;
    tvICriticalPanelFormView* GetCriticalPanel(CChildFrame* frame) override;
    int GetCriticalPanelViewId() override { return m_spec.criticalPanelViewId; }

    const tvStandInSpec& Spec() const { return m_spec; }

protected:
    bool TakesCommand(int commandId) const;

private:
    const tvStandInSpec& m_spec;
    tvNullCriticalPanel m_criticalPanel;
};

class tvStandInThicknessDoc : public tvStandInDoc {
public:
    using tvStandInDoc::tvStandInDoc;
    // Always true: without the method dialog the method stands as it is set.
    bool ConfirmStart() override;
    // Smallest and largest measured value (at least 0) over every body.
    void GetRange(double& min, double& max) override;
    int GetResultCount() override;
};

class tvStandInThicknessTool : public tvStandInTool {
public:
    explicit tvStandInThicknessTool(CNativeTVApp* app);
    void Start(int commandId) override;
    qmMetaDoc* CreateDoc(CNativeTVDoc* document) override;
    // The toolkit code of the last run: 0, or the first failing body's code.
    int LastResult() const { return m_lastResult; }

private:
    int m_lastResult = 0;
};

// The five tools in the order of the application's tool list.
std::vector<std::function<std::unique_ptr<qmMetaTool>(CNativeTVApp*)>> tvStandInToolFactories();
