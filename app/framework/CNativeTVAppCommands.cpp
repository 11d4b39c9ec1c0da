// The application object's commands: the tools started and stopped by name, export and import of results.

#include "CNativeTVApp.h"
#include "CNativeTVDoc.h"
#include "CNativeTVView.h"
#include "qmMetaDoc.h"
#include "qmMetaTool.h"
#include "tvExportResults.h"
#include "tvFileUtils.h"
#include "uiFileDialog.h"

#include <cstring>

namespace {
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
} // namespace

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
        if (!Same(t.name, kVoxel) && t.id != tvCmdGapAnalysis)
            update = [this, name = t.name](uiCommandState& s) { UpdateToolCommand(s, name); };
        m_commands.Add(
            t.id, [this, startId = t.startId, name = t.name] { OnToolCommand(startId, name); }, update);
    }
    m_commands.Add(tvCmdAdvancedOptions, [this] { RunToolCommand(tvCmdAdvancedOptions, kThickness); });
    m_commands.Add(
        tvCmdExportResults, [this] { OnExportResults(); },
        [this](uiCommandState& s) { UpdateExportCommand(s); });
    m_commands.Add(tvCmdImportResults, [this] { OnImportResults(); });
    // The view prints; while regions are being located it may not.
    for (int id : {tvCmdPrintPreview, tvCmdPrint})
        m_commands.Add(id, {}, [this](uiCommandState& s) { s.Enable(!m_locateMode); });
}

void CNativeTVApp::OnToolCommand(int startId, const char* name) {
    const std::string previous = m_currentToolName;
    m_currentToolName = name;
    if (Same(name, kThickness)) {
        qmMetaTool* tool = FindTool(name);
        qmMetaDoc* doc = tool ? tool->GetActiveDoc() : nullptr;
        if (tool && !tool->IsRunning() && doc && !doc->ConfirmStart()) {
            m_currentToolName = previous;
            return;
        }
    }
    RunToolCommand(startId, name);
}

void CNativeTVApp::RunToolCommand(int commandId, const std::string& name) {
    qmMetaTool* tool = FindTool(name);
    const bool toggleOff = tool && tool->IsRunning();
    StopCurrentTool();
    if (!toggleOff) StartTool(tool, commandId);
    if (CNativeTVView* view = GetActiveTVView()) view->OnToolSwitched();
}

void CNativeTVApp::UpdateToolCommand(uiCommandState& state, const char* name) const {
    if (!GetActiveDocument()) {
        // Gap analysis is started from its own dialog, also without a model.
        state.Enable(Same(name, kGap));
        return;
    }
    if (Same(name, kGap)) {
        state.Enable(IsRunningTool(*this, kGap));
        return;
    }
    state.SetCheck(IsRunningTool(*this, name) ? 1 : 0);
    state.Enable(!IsRunningTool(*this, kGap));
}

void CNativeTVApp::UpdateExportCommand(uiCommandState& state) const {
    qmMetaDoc* doc = m_currentTool ? m_currentTool->GetActiveDoc() : nullptr;
    state.Enable(tvIsExportableTool(m_currentTool) && doc && doc->HasResults());
}

void CNativeTVApp::OnExportResults() {
    std::string path;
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
    SetImportMode(true);
    OpenDocumentFile(path);
}
