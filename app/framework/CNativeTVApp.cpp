/*
 * Brings the application up and down and answers which document, view and tool are active.
 * Start-up reads the profile, loads the frame, parses the arguments, loads the settings, prepares
 * the menus and creates the tools, then runs the batch job or opens the file named on the command
 * line. The tool list owns the tools, while the current tool is a plain pointer into it, which
 * StartTool and RemoveToolDocs clear when that tool is not running. Documents are opened and
 * closed by the opener part; this code adds the import flag and the titles around it.
 */
#include "CNativeTVApp.h"

#include "CChildFrame.h"
#include "CNativeTVDoc.h"
#include "qmMetaDoc.h"
#include "qmMetaTool.h"
#include "tvFileUtils.h"
#include "tvMenu.h"
#include "tvStrings.h"
#include "uiMessageSink.h"
#include "uiSettings.h"
#include "uiStringTable.h"

#include <algorithm>
#include <cctype>

namespace {
CNativeTVApp* g_app = nullptr;

const uiStringEntry kStrings[] = {
    {tvStrRegistryKey, "Local AppWizard-Generated Applications"},
    {tvStrFileNotFound, "File Not Found"},
    {tvStrFileNotReadable, "File Not Readable"},
    {tvStrFailedToCreateDocument, "Failed to create empty document."},
    {tvStrNoReportData,
     "Report Manager does not contain any analysis data.\nPlease use 'Add To Report' icon to "
     "add analysis to the report."},
    {tvStrViewCaptureFailed, "Error while generating view of the model"},
};

// The sizes are compared first because std::equal reads as many characters of b as a has. The
// characters go to tolower as unsigned char, since a negative value there is undefined.
bool SameName(const std::string& a, const std::string& b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(),
                      [](unsigned char x, unsigned char y) { return std::tolower(x) == std::tolower(y); });
}

// A dot in a folder name does not count: in "/a.b/model" the last dot is at 2 and the last slash
// at 4, so there is no extension. "/a.b/part.TVX" does match ".tvx".
bool HasExtension(const std::string& path, const char* extension) {
    const size_t dot = path.find_last_of('.');
    const size_t slash = path.find_last_of('/');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return false;
    return SameName(path.substr(dot), extension);
}
} // namespace

CNativeTVApp* tvGetApp() {
    return g_app;
}

CNativeTVApp::CNativeTVApp(tvAppParts parts) : m_parts(std::move(parts)) {
    // The texts are registered first, because LoadProfileSettings and the failure messages look
    // them up by id.
    uiRegisterStrings(kStrings);
    g_app = this;
    AddCommands();
}

CNativeTVApp::~CNativeTVApp() {
    // Cleared before the loop, so that code asking for the current tool during the deletions gets
    // null and not a tool that is already gone.
    m_currentTool = nullptr;
    for (int i = 0; i < m_tools.GetCount(); ++i) {
        GetTool(i)->DeleteAllDocs();
        delete GetTool(i);
    }
    m_tools.InitCapacity(10, 1);
    if (g_app == this) g_app = nullptr;
}

void CNativeTVApp::LoadProfileSettings() {
    m_registryKey = tvLoadString(tvStrRegistryKey);
    uiSettings profile;
    m_recentFiles.clear();
    // Missing and empty entries are skipped, so a place in the list need not match the key number:
    // with only File1 and File3 set, File3 lands at index 1.
    for (int i = 1; i <= kRecentFileCount; ++i) {
        std::string path;
        if (profile.ReadString("Recent File List", "File" + std::to_string(i), &path) && !path.empty())
            m_recentFiles.push_back(path);
    }
}

// Give the positions from highest to lowest, so that removing one cannot move another that is
// still to be removed. The main frame must exist.
void CNativeTVApp::DeleteMenuPositions(std::initializer_list<int> positions) {
    tvMenu& menu = m_mainFrame->GetMenu();
    for (int position : positions)
        menu.DeleteAt(position);
}

