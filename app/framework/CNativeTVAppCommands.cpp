// The application object's commands: the tools started and stopped by name, Locate Critical Regions,
// export and import of results, help, the report commands and the About box.

#include "CChildFrame.h"
#include "CNativeTVApp.h"
#include "CNativeTVDoc.h"
#include "CNativeTVView.h"
#include "hvpexImpExp.h"
#include "qmMetaDoc.h"
#include "qmMetaTool.h"
#include "tvDocumentInfo.h"
#include "tvExportResults.h"
#include "tvFileUtils.h"
#include "tvHelp.h"
#include "tvICadSys.h"
#include "tvICollapsiblePanel.h"
#include "tvICriticalPanelFormView.h"
#include "tvPathParts.h"
#include "tvSelectMethodDlg.h"
#include "tvStrings.h"
#include "uiFileDialog.h"
#include "uiMessageSink.h"

#include <QImage>

#include <cstring>
#include <strings.h>

namespace {
// FindTool matches these names to the tools' own without regard to case, but ShowToolToolbar
// compares them exactly, so the spelling must agree with what Name() returns.
constexpr const char* kThickness = "Thickness Checker";
constexpr const char* kSection3D = "Section Thickness";
constexpr const char* kSection2D = "Section 2D";
constexpr const char* kGap = "Gap Analysis ...";
constexpr const char* kVoxel = "Voxel Comparator";

bool Same(const char* a, const char* b) {
    return std::strcmp(a, b) == 0;
}

bool IsRunningTool(const CNativeTVApp& app, const char* name) {
    qmMetaTool* tool = app.FindTool(name);
    return tool && tool->IsRunning();
}

// A field filled to its last character has no closing zero, so the search for the end stops at N:
// four letters in a char[4] give a string of four.
template <size_t N> std::string Text(const char (&field)[N]) {
    return std::string(field, strnlen(field, N));
}
} // namespace

// Keeps the proportions of the view at the fixed report width: a view of 1000 by 500 gives half of
// kReportPictureWidth, with fractions cut off. An empty view gives 0, which OnAddToReport treats
// as a failed capture.
int tvReportPictureHeight(int width, int height) {
    if (width <= 0 || height <= 0) return 0;
    return static_cast<int>(static_cast<double>(kReportPictureWidth) * height / width);
}

