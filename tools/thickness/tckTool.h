#pragma once
// The thickness checker: one per application, started by its command; a tool document per open model.

#include "qmMetaTool.h"
#include "tckRegionHost.h"

#include <QPointer>

#include <memory>

class tckCriticalPanelFormView;

class tckTool : public qmMetaTool {
public:
    explicit tckTool(CNativeTVApp* app);
    ~tckTool() override;

    void GetName(std::string& out) const override { out = kName; }
    // 32790 runs the checker (after ConfirmStart); 32792 the advanced options, which do nothing.
    void Start(int commandId) override;
    // Ends every running document's analysis.
    void OnDocumentActivated() override;
    qmMetaDoc* CreateDoc(CNativeTVDoc* document) override;
    tvICriticalRegionList* GetCriticalRegionList() override { return m_regions.get(); }
    // One panel for the program's frame, made on first use (a null panel without a GUI application).
    tvICriticalPanelFormView* GetCriticalPanel(CChildFrame* frame) override;
    int GetCriticalPanelViewId() override { return 2; }
    void GetRegionSizeLabel(std::string& out) override;

    // Starts the active model's analysis, or says why not.
    void RunChecker();
    void ShowAdvancedOptions() {}

    static constexpr const char* kName = "Thickness Checker";
    static constexpr int kCmdRun = 32790;
    static constexpr int kCmdAdvanced = 32792;

private:
    tckRegionHost m_regionHost{this};
    std::unique_ptr<tvICriticalRegionList> m_regions;
    QPointer<tckCriticalPanelFormView> m_panel; // owned unless a frame's pane took it
};