void CNativeTVApp::PrepareMenus() {
    if (!m_gapMode) {
        tvMenu main;
        main.LoadMenu(tvMenuMain);
        m_mainFrame->SetDefaultMenu(main);
    }
    tvMenu document;
    document.LoadMenu(tvMenuDocument);
    m_mainFrame->SetDocumentMenu(document);
    m_mainFrame->ShowDefaultMenu();
    // Without a document the menu offers only Import Results and Exit.
    tvMenu& menu = m_mainFrame->GetMenu();
    menu.DeleteAt(1);
    if (tvMenuItem* file = menu.PopupAt(0)) {
        file->DeleteAt(4);
        file->DeleteAt(3);
        file->DeleteAt(0);
    }
    m_mainFrame->DrawMenuBar();
}

// False when there is no frame, the frame does not load, the settings step fails or the file on
// the command line does not open. A batch run returns true whatever its status.
bool CNativeTVApp::InitInstance(const std::vector<std::string>& args) {
    // The program has one string table of its own; no resource library is looked for.
    LoadProfileSettings();

    if (!m_parts.mainFrame) return false;
    m_mainFrame = m_parts.mainFrame(*this);
    if (!m_mainFrame || !m_mainFrame->LoadFrame()) return false;

    if (m_parts.optionsSheet) m_optionsSheet = m_parts.optionsSheet();

    const std::vector<tvCommandArg> marked = tvMarkArguments(args);
    tvGapCommandLineInfo gapInfo;
    gapInfo.Parse(marked);
    // The gap mode must be known before PrepareMenus, which loads no default menu in that mode.
    m_gapData = gapInfo.GetData();
    m_gapMode = m_gapData->IsGapCommand();
    if (m_gapData->IsNoToolBar()) m_mainFrame->HideAllBars();
    if (m_gapData->IsNoStatusBar()) m_mainFrame->HideStatusBar();
    if (m_gapMode) {
        m_mainFrame->GetMenu().Clear();
        m_mainFrame->DrawMenuBar();
    }

    tvCommandLineInfo batchInfo(&m_batch);
    batchInfo.Parse(marked);

    if (!m_batch.batch) {
        if (m_parts.showSplash) m_parts.showSplash();
        m_mainFrame->ShowMainWindow(true);
    } else {
        m_mainFrame->ShowMainWindow(false);
    }
    m_mainFrame->UpdateWindow();

    if (!LoadSettings()) return false;

    PrepareMenus();

    for (auto& make : m_parts.tools) {
        std::unique_ptr<qmMetaTool> tool = make(this);
        if (!tool) continue;
        // The list holds plain pointers, so ownership passes to it here and the destructor deletes
        // the tools. The tool is added before Initialize and can already be found by name there.
        qmMetaTool* kept = tool.release();
        m_tools.Add(kept);
        kept->Initialize();
    }

    // The whole batch job runs inside start-up. True is still returned so that the message loop
    // starts, and the posted quit then ends it with the job's status.
    if (m_batch.batch) {
        const int status = m_parts.runBatch ? m_parts.runBatch(*this, batchInfo) : 0;
        if (m_parts.postQuit) m_parts.postQuit(status);
        return true;
    }

    const std::string& file = gapInfo.FileName();
    if (!file.empty()) {
        if (!OpenDocumentFile(file)) return false;
        tvDeleteResultFile(file);
    }

    if (m_gapData->IsNoMenuBar()) {
        DeleteMenuPositions({5, 4, 2, 1});
        m_mainFrame->DrawMenuBar();
    }

    if (m_gapMode) StartTool(FindTool("Gap Analysis ..."), tvCmdGapAnalysis);
    return true;
}

int CNativeTVApp::ExitInstance(int status) {
    m_optionsSheet.reset();
    return status;
}

// Without an options sheet the step succeeds, but m_settingsLoaded stays false.
bool CNativeTVApp::LoadSettings() {
    if (!m_optionsSheet) return true;
    if (!m_optionsSheet->LoadSettings()) return false;
    m_settingsLoaded = true;
    return true;
}