// Several command ids may share one start id, the number the tool's Start receives: 32805 and
// 32803 both start Section Thickness with 32803.
void CNativeTVApp::AddCommands() {
    const struct {
        int id;
        int startId;
        const char* name;
    } tools[] = {
        {tvCmdThicknessChecker, tvCmdThicknessCheckerRun, kThickness},
        {tvCmdThicknessCheckerRun, tvCmdThicknessCheckerRun, kThickness},
        {tvCmdSection3D, tvCmdSection3D, kSection3D},
        {tvCmdSection3DMenu, tvCmdSection3D, kSection3D},
        {tvCmdSection2DMenu, tvCmdSection2D, kSection2D},
        {tvCmdSection2D, tvCmdSection2D, kSection2D},
        {tvCmdGapAnalysisMenu, tvCmdGapAnalysis, kGap},
        {tvCmdGapAnalysisBar, tvCmdGapAnalysis, kGap},
        {tvCmdGapAnalysis, tvCmdGapAnalysis, kGap},
        {tvCmdVoxelCompare, tvCmdVoxelStart, kVoxel},
    };
    for (const auto& t : tools) {
        uiUpdateHandler update;
        // The voxel command and command 175 keep an empty update handler, so the rules of
        // UpdateToolCommand do not reach them.
        if (!Same(t.name, kVoxel) && t.id != tvCmdGapAnalysis)
            update = [this, name = t.name](uiCommandState& s) { UpdateToolCommand(s, name); };
        // The start id and the name pointer are copied into the handler, because the local table
        // is gone when it runs. The names are string literals and stay valid.
        m_commands.Add(
            t.id, [this, startId = t.startId, name = t.name] { OnToolCommand(startId, name); }, update);
    }
    // Goes straight to RunToolCommand, without the ConfirmStart question of OnToolCommand, and
    // toggles like the others: while Thickness Checker runs, it stops it.
    m_commands.Add(tvCmdAdvancedOptions, [this] { RunToolCommand(tvCmdAdvancedOptions, kThickness); });
    m_commands.Add(
        tvCmdExportResults, [this] { OnExportResults(); },
        [this](uiCommandState& s) { UpdateExportCommand(s); });
    m_commands.Add(tvCmdImportResults, [this] { OnImportResults(); });
    m_commands.Add(
        tvCmdLocateCriticalRegions, [this] { OnLocateCriticalRegions(); },
        [this](uiCommandState& s) { UpdateLocateCommand(s); });
    m_commands.Add(
        tvCmdAddToReport, [this] { OnAddToReport(); },
        [this](uiCommandState& s) { UpdateResultsCommand(s); });
    m_commands.Add(
        tvCmdThicknessAtCoordinates, [this] { OnThicknessAtCoordinates(); },
        [this](uiCommandState& s) { UpdateResultsCommand(s); });
    m_commands.Add(tvCmdReportManager, [this] { OnReportManager(); });
    m_commands.Add(tvCmdHelpTopics, [this] { OnHelpTopics(); });
    m_commands.Add(
        tvCmdTutorials, [this] { OnTutorials(); },
        [this](uiCommandState& s) { s.Enable(GetActiveDocument() != nullptr); });
    m_commands.Add(tvCmdAbout, [this] { OnAbout(); });
    m_commands.Add(
        tvCmdOpen, [] {}, [this](uiCommandState& s) { s.Enable(GetActiveDocument() == nullptr); });
    m_commands.Add(tvCmdFileNew, [this] { FileNew(); });
    // The view prints; while regions are being located it may not.
    for (int id : {tvCmdPrintPreview, tvCmdPrint})
        m_commands.Add(id, {}, [this](uiCommandState& s) { s.Enable(!m_locateMode); });
}

void CNativeTVApp::OnToolCommand(int startId, const char* name) {
    const std::string previous = m_currentToolName;
    // The selection is cleared while the old tool is still current, because GetCriticalPanel asks
    // that tool for its panel.
    if (!Same(name, kVoxel) && m_locateMode)
        if (tvICriticalPanelFormView* panel = GetCriticalPanel()) panel->ClearSelection();
    m_currentToolName = name;
    if (Same(name, kThickness)) {
        qmMetaTool* tool = FindTool(name);
        qmMetaDoc* doc = tool ? tool->GetActiveDoc() : nullptr;
        // Asked only when the tool is about to start, not when the command will stop it. Nothing
        // has been stopped yet, so after a refusal it is enough to put the name back and the
        // running tool carries on.
        if (tool && !tool->IsRunning() && doc && !doc->ConfirmStart()) {
            m_currentToolName = previous;
            return;
        }
    }
    RunToolCommand(startId, name);
}

void CNativeTVApp::RunToolCommand(int commandId, const std::string& name) {
    qmMetaTool* tool = FindTool(name);
    // Read before StopCurrentTool, which ends the analysis and so may change the answer. With
    // Section 2D running, its own command only stops it, while the command of Section Thickness
    // stops it and starts the other. An unknown name still stops the current tool.
    const bool toggleOff = tool && tool->IsRunning();
    StopCurrentTool();
    if (!toggleOff) StartTool(tool, commandId);
    ShowToolToolbar();
    if (CNativeTVView* view = GetActiveTVView()) view->OnToolSwitched();
}

