#pragma once
// The 2D section thickness tool: one per application, started by its command; a tool document per open
// model.

#include "qmMetaTool.h"

class Sec2DTool : public qmMetaTool {
public:
    explicit Sec2DTool(CNativeTVApp* app);

    void GetName(std::string& out) const override { out = kName; }
    void Start(int commandId) override;
    // No model, or the tool running on it, is reported; else the document starts.
    void RunCheck();
    // When the tool runs, a newly activated model ends the analysis of every running document.
    void OnDocumentActivated() override;
    qmMetaDoc* CreateDoc(CNativeTVDoc* document) override;
    tvICriticalPanelFormView* GetCriticalPanel(CChildFrame* frame) override;
    int GetCriticalPanelViewId() override { return kCriticalPanelViewId; }
    void GetRegionSizeLabel(std::string& out) override;

    static constexpr const char* kName = "Section 2D";
    static constexpr int kCmdStart = 32883;
    static constexpr int kCriticalPanelViewId = 3;
};
