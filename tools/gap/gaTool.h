#pragma once
// The gap analysis tool: one per application. Its start asks for the two surfaces (or takes them from the
// gap-mode command line), opens the compare surface as a new model, loads the reference surface into it
// and runs the analysis there.

#include "gaGapFiles.h"

#include "qmMetaTool.h"

#include <memory>
#include <string>

class tvOpenGapFilesDlg;

class gaTool : public qmMetaTool {
public:
    explicit gaTool(CNativeTVApp* app);
    ~gaTool() override;

    void GetName(std::string& out) const override { out = kName; }
    void Start(int commandId) override;
    qmMetaDoc* CreateDoc(CNativeTVDoc* document) override;
    tvICriticalPanelFormView* GetCriticalPanel(CChildFrame* frame) override;
    int GetCriticalPanelViewId() override { return kCriticalPanelViewId; }
    void GetRegionSizeLabel(std::string& out) override;
    void GetReferenceFileName(std::string& out) override;
    void GetCompareFileName(std::string& out) override;

    const gaGapFiles& GetFiles() const { return m_files; }

    static constexpr const char* kName = "Gap Analysis ...";
    static constexpr int kCmdStart = 175;
    static constexpr int kCriticalPanelViewId = 5;

protected:
    // The gap-files dialog, modal; false unless it ended with OK (the entries then hold its values).
    virtual bool RunFilesDialog(gaGapFiles& files);

private:
    std::unique_ptr<tvOpenGapFilesDlg> m_dialog;
    gaGapFiles m_files;
    bool m_dialogRan = false;
    std::string m_referencePath, m_comparePath;
};
