#pragma once
// The one application object of the program: it owns the five analysis tools and knows the current one,
// holds the batch settings and the gap-mode arguments, the import and locate modes and the options
// sheet, and carries out start-up and shut-down. The windows and the parts of later issues come in
// through tvAppParts, so start-up runs the same with the real program and with recording stand-ins.

#include "hvpexPtrArray.h"
#include "tvAppInterfaces.h"
#include "tvCommandLineInfo.h"
#include "tvReportStore.h"
#include "uiCommandTable.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class CNativeTVApp;
class QImage;
class hvpexImpExpData;
class qmMetaTool;
class tvICriticalPanelFormView;
class tvSplitterWnd;

// The dialogs and views of the panels and reports that the application's commands and the frames run;
// an empty one is left out.
struct tvPanelParts {
    // The four critical-region panel views of the left pane, ids 2-5.
    std::function<void(tvSplitterWnd&)> addCriticalPanelViews;
    // The add-analysis dialog, run modally with the captured picture of the 3D view.
    std::function<void(const QImage&)> addAnalysisToReport;
    std::function<void()> reportManager;
    std::function<void()> thicknessAtCoordinates;
    std::function<void()> about;
};

struct tvAppParts {
    std::function<std::unique_ptr<tvIMainFrame>(CNativeTVApp&)> mainFrame;
    std::function<std::unique_ptr<tvIOptionsSheet>()> optionsSheet;
    std::unique_ptr<tvIDocumentOpener> opener;
    // The five tools in the order of the tool list.
    std::vector<std::function<std::unique_ptr<qmMetaTool>(CNativeTVApp*)>> tools;
    // Shows the splash screen for its time without waiting for it.
    std::function<void()> showSplash;
    // The batch job; its result is the program's exit status.
    std::function<int(CNativeTVApp&, tvCommandLineInfo&)> runBatch;
    // Ends the message loop with the status once the loop runs.
    std::function<void(int)> postQuit;
    tvPanelParts panels;
};

// String ids of the application object's texts.
enum tvAppStringId : int {
    tvStrRegistryKey = 61537,
    tvStrFileNotFound = 61550,
    tvStrFileNotReadable = 61551,
    tvStrFailedToCreateDocument = 61700,
    tvStrNoReportData = 201,
    tvStrViewCaptureFailed = 61530,
};

// Command ids that start-up and the tools' routing use.
enum tvAppCommandId : int {
    tvCmdGapAnalysis = 175,
    tvCmdThicknessChecker = 32787,
    tvCmdThicknessCheckerRun = 32790,
    tvCmdAdvancedOptions = 32792,
    tvCmdVoxelStart = 32794,
    tvCmdVoxelCompare = 32795,
    tvCmdSection3D = 32803,
    tvCmdSection3DMenu = 32805,
    tvCmdSection2DMenu = 32882,
    tvCmdSection2D = 32883,
    tvCmdGapAnalysisMenu = 32944,
    tvCmdGapAnalysisBar = 32945,
    tvCmdExportResults = 32946,
    tvCmdImportResults = 32948,
    tvCmdLocateCriticalRegions = 32956,
    tvCmdHelpTopics = 32796,
    tvCmdTutorials = 32953,
    tvCmdThicknessAtCoordinates = 33007,
    tvCmdAddToReport = 33010,
    tvCmdReportManager = 33011,
    tvCmdFileNew = 57600,
    tvCmdOpen = 57601,
    tvCmdPrint = 57607,
    tvCmdPrintPreview = 57609,
    tvCmdAbout = 57664,
};

// Menu resources.
enum tvMenuId : int {
    tvMenuMain = 128,
    tvMenuDocument = 8002,
};

class CNativeTVApp {
public:
    explicit CNativeTVApp(tvAppParts parts);
    // Clears the current tool, deletes every tool's documents and the tools in list order.
    virtual ~CNativeTVApp();
    CNativeTVApp(const CNativeTVApp&) = delete;
    CNativeTVApp& operator=(const CNativeTVApp&) = delete;

    // Start-up in its fixed order; false when the program is to end at once.
    bool InitInstance(const std::vector<std::string>& args);
    // Deletes the options sheet; the exit status.
    int ExitInstance(int status);
    // Opens a model or exchange file by path (import mode meanwhile for ".tvx" and ".tvr").
    CNativeTVDoc* OpenDocumentFile(const std::string& path);
    // The document and the active frame take the bare name of the path as their title.
    void SetDocumentTitle(CNativeTVDoc* document, const std::string& path);
    // Closes the document with its frame and tool documents; a document the opener does not hold (already
    // closed) is left alone.
    void CloseDocument(CNativeTVDoc* document);
    CNativeTVDoc* FileNew();
    // The settings step; false only when the user cancelled it.
    bool LoadSettings();

