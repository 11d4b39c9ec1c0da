#include "qmMetaDoc.h"
#include "tvIPanelDlgSectionPlane.h"
#include "tvNullPanels.h"
#include "tvRecordingParts.h"
#include "tvSelectMethodDlg.h"
#include "uiMessageSink.h"

#include <gtest/gtest.h>

namespace {
class tvBatchPlanePanel : public tvNullSectionPlanePanel {
public:
    // The log is borrowed and must outlive the panel.
    explicit tvBatchPlanePanel(tvStepLog* log) : m_log(log) {}
    // Logs just the command id; the coordinates given with the plane option do not reach this log.
    void SelectPlaneKind(int commandId) override {
        m_log->steps.push_back("plane " + std::to_string(commandId));
    }
    void Calculate() override { m_log->steps.push_back("calculate"); }

private:
    tvStepLog* m_log;
};

// Holds the dialog and the panel as members and hands out their addresses, so both live as long as
// the document. The two flags are set by the tool's Start.
class tvBatchDoc : public qmMetaDoc {
public:
    tvBatchDoc(CNativeTVDoc* document, qmMetaTool* tool, tvStepLog* log)
        : qmMetaDoc(document, tool), panel(log) {}
    tvSelectMethodDlg* GetMethodDialog() override { return &dialog; }
    tvIPanelDlgSectionPlane* GetSectionPlanePanel() override { return &panel; }
    bool IsRunning() override { return running; }
    bool HasResults() override { return results; }
    // As the real thickness checker in batch mode: no question asked.
    bool ConfirmStart() override { return true; }

    tvSelectMethodDlg dialog;
    tvBatchPlanePanel panel;
    bool running = false;
    bool results = false;
};

// Records its start with the method its dialog was given; measures (has results) when told to.
class tvBatchTool : public qmMetaTool {
public:
    tvBatchTool(CNativeTVApp* app, std::string name, tvStepLog* log, bool measures)
        : qmMetaTool(app), m_name(std::move(name)), m_log(log), m_measures(measures) {}
    void GetName(std::string& out) const override { out = m_name; }
    void Start(int commandId) override {
        // The cast holds because CreateDoc below makes nothing but tvBatchDoc. A document must be
        // active, since the pointer is used without a check.
        auto* doc = static_cast<tvBatchDoc*>(GetActiveDoc());
        // Writes down the dialog as it is at this moment, which proves that method and edge option
        // were set before the start and not after it.
        m_log->steps.push_back("start " + m_name + " " + std::to_string(commandId) + " method " +
                               std::to_string(doc->dialog.m_method) + " edge " +
                               std::to_string(doc->dialog.m_ignoreEdges) + " '" +
                               doc->dialog.m_thresholdText + "'");
        doc->running = true;
        // With measures false the tool runs but yields nothing, which is how a test brings about a
        // failed analysis.
        doc->results = m_measures;
    }
    qmMetaDoc* CreateDoc(CNativeTVDoc* document) override {
        return AdoptDoc(new tvBatchDoc(document, this, m_log));
    }

private:
    std::string m_name;
    tvStepLog* m_log;
    bool m_measures;
};

class tvBatchOpener : public tvIDocumentOpener {
public:
    // Takes the address of the frame pointer, because the opener is built before the application
    // has made its frame.
    tvBatchOpener(tvStepLog* log, tvRecordingFrame** frame) : m_log(log), m_frame(frame) {}
    CNativeTVDoc* OpenDocumentFile(const std::string& path) override {
        m_log->steps.push_back("open " + path);
        // Any path containing "missing" fails to open. The attempt is logged first, so tests can
        // see that it was made.
        if (path.find("missing") != std::string::npos) return nullptr;
        documents.push_back(std::make_unique<CNativeTVDoc>());
        (*m_frame)->activeDocument = documents.back().get();
        // The opener is created before the application and holds no pointer to it, so it asks for
        // the current one. The tools find their document only after this call.
        tvGetApp()->CreateToolDocs(documents.back().get());
        return documents.back().get();
    }
    CNativeTVDoc* NewDocument() override { return nullptr; }
    // Keeps the opened documents alive for as long as the opener exists.
    std::vector<std::unique_ptr<CNativeTVDoc>> documents;

private:
    tvStepLog* m_log;
    tvRecordingFrame** m_frame;
};

struct tvBatchRun {
    tvStepLog log;
    // Stays -1 when the batch job is never reached, so that case cannot pass for a real status.
    int status = -1;
    std::vector<std::string> commands; // the steps after start-up's own
};

// Runs one complete application with the given arguments and returns its log, status and batch
// steps. With measures false the tools start but have no results.
tvBatchRun RunBatch(const std::vector<std::string>& args, bool measures = true) {
    tvBatchRun run;
    tvRecordingFrame* frame = nullptr;
    tvAppParts parts = tvRecordingParts(&run.log, &frame);
    parts.opener = std::make_unique<tvBatchOpener>(&run.log, &frame);
    parts.tools.clear();
    // Each factory copies the name into n, because it runs later, when the loop variable is gone.
    for (const char* name :
         {"Thickness Checker", "Voxel Comparator", "Section Thickness", "Gap Analysis ...", "Section 2D"})
        parts.tools.push_back([&run, measures, n = std::string(name)](CNativeTVApp* app) {
            return std::make_unique<tvBatchTool>(app, n, &run.log, measures);
        });
    parts.runBatch = [&run](CNativeTVApp& app, tvCommandLineInfo& info) {
        // Marks where start-up's steps end, so that commands begins with the job's own first step.
        // Read-out clearing is dropped as well, which keeps the expected lists short.
        const size_t before = run.log.steps.size();
        run.status = info.RunBatch(app);
        for (size_t i = before; i < run.log.steps.size(); ++i)
            if (run.log.steps[i] != "clear read-out") run.commands.push_back(run.log.steps[i]);
        return run.status;
    };
    // Messages are taken by a scripted sink, so that none can hold up the job.
    uiSetMessageSink(std::make_unique<uiScriptedMessageSink>());
    {
        // The inner scope destroys the application first, while run, frame and the sink it refers
        // to still exist.
        CNativeTVApp app(std::move(parts));
        app.InitInstance(args);
    }
    uiSetMessageSink(nullptr);
    return run;
}
} // namespace

