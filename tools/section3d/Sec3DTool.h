#pragma once
// The 3D section thickness tool: one per application, started by its command; a tool document per open
// model.

#include "qmMetaTool.h"

class Sec3DTool : public qmMetaTool {
public:
    explicit Sec3DTool(CNativeTVApp* app);

    void GetName(std::string& out) const override { out = kName; }
    // Only kCmdStart acts: no model, or the tool running on it, is reported; else the document starts.
    void Start(int commandId) override;
    qmMetaDoc* CreateDoc(CNativeTVDoc* document) override;
    tvICriticalPanelFormView* GetCriticalPanel(CChildFrame* frame) override;
    int GetCriticalPanelViewId() override { return kCriticalPanelViewId; }
    void GetRegionSizeLabel(std::string& out) override;

    static constexpr const char* kName = "Section Thickness";
    static constexpr int kCmdStart = 32803;
    static constexpr int kCriticalPanelViewId = 4;
};
