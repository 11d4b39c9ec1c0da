#pragma once
// The 3D section thickness tool: one per application, started by its command; a tool document per open
// model.

#include "Sec3DRegionHost.h"

#include "qmMetaTool.h"

#include <QPointer>

class sec3dCriticalPanelFormView;

class Sec3DTool : public qmMetaTool {
public:
    explicit Sec3DTool(CNativeTVApp* app);
    ~Sec3DTool() override;

    void GetName(std::string& out) const override { out = kName; }
    // Only kCmdStart acts: no model, or the tool running on it, is reported; else the document starts.
    void Start(int commandId) override;
    qmMetaDoc* CreateDoc(CNativeTVDoc* document) override;
    tvICriticalRegionList* GetCriticalRegionList() override { return m_regions; }
    // One panel for the program's frame, made on first use (a null panel without a GUI application).
    tvICriticalPanelFormView* GetCriticalPanel(CChildFrame* frame) override;
    int GetCriticalPanelViewId() override { return kCriticalPanelViewId; }
    void GetRegionSizeLabel(std::string& out) override;

    static constexpr const char* kName = "Section Thickness";
    static constexpr int kCmdStart = 32803;
    static constexpr int kCriticalPanelViewId = 4;

private:
    Sec3DRegionHost m_regionHost{this};
    tvICriticalRegionList* m_regions = nullptr;   // owned, made by the region-list factory
    QPointer<sec3dCriticalPanelFormView> m_panel; // owned unless a frame's pane took it
};