TEST(tvBatchJob, ThicknessCheckerRunsWithTheMethodGiven) {
    const tvBatchRun ray = RunBatch({"-batch", "-tool", "tcray", "-input", "p.stl"});
    EXPECT_EQ(ray.status, tvBatchOk);
    EXPECT_EQ(ray.commands,
              (std::vector<std::string>{"open p.stl", "start Thickness Checker 32790 method 0 edge 0 ''"}));

    // Only tcsphere hands the edge option to the dialog.
    const tvBatchRun sphere =
        RunBatch({"-batch", "-tool", "tcsphere", "-edgethickness", "0.7", "-input", "p.tv"});
    // tcsphere selects method 1, where tcray gave 0, and the threshold arrives as the text typed,
    // '0.7'.
    EXPECT_EQ(sphere.commands.back(), "start Thickness Checker 32790 method 1 edge 1 '0.7'");
    const tvBatchRun rayEdge =
        RunBatch({"-batch", "-tool", "tcray", "-edgethickness", "0.7", "-input", "p.tv"});
    // The same option with tcray is accepted, but the dialog keeps edge 0 and an empty threshold.
    EXPECT_EQ(rayEdge.commands.back(), "start Thickness Checker 32790 method 0 edge 0 ''");
}

TEST(tvBatchJob, SectionToolsGetTheirPlaneCommandAndCalculate) {
    const tvBatchRun two = RunBatch({"-batch", "-tool", "2dsphere", "-yzplane", "#1,2,3", "-input", "p.tv"});
    // The plane is chosen after the tool has started and before the calculation. Here 2dsphere
    // becomes Section 2D with method 1, and -yzplane becomes command 32809.
    EXPECT_EQ(two.commands,
              (std::vector<std::string>{"open p.tv", "start Section 2D 32883 method 1 edge 0 ''",
                                        "plane 32809", "calculate"}));
    const tvBatchRun three = RunBatch({"-batch", "-tool", "3d", "-threepoint", "#0,0,0", "-input", "p.tv"});
    EXPECT_EQ(three.commands,
              (std::vector<std::string>{"open p.tv", "start Section Thickness 32803 method 0 edge 0 ''",
                                        "plane 32815", "calculate"}));
}

