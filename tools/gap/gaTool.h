#pragma once
// The gap analysis tool: one per application. Its start asks for the two surfaces (or takes them from the
// gap-mode command line), opens the compare surface as a new model, loads the reference surface into it
// and runs the analysis there.

#include "gaGapFiles.h"
#include "gaRegionHost.h"

#include "qmMetaTool.h"

#include <QObject>
#include <QPointer>

#include <memory>
#include <string>

class gaCriticalPanelFormView;
class tvOpenGapFilesDlg;

class gaTool : public qmMetaTool {
public:
    explicit gaTool(CNativeTVApp* app);
    ~gaTool() override;

    void GetName(std::string& out) const override { out = kName; }
    void Start(int commandId) override;
    qmMetaDoc* CreateDoc(CNativeTVDoc* document) override;
    tvICriticalRegionList* GetCriticalRegionList() override { return m_regions; }
    // One panel for the program's frame, made on first use (a null panel without a GUI application).
    tvICriticalPanelFormView* GetCriticalPanel(CChildFrame* frame) override;
    int GetCriticalPanelViewId() override { return kCriticalPanelViewId; }
    void GetRegionSizeLabel(std::string& out) override;
    void GetReferenceFileName(std::string& out) override;
    void GetCompareFileName(std::string& out) override;

    const gaGapFiles& GetFiles() const { return m_files; }
    // The critical-region panel's list and rows emptied (the list alone without a panel).
    void ResetRegions();
    // The compare model closes once the current event is done: its gap document, which asks for this,
    // goes with it. Nothing happens when the tool goes first.
    void CloseDocumentLater(CNativeTVDoc* document);

    static constexpr const char* kName = "Gap Analysis ...";
    static constexpr int kCmdStart = 175;
    static constexpr int kCriticalPanelViewId = 5;

protected:
    // The gap-files dialog, modal; false unless it ended with OK (the entries then hold its values).
    virtual bool RunFilesDialog(gaGapFiles& files);

private:
    gaRegionHost m_regionHost{this};
    tvICriticalRegionList* m_regions = nullptr; // owned, made by the region-list factory
    QPointer<gaCriticalPanelFormView> m_panel;  // owned unless a frame's pane took it
    std::unique_ptr<tvOpenGapFilesDlg> m_dialog;
    gaGapFiles m_files;
    bool m_dialogRan = false;
    std::string m_referencePath, m_comparePath;
    QObject m_closeContext; // cancels a pending close with the tool
};