CNativeTVDoc* CNativeTVApp::OpenDocumentFile(const std::string& path) {
    if (!m_parts.opener) {
        uiShowMessage(tvStrFailedToCreateDocument);
        return nullptr;
    }
    if (HasExtension(path, ".tvx") || HasExtension(path, ".tvr")) m_importMode = true;
    CNativeTVDoc* document = m_parts.opener->OpenDocumentFile(path);
    // Cleared whether or not a document came back, which also ends the import mode that
    // OnImportResults switches on before its call.
    m_importMode = false;
    if (!document) return nullptr;
    SetDocumentTitle(document, path);
    if (m_mainFrame) {
        std::string caption;
        if (m_gapData && m_gapData->GetTitle(caption)) m_mainFrame->SetCaption(caption);
    }
    return document;
}

void CNativeTVApp::SetDocumentTitle(CNativeTVDoc* document, const std::string& path) {
    if (!document) return;
    std::string title = path;
    PathToTitle(title);
    document->SetTitle(title);
    // The frame is not looked up from the document, so the document's own frame must be the active
    // one when this is called.
    if (CChildFrame* frame = m_mainFrame ? m_mainFrame->GetActiveFrame() : nullptr)
        frame->setWindowTitle(QString::fromStdString(title));
}

void CNativeTVApp::CloseDocument(CNativeTVDoc* document) {
    if (m_parts.opener && document) m_parts.opener->CloseDocument(document);
}

CNativeTVDoc* CNativeTVApp::FileNew() {
    if (!m_parts.opener) {
        uiShowMessage(tvStrFailedToCreateDocument);
        return nullptr;
    }
    return m_parts.opener->NewDocument();
}

CNativeTVDoc* CNativeTVApp::GetActiveDocument() const {
    return m_mainFrame ? m_mainFrame->GetActiveDocument() : nullptr;
}

tvView* CNativeTVApp::GetActiveView() const {
    return m_mainFrame ? m_mainFrame->GetActiveView() : nullptr;
}

CNativeTVView* CNativeTVApp::GetActiveTVView() const {
    return m_mainFrame ? m_mainFrame->GetActiveTVView() : nullptr;
}

std::string CNativeTVApp::GetCurrentToolName() const {
    return m_currentTool ? m_currentTool->Name() : std::string();
}

bool CNativeTVApp::IsCurrentToolLocateMode() const {
    return m_currentTool && m_currentTool->IsLocateMode();
}

tvICriticalPanelFormView* CNativeTVApp::GetCriticalPanel() const {
    if (!m_mainFrame || !m_currentTool) return nullptr;
    return m_currentTool->GetCriticalPanel(m_mainFrame->GetActiveFrame());
}

qmMetaTool* CNativeTVApp::FindTool(const std::string& name) const {
    for (int i = 0; i < m_tools.GetCount(); ++i)
        if (SameName(GetTool(i)->Name(), name)) return GetTool(i);
    return nullptr;
}

void CNativeTVApp::StartTool(qmMetaTool* tool, int commandId) {
    if (!tool) return;
    m_currentToolName = tool->Name();
    // The tool is current before its Start, so code called from there sees it. m_startingTool
    // keeps RemoveToolDocs from dropping it when Start replaces the model before the tool runs.
    m_currentTool = tool;
    m_startingTool = tool;
    tool->Start(commandId);
    m_startingTool = nullptr;
    // Start may have made another tool current; that one is left alone.
    if (!tool->IsRunning() && m_currentTool == tool) m_currentTool = nullptr;
    RestoreLocateMode();
}

void CNativeTVApp::CreateToolDocs(CNativeTVDoc* document) {
    for (int i = 0; i < m_tools.GetCount(); ++i)
        GetTool(i)->CreateDoc(document);
}

void CNativeTVApp::RemoveToolDocs(CNativeTVDoc* document) {
    for (int i = 0; i < m_tools.GetCount(); ++i)
        GetTool(i)->RemoveDoc(document);
    // A tool still running on the model that stays (an imported analysis) stays current, and so does one
    // whose start opens the model it will run on (gap analysis opens its compare surface).
    if (m_currentTool && !m_currentTool->IsRunning() && m_currentTool != m_startingTool) {
        m_currentTool = nullptr;
        // With no current tool, LeaveLocateMode would do no more than reset this flag.
        m_locateMode = false;
    }
}

void CNativeTVApp::NotifyDocumentActivated() {
    for (int i = 0; i < m_tools.GetCount(); ++i)
        GetTool(i)->OnDocumentActivated();
}