TEST(tvBatchJob, EachFailureHasItsStatusAndStopsTheJob) {
    const tvBatchRun bad = RunBatch({"-batch", "-tool", "nonsense", "-input", "p.tv"});
    EXPECT_EQ(bad.status, tvBatchBadCommandLine);
    // An unknown tool name ends the job before the file is opened.
    EXPECT_TRUE(bad.commands.empty());
    // The application still quits in the normal way, with exit code 1 as its last step.
    EXPECT_EQ(bad.log.steps.back(), "quit 1");

    const tvBatchRun missing = RunBatch({"-batch", "-input", "missing.tv"});
    EXPECT_EQ(missing.status, tvBatchCannotOpen);
    // Nothing follows the failed open: no tool is started without a document.
    EXPECT_EQ(missing.commands, (std::vector<std::string>{"open missing.tv"}));

    // No tool is named here, yet the job gets as far as the analysis, so leaving out -tool is not
    // an error.
    EXPECT_EQ(RunBatch({"-batch", "-input", "p.tv"}, false).status, tvBatchAnalysisFailed);
    // The recording model has no bodies to write.
    EXPECT_EQ(RunBatch({"-batch", "-input", "p.tv", "-export", "/nonexistent/dir/r.tvx"}).status,
              tvBatchExportFailed);
}

TEST(tvAppCommands, ToolCommandsToggleAndExportIsOfferedOnlyForExchangeableResults) {
    tvStepLog log;
    tvRecordingFrame* frame = nullptr;
    tvAppParts parts = tvRecordingParts(&log, &frame);
    auto opener = std::make_unique<tvBatchOpener>(&log, &frame);
    // Ownership of the opener goes to the application in the next line; this pointer remains
    // usable while the application lives.
    tvBatchOpener* open = opener.get();
    parts.opener = std::move(opener);
    parts.tools.clear();
    for (const char* name :
         {"Thickness Checker", "Voxel Comparator", "Section Thickness", "Gap Analysis ...", "Section 2D"})
        parts.tools.push_back([&log, n = std::string(name)](CNativeTVApp* app) {
            return std::make_unique<tvBatchTool>(app, n, &log, true);
        });
    CNativeTVApp app(std::move(parts));
    ASSERT_TRUE(app.InitInstance({}));
    const uiCommandTable& commands = app.GetCommands();
    // Asks the update rules afresh each time, so a result always reflects the current tool and
    // mode.
    auto state = [&](int id) {
        uiCommandState s(id);
        commands.Update(s);
        return s;
    };
    // Without a model only gap analysis is offered.
    EXPECT_FALSE(state(tvCmdThicknessCheckerRun).IsEnabled());
    EXPECT_TRUE(state(tvCmdGapAnalysisMenu).IsEnabled());
    // Calls the opener directly, which activates the document and creates its tool documents
    // without the application's own open command.
    open->OpenDocumentFile("p.tv");

    commands.Execute(tvCmdThicknessChecker);
    ASSERT_EQ(app.GetCurrentToolName(), "Thickness Checker");
    EXPECT_TRUE(app.HasCurrentTool());
    // Started through one command id, checked through another: the check mark follows the tool,
    // not the command that was used.
    EXPECT_EQ(state(tvCmdThicknessCheckerRun).Checked(), std::optional<bool>(true));
    EXPECT_TRUE(state(tvCmdExportResults).IsEnabled());
    // The same command again stops the tool.
    commands.Execute(tvCmdThicknessCheckerRun);
    EXPECT_FALSE(app.HasCurrentTool());
    EXPECT_FALSE(state(tvCmdExportResults).IsEnabled());

    commands.Execute(tvCmdSection2DMenu);
    EXPECT_TRUE(log.Has("start Section 2D 32883 method 0 edge 0 ''"));
    EXPECT_TRUE(state(tvCmdExportResults).IsEnabled());
    // The voxel comparator's and the gap analysis' results cannot go into an exchange file.
    commands.Execute(tvCmdVoxelCompare);
    // Section 2D was still current, so one tool's command replaces another tool without a stop in
    // between.
    EXPECT_EQ(app.GetCurrentToolName(), "Voxel Comparator");
    // These tools report results like the others, so it is the kind of tool that turns the export
    // off, not a lack of results.
    EXPECT_FALSE(state(tvCmdExportResults).IsEnabled());
    commands.Execute(tvCmdGapAnalysisBar);
    EXPECT_FALSE(state(tvCmdExportResults).IsEnabled());
    // While gap analysis runs the other tools are disabled, gap analysis itself is not.
    EXPECT_FALSE(state(tvCmdSection3D).IsEnabled());
    EXPECT_TRUE(state(tvCmdGapAnalysisMenu).IsEnabled());

    EXPECT_TRUE(state(tvCmdPrint).IsEnabled());
    // Sets the mode directly, without the locate command and its panel, so the print rules are
    // tested on the flag alone.
    app.SetLocateMode(true);
    EXPECT_FALSE(state(tvCmdPrint).IsEnabled());
    EXPECT_FALSE(state(tvCmdPrintPreview).IsEnabled());
}