void CNativeTVApp::ShowToolToolbar() {
    if (!m_mainFrame) return;
    m_mainFrame->HideBarList2();
    // The place in this list plus one is the number of the bars, so Section 2D at index 1 shows
    // bars 2. The order must therefore stay. A tool not listed, such as the Voxel Comparator,
    // leaves the bars hidden.
    static const char* const kToolBars[] = {kThickness, kSection2D, kSection3D, kGap};
    const std::string name = GetCurrentToolName();
    for (int i = 0; i < 4; ++i)
        if (name == kToolBars[i]) m_mainFrame->ShowToolBars(i + 1);
}

bool CNativeTVApp::CurrentToolHasResults() const {
    qmMetaDoc* doc = m_currentTool ? m_currentTool->GetActiveDoc() : nullptr;
    return doc && doc->HasResults();
}

// Needs the tool still to be current, since its document and panel are reached through it. The
// tool's own locate flag is left as it is, so RestoreLocateMode can bring the mode back when the
// tool is started again.
void CNativeTVApp::LeaveLocateMode() {
    if (m_currentTool && m_locateMode) {
        if (qmMetaDoc* doc = m_currentTool->GetActiveDoc()) {
            if (tvICollapsiblePanel* side = doc->GetSidePanel()) side->UpdateWidth();
            doc->OnLocateModeEnded();
        }
        if (tvICriticalPanelFormView* panel = GetCriticalPanel()) panel->ShowPlainResults();
        // The side panel's pages come back in place of the critical-region panel.
        if (CChildFrame* frame = m_mainFrame ? m_mainFrame->GetActiveFrame() : nullptr)
            frame->ShowLeftView(CChildFrame::kFormViewId);
    }
    m_locateMode = false;
}

// OnLocateCriticalRegions is a toggle, so this switches the mode on only if m_locateMode is off.
// If it were on, the call would check the inputs and might end the mode.
void CNativeTVApp::RestoreLocateMode() {
    if (m_currentTool && m_currentTool->IsRunning() && CurrentToolHasResults() &&
        m_currentTool->IsLocateMode())
        OnLocateCriticalRegions();
}

// Off to on shows the tool's panel and refreshes it. On to off happens only with valid inputs and
// brings back the form view. On with wrong inputs, or without a panel, keeps the mode on and the
// panel view in front.
void CNativeTVApp::OnLocateCriticalRegions() {
    CChildFrame* frame = m_mainFrame ? m_mainFrame->GetActiveFrame() : nullptr;
    tvICriticalPanelFormView* panel = GetCriticalPanel();
    const int panelView = m_currentTool ? m_currentTool->GetCriticalPanelViewId() : CChildFrame::kFormViewId;
    const bool wasOn = m_locateMode;
    // Valid cut-off inputs end locate mode; the panel shows its own message when they are wrong.
    const bool valid = wasOn && panel && panel->ValidateInputs();
    if (frame) frame->ShowLeftView(valid ? CChildFrame::kFormViewId : panelView);
    if (!wasOn) {
        if (panel) panel->Refresh();
        m_locateMode = true;
        if (m_currentTool) m_currentTool->SetLocateMode(true);
    } else if (valid) {
        LeaveLocateMode();
        // LeaveLocateMode does not touch the tool's flag. Without this line the mode would return
        // at the tool's next start, although the user had ended it.
        if (m_currentTool) m_currentTool->SetLocateMode(false);
    }
    if (frame) frame->SyncLocateMode();
    if (CNativeTVView* view = GetActiveTVView()) view->Redraw();
}

