/*
 * Takes a gap analysis from the menu command to the running computation: it collects the two
 * surface paths, opens the compare surface as a document, loads the reference into that document's
 * model and starts the gap document found for it. Each step in Start uses what the one before
 * produced, and a failed step ends the run there. The tool also holds the critical-region list and
 * its panel, which it empties on request and releases at its end.
 */
#include "gaTool.h"

#include "gaDoc.h"
#include "gaStrings.h"
#include "tvOpenGapFilesDlg.h"
#include "tvSectionStrings.h"

#include "gaCriticalPanelFormView.h"
#include "tvCriticalRegionListFactory.h"
#include "tvICriticalRegionList.h"

#include "tvToolCriticalPanel.h"
#include "CNativeTVApp.h"
#include "hvpexImpExp.h"
#include "tvCommandLineInfo.h"
#include "tvModelDoc.h"
#include "tvModelDocument.h"
#include "tvNumberText.h"
#include "tvPathParts.h"
#include "tvProgramInfo.h"
#include "tvStrings.h"
#include "uiMessageSink.h"
#include "uiStringTable.h"
#include "uiWaitCursor.h"

#include <QTimer>

namespace {

// The factory receives this value both when the list is made and when it is deleted, so the two
// calls must agree.
constexpr int kRegionListType = 3;

// The reference surface's loading into the opened compare model: quiet, with the application's modes.
class ReferenceHost : public tvIOpeningHost {
public:
    ReferenceHost(CNativeTVApp* app, CNativeTVDoc* doc, bool exchangeFile)
        : m_app(app), m_doc(doc), m_import(exchangeFile) {}
    bool IsImportMode() const override { return m_import; }
    // The mode is kept in this object, so loading the reference leaves the application's own
    // import mode alone.
    void SetImportMode(bool on) override { m_import = on; }
    bool IsBatchMode() const override { return m_app && m_app->IsBatch(); }
    void SetCadSystem(const std::string&) override {}
    void ShowOpeningDialog(bool) override {}
    bool ShowLoadProgress(int) override { return true; }
    void CreateToolDocs() override {}
    void UpdateAllViews() override {
        if (m_doc) m_doc->UpdateAllViews();
    }
    void AddRecentFile(const std::string&) override {}
    void CreateAnimation(int) override {}
    void InitClippingPlane(ILumoScene&) override {}
    // The reference is a surface only: an analysis kept in its exchange file is not restored.
    void RestoreImportedAnalysis(hvpexImpExpData&) override {}

private:
    CNativeTVApp* m_app;
    CNativeTVDoc* m_doc;
    bool m_import;
};

} // namespace

gaTool::gaTool(CNativeTVApp* app) : qmMetaTool(app) {
    gaRegisterStrings();
    tvRegisterSectionStrings();
    tvNewCriticalRegionList(&m_regions, kRegionListType, &m_regionHost);
}

// The QPointer turns null when a frame has already deleted the panel as its child, which rules out
// a second deletion here.
gaTool::~gaTool() {
    // A panel no frame took is still ours.
    if (m_panel && !m_panel->parent()) delete m_panel.data();
    // The list was given m_regionHost, so it is cleared and deleted in the destructor's body,
    // while that member still exists.
    if (m_regions) m_regions->Clear();
    tvDeleteCriticalRegionList(&m_regions, kRegionListType);
}

qmMetaDoc* gaTool::CreateDoc(CNativeTVDoc* document) {
    return AdoptDoc(new gaDoc(document, this));
}

tvICriticalPanelFormView* gaTool::GetCriticalPanel(CChildFrame* frame) {
    return tvToolCriticalPanel(this, frame, m_panel);
}

void gaTool::ResetRegions() {
    // The rows shown may be those of the frame's panel or of the tool's own one.
    CNativeTVApp* app = GetApp();
    tvIMainFrame* main = app ? app->GetMainFrame() : nullptr;
    if (tvICriticalPanelFormView* shown = FindFramePanel(main ? main->GetActiveFrame() : nullptr))
        shown->ResetList();
    if (m_panel) m_panel->ResetList();
    if (m_regions) {
        // The selection is dropped before the list is emptied, so it cannot point at a region that
        // has gone.
        m_regions->SetSelected(nullptr);
        m_regions->Clear();
    }
}