    tvIMainFrame* GetMainFrame() const { return m_mainFrame.get(); }
    CNativeTVDoc* GetActiveDocument() const;
    tvView* GetActiveView() const;
    CNativeTVView* GetActiveTVView() const;
    qmMetaTool* GetCurrentTool() const { return m_currentTool; }
    bool HasCurrentTool() const { return m_currentTool != nullptr; }
    std::string GetCurrentToolName() const;
    bool IsCurrentToolLocateMode() const;
    tvICriticalPanelFormView* GetCriticalPanel() const;
    // By name without regard to case; null when no tool has it.
    qmMetaTool* FindTool(const std::string& name) const;
    // Makes it current and starts it; a tool that does not report itself running is not kept current.
    void StartTool(qmMetaTool* tool, int commandId);
    void StopCurrentTool();
    // A tool command: stops the named tool when it runs, else stops the current one and starts it.
    void RunToolCommand(int commandId, const std::string& name);
    // The commands of the application object (tools, export, import), with their update rules.
    const uiCommandTable& GetCommands() const { return m_commands; }
    void OnExportResults();
    void OnImportResults();
    // The Probe and Locate bars of the current tool.
    void ShowToolToolbar();
    void LeaveLocateMode();
    void RestoreLocateMode();
    void OnLocateCriticalRegions();
    // After an exchange file was read into the active model: its tool becomes current and takes its
    // state back. A header of another analysis type makes no tool current and restores nothing.
    void RestoreImportedAnalysis(hvpexImpExpData* data);
    // The name part of the path (no folder, no extension).
    static void PathToTitle(std::string& path);
    // A page of the help folder; nothing without an active 3D view.
    void OpenHelpPage(const std::string& page);
    void OnHelpTopics();
    void OnTutorials();
    void OnAddToReport();
    void OnReportManager();
    void OnThicknessAtCoordinates();
    void OnAbout();
    // The critical-region panel views of a new frame's left pane.
    void AddCriticalPanelViews(tvSplitterWnd& splitter);

    void CreateToolDocs(CNativeTVDoc* document);
    void RemoveToolDocs(CNativeTVDoc* document);
    void NotifyDocumentActivated();

    int GetToolCount() const { return m_tools.GetCount(); }
    qmMetaTool* GetTool(int i) const { return static_cast<qmMetaTool*>(m_tools.GetAt(i)); }

    tvBatchSettings& GetBatchSettings() { return m_batch; }
    const tvBatchSettings& GetBatchSettings() const { return m_batch; }
    bool IsBatch() const { return m_batch.batch; }
    bool IsGapMode() const { return m_gapMode; }
    const tvGapCommandLineData* GetGapData() const { return m_gapData.get(); }
    bool IsLocateMode() const { return m_locateMode; }
    void SetLocateMode(bool on) { m_locateMode = on; }
    bool IsImportMode() const { return m_importMode; }
    void SetImportMode(bool on) { m_importMode = on; }
    bool IsSettingsLoaded() const { return m_settingsLoaded; }
    tvIOptionsSheet* GetOptionsSheet() const { return m_optionsSheet.get(); }
    const std::string& GetRegistryKey() const { return m_registryKey; }
    const std::vector<std::string>& GetRecentFiles() const { return m_recentFiles; }
    // The entries of the recent-file list.
    static constexpr int kRecentFileCount = 4;

private:
    void LoadProfileSettings();
    void PrepareMenus();
    void DeleteMenuPositions(std::initializer_list<int> positions);
    void AddCommands();
    void OnToolCommand(int startId, const char* name);
    void UpdateToolCommand(uiCommandState& state, const char* name) const;
    void UpdateExportCommand(uiCommandState& state) const;
    void UpdateResultsCommand(uiCommandState& state) const;
    void UpdateLocateCommand(uiCommandState& state) const;
    bool CurrentToolHasResults() const;

    tvAppParts m_parts;
    tvBatchSettings m_batch;
    bool m_gapMode = false;
    std::unique_ptr<tvGapCommandLineData> m_gapData;
    bool m_locateMode = false;
    bool m_importMode = false;
    std::unique_ptr<tvIOptionsSheet> m_optionsSheet;
    bool m_settingsLoaded = false;
    hvpexPtrArray m_tools;                // owned qmMetaTool, in creation order
    qmMetaTool* m_currentTool = nullptr;  // one of m_tools
    qmMetaTool* m_startingTool = nullptr; // the tool inside its Start, before it runs
    std::string m_currentToolName;
    uiCommandTable m_commands; // before the frame, whose route observes it
    std::unique_ptr<tvIMainFrame> m_mainFrame;
    std::string m_registryKey;
    std::vector<std::string> m_recentFiles;
};

// The running application object; null before it is made and after it is gone.
CNativeTVApp* tvGetApp();