void CNativeTVApp::RestoreImportedAnalysis(hvpexImpExpData* data) {
    if (!data) return;
    // The type words in the data differ from the tool names, "Section2D" against "Section 2D", so
    // they are mapped here. An unknown type returns before anything has been changed.
    const std::string type = Text(data->main.analysisType);
    const char* name = nullptr;
    bool section = false;
    if (strcasecmp(type.c_str(), "ThicknessChecker") == 0) {
        name = kThickness;
    } else if (strcasecmp(type.c_str(), "Section2D") == 0) {
        name = kSection2D;
        section = true;
    } else if (strcasecmp(type.c_str(), "SectionThickness") == 0) {
        name = kSection3D;
        section = true;
    }
    qmMetaTool* tool = name ? FindTool(name) : nullptr;
    if (!tool) return;
    if (section)
        if (CNativeTVView* view = GetActiveTVView()) view->SwitchClippingOn();
    // Made current without StartTool, so the tool's Start is not called; its state comes from
    // ReadImportData below.
    m_currentTool = tool;
    m_currentToolName = tool->Name();

    qmMetaDoc* doc = tool->GetActiveDoc();
    if (tvSelectMethodDlg* dialog = doc ? doc->GetMethodDialog() : nullptr) {
        // Unlike the type, the method must match in case as well. An unknown word leaves the
        // dialog's choice as it was.
        const std::string method = Text(data->main.method);
        if (method == "RayMethod")
            dialog->m_method = static_cast<int>(tvMethod::Ray);
        else if (method == "SphereMethod")
            dialog->m_method = static_cast<int>(tvMethod::Sphere);
        else if (method == "Multi-Ray")
            dialog->m_method = static_cast<int>(tvMethod::MultiRay);
    }
    CNativeTVDoc* document = GetActiveDocument();
    if (tvDocumentInfo* info = document ? document->GetDocumentInfo() : nullptr)
        tvCopyModelFields(data->main, *info);
    // RestoreLocateMode at the end reads this flag and also requires a running tool with results,
    // so the flag and the imported data must both be in place before it.
    tool->SetLocateMode(data->main.criticalRegionMode != 0);
    if (doc) doc->ReadImportData(data);
    ShowToolToolbar();
    RestoreLocateMode();
}

void CNativeTVApp::PathToTitle(std::string& path) {
    path = tvPathParts(path).GetName();
}

void CNativeTVApp::StopCurrentTool() {
    // Comes first because it works through the current tool, which is cleared below. Without a
    // current tool the function still clears the readout and puts the view in select mode.
    LeaveLocateMode();
    if (m_currentTool)
        if (qmMetaDoc* doc = m_currentTool->GetActiveDoc()) doc->EndAnalysis();
    m_currentTool = nullptr;
    if (m_mainFrame) m_mainFrame->ClearReadout();
    CNativeTVView* view = GetActiveTVView();
    if (tvICadSys* cad = view ? view->GetLookFeel() : nullptr) cad->EnterSelectMode();
}

void CNativeTVApp::UpdateToolCommand(uiCommandState& state, const char* name) const {
    if (!GetActiveDocument()) {
        // Gap analysis is started from its own dialog, also without a model.
        state.Enable(Same(name, kGap));
        return;
    }
    // With a model open, the gap command is enabled only while gap analysis runs, which leaves it
    // usable for stopping. The other tools are disabled during that time.
    if (Same(name, kGap)) {
        state.Enable(IsRunningTool(*this, kGap));
        return;
    }
    state.SetCheck(IsRunningTool(*this, name) ? 1 : 0);
    state.Enable(!IsRunningTool(*this, kGap));
}

void CNativeTVApp::UpdateExportCommand(uiCommandState& state) const {
    state.Enable(tvIsExportableTool(m_currentTool) && CurrentToolHasResults());
}

void CNativeTVApp::UpdateResultsCommand(uiCommandState& state) const {
    state.Enable(CurrentToolHasResults());
}

void CNativeTVApp::UpdateLocateCommand(uiCommandState& state) const {
    state.SetCheck(m_locateMode ? 1 : 0);
    if (!m_currentTool) {
        state.Enable(false);
        return;
    }
    // With locate mode on and no results, neither branch sets the enabled state, so it stays as
    // the caller passed it in.
    const bool results = CurrentToolHasResults();
    if (results)
        state.Enable(true);
    else if (!m_locateMode)
        state.Enable(false);
}