void gaTool::CloseDocumentLater(CNativeTVDoc* document) {
    CNativeTVApp* app = GetApp();
    if (!app || !document) return;
    // The document is captured as a plain pointer, so it must still be open when the timer fires.
    QTimer::singleShot(0, &m_closeContext, [app, document] { app->CloseDocument(document); });
}

void gaTool::GetRegionSizeLabel(std::string& out) {
    out = uiLoadString(tvStrSec3DArea) + " (sq. " + tvGetUnitName() + ")";
}

void gaTool::GetReferenceFileName(std::string& out) {
    out = tvPathParts(m_referencePath).GetFileName();
}

void gaTool::GetCompareFileName(std::string& out) {
    out = tvPathParts(m_comparePath).GetFileName();
}

bool gaTool::RunFilesDialog(gaGapFiles& files) {
    if (!m_dialog) {
        // Over the main window; the application deletes its tools before its main window.
        CNativeTVApp* app = GetApp();
        m_dialog =
            std::make_unique<tvOpenGapFilesDlg>(app ? dynamic_cast<QWidget*>(app->GetMainFrame()) : nullptr);
    }
    // One dialog serves all runs, so it is reset before each showing. If it is cancelled, the
    // caller's entries stay as they came.
    m_dialog->Reset();
    if (m_dialog->exec() != QDialog::Accepted) return false;
    files = m_dialog->GetFiles();
    return true;
}

void gaTool::Start(int commandId) {
    if (commandId != kCmdStart) return;
    CNativeTVApp* app = GetApp();
    if (!app) return;
    if (auto* active = static_cast<gaDoc*>(GetActiveDoc()); active && active->IsRunning()) {
        uiShowMessage(tvStrSec3DAlreadyRunning);
        return;
    }
    const tvGapCommandLineData* gap = app->GetGapData();
    const bool gapCommand = app->IsGapMode() && gap;
    // The dialog is skipped only in gap mode with modal dialogs turned off. In gap mode with
    // dialogs, the paths still come from the command line, while the other entries come from the
    // dialog.
    if (!(gapCommand && gap->IsNoModalDialogs())) {
        // The dialog works on a copy, so cancelling keeps the entries of the last accepted run.
        gaGapFiles files = m_files;
        if (!RunFilesDialog(files)) return;
        m_files = files;
        m_dialogRan = true;
    }
    uiWaitCursor wait;
    m_referencePath = gapCommand ? gap->GetReferenceFile() : m_files.referencePath;
    m_comparePath = gapCommand ? gap->GetCompareFile() : m_files.comparePath;
    // Only surfaces the model loader reads are offered to it; a CAD part file would load as nothing.
    if (!gaIsGapInput(m_referencePath) || !gaIsGapInput(m_comparePath)) {
        uiShowMessage(tvStrInvalidFileExtension);
        return;
    }
    // Command-line paths replace those of the dialog, so they get their own check for naming one
    // file.
    if (gapCommand && gaSameFile(m_referencePath, m_comparePath)) {
        uiShowMessage(gaStrCompareSameAsReference);
        return;
    }
    const bool wasImport = app->IsImportMode();
    if (gaIsExchangeFile(m_comparePath)) app->SetImportMode(true);
    CNativeTVDoc* document = app->OpenDocumentFile(m_comparePath);
    // Import mode is put back before the result is tested, so a failed opening does not leave it
    // switched on.
    app->SetImportMode(wasImport);
    if (!document) return;
    auto* doc = static_cast<gaDoc*>(FindDoc(document));
    auto* model = dynamic_cast<tvModelDoc*>(document);
    if (!doc || !model) return;
    // The document was opened from the compare path but is titled with the reference path.
    app->SetDocumentTitle(document, m_referencePath);
    // Until a dialog has been accepted in this tool the minimum deviation is 0; after that the
    // last accepted text counts, so "0.25" gives 0.25. It is set before StartAnalysis, so the run
    // starts with it in place.
    doc->SetMinimumDeviation(m_dialogRan ? tvTextToDouble(m_files.minimumDeviation) : 0.0);
    ReferenceHost host(app, document, gaIsExchangeFile(m_referencePath));
    if (!model->Model().LoadReferenceModel(m_referencePath, host)) return;
    doc->StartAnalysis();
}
