#pragma once
// The 2D section thickness tool: one per application, started by its command; a tool document per open
// model.

#include "Sec2DRegionHost.h"

#include "qmMetaTool.h"

#include <QPointer>

class sec2dCriticalPanelFormView;

class Sec2DTool : public qmMetaTool {
public:
    explicit Sec2DTool(CNativeTVApp* app);
    ~Sec2DTool() override;

    void GetName(std::string& out) const override { out = kName; }
    void Start(int commandId) override;
    // No model, or the tool running on it, is reported; else the document starts.
    void RunCheck();
    // When the tool runs, a newly activated model ends the analysis of every running document.
    void OnDocumentActivated() override;
    qmMetaDoc* CreateDoc(CNativeTVDoc* document) override;
    tvICriticalRegionList* GetCriticalRegionList() override { return m_regions; }
    // One panel for the program's frame, made on first use (a null panel without a GUI application).
    tvICriticalPanelFormView* GetCriticalPanel(CChildFrame* frame) override;
    int GetCriticalPanelViewId() override { return kCriticalPanelViewId; }
    void GetRegionSizeLabel(std::string& out) override;

    static constexpr const char* kName = "Section 2D";
    static constexpr int kCmdStart = 32883;
    static constexpr int kCriticalPanelViewId = 3;

private:
    Sec2DRegionHost m_regionHost{this};
    tvICriticalRegionList* m_regions = nullptr;   // owned, made by the region-list factory
    QPointer<sec2dCriticalPanelFormView> m_panel; // owned unless a frame's pane took it
};