void CNativeTVApp::OnExportResults() {
    std::string path;
    // A batch run takes its path from the settings and opens no dialog. Otherwise any answer but 1
    // ends the command.
    if (m_batch.batch)
        path = m_batch.exportPath;
    else if (tvBrowseFile(false, uiOverwritePrompt, &path, "tvx", "") != 1)
        return;
    if (!m_currentTool) return;
    tvExportResults(*this, path);
}

void CNativeTVApp::OnImportResults() {
    std::string path;
    if (tvBrowseFile(true, uiHideReadOnly, &path, "tvx", "") != 1) return;
    // Set here for any chosen file, so one with another extension is also opened in import mode.
    // OpenDocumentFile clears the flag once the opener has returned.
    SetImportMode(true);
    OpenDocumentFile(path);
}

void CNativeTVApp::OpenHelpPage(const std::string& page) {
    CNativeTVView* view = GetActiveTVView();
    tvICadSys* cad = view ? view->GetLookFeel() : nullptr;
    if (!cad) return;
    tvOpenHelpPage("Help", cad->GetHelpEnvName(), page, tvStrSelectHelpFolder, tvStrPleaseSelectHelpFolder);
}

void CNativeTVApp::OnHelpTopics() {
    CNativeTVView* view = GetActiveTVView();
    tvICadSys* cad = view ? view->GetLookFeel() : nullptr;
    if (!cad) return;
    tvOpenHelpIndex("Help", cad->GetHelpEnvName(), tvStrSelectHelpFolder, tvStrPleaseSelectHelpFolder);
}

void CNativeTVApp::OnTutorials() {
    CNativeTVView* view = GetActiveTVView();
    tvICadSys* cad = view ? view->GetLookFeel() : nullptr;
    if (!cad || !GetActiveDocument()) return;
    // Tutorials have their own environment name and folder prompts, separate from those of the
    // help pages.
    tvOpenHelpIndex("Tutorials", cad->GetTutorialsEnvName(), tvStrSelectTutorialsFolder,
                    tvStrPleaseSelectTutorialsFolder);
}

void CNativeTVApp::OnAddToReport() {
    CNativeTVView* view = GetActiveTVView();
    if (!view) return;
    int width = 0, height = 0;
    view->GetClientSize(width, height);
    const int pictureHeight = tvReportPictureHeight(width, height);
    QImage picture;
    // The picture is taken at report size, not at the size on the screen. A view without area and
    // a failed capture end in the same message.
    if (pictureHeight <= 0 || !view->CaptureClient(kReportPictureWidth, pictureHeight, &picture)) {
        uiShowMessage(tvStrViewCaptureFailed, uiButtons::Ok, uiIcon::Error);
        return;
    }
    if (m_parts.panels.addAnalysisToReport) m_parts.panels.addAnalysisToReport(picture);
}

void CNativeTVApp::OnReportManager() {
    CNativeTVDoc* document = GetActiveDocument();
    // No document counts as no report data and gives the same message.
    if (!document || !document->GetReportStore().HasEntry()) {
        uiShowMessage(tvStrNoReportData, uiButtons::Ok, uiIcon::Information);
        return;
    }
    if (m_parts.panels.reportManager) m_parts.panels.reportManager();
}

void CNativeTVApp::OnThicknessAtCoordinates() {
    // Calling an empty std::function throws std::bad_function_call, so the panel parts are tested
    // before each call and a command without its part does nothing.
    if (m_parts.panels.thicknessAtCoordinates) m_parts.panels.thicknessAtCoordinates();
}

void CNativeTVApp::OnAbout() {
    if (m_parts.panels.about) m_parts.panels.about();
}

void CNativeTVApp::AddCriticalPanelViews(tvSplitterWnd& splitter) {
    if (m_parts.panels.addCriticalPanelViews) m_parts.panels.addCriticalPanelViews(splitter);
}
