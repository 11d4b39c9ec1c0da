/*
 * Checks the application's start-up by running InitInstance with recording parts that write each
 * step to a log. The tests then compare the log's content and order, together with the
 * application's state, for normal, cancelled, failing, file-opening, batch and gap starts. The log
 * is declared before the application in each test, because the parts hold a pointer to it and it
 * must outlive them. The last test replaces the message sink to read which message is shown.
 */
#include "CNativeTVApp.h"
#include "tvRecordingParts.h"

#include "uiMessageSink.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {
const std::vector<std::string> kToolOrder = {"Thickness Checker", "Voxel Comparator", "Section Thickness",
                                             "Gap Analysis ...", "Section 2D"};

// A file of that name (extension and all) of this test run in the temporary folder.
fs::path TempFile(const std::string& name) {
    // The process id keeps simultaneous runs apart, and the name stays at the end so the extension
    // survives: process 42 and part.tv give tvapp_42_part.tv.
    const fs::path path = fs::temp_directory_path() / ("tvapp_" + std::to_string(::getpid()) + "_" + name);
    // The unnamed stream is closed at the end of this statement, so the content is on disk before
    // the application opens the file.
    std::ofstream(path) << "x";
    return path;
}
} // namespace

TEST(CNativeTVApp, StartUpRunsItsStepsInOrderAndCreatesTheToolsInListOrder) {
    tvStepLog log;
    tvRecordingFrame* frame = nullptr;
    CNativeTVApp app(tvRecordingParts(&log, &frame));
    ASSERT_TRUE(app.InitInstance({}));
    const std::vector<std::string> expected = {
        "frame",
        "options sheet",
        "splash",
        "show",
        "settings",
        "create Thickness Checker",
        "initialise Thickness Checker",
        "create Voxel Comparator",
        "initialise Voxel Comparator",
        "create Section Thickness",
        "initialise Section Thickness",
        "create Gap Analysis ...",
        "initialise Gap Analysis ...",
        "create Section 2D",
        "initialise Section 2D",
    };
    // Comparing the whole list also catches extra steps, and shows that each tool is initialised
    // before the next is created.
    EXPECT_EQ(log.steps, expected);
    ASSERT_EQ(app.GetToolCount(), 5);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(app.GetTool(i)->Name(), kToolOrder[i]);
    EXPECT_TRUE(app.IsSettingsLoaded());
    EXPECT_EQ(app.GetRegistryKey(), "Local AppWizard-Generated Applications");
    // The lower-case name must still find "Section 2D", the fifth tool, at index 4.
    EXPECT_EQ(app.FindTool("section 2d"), app.GetTool(4));
    EXPECT_EQ(tvGetApp(), &app);
}

TEST(CNativeTVApp, CancelledSettingsEndStartUpBeforeAnyToolExists) {
    tvStepLog log;
    CNativeTVApp app(tvRecordingParts(&log, nullptr, false));
    EXPECT_FALSE(app.InitInstance({"/tmp/part.tv"}));
    // A file was given on the command line, yet settings is the last step, so nothing was opened
    // after the cancel.
    EXPECT_EQ(log.steps.back(), "settings");
    EXPECT_EQ(app.GetToolCount(), 0);
    for (const std::string& step : log.steps)
        EXPECT_EQ(step.find("create"), std::string::npos) << step;
    EXPECT_FALSE(app.IsSettingsLoaded());
}

TEST(CNativeTVApp, AFrameThatCannotLoadEndsStartUpFirst) {
    tvStepLog log;
    tvAppParts parts = tvRecordingParts(&log, nullptr);
    parts.mainFrame = [&log](CNativeTVApp&) {
        auto f = std::make_unique<tvRecordingFrame>(&log);
        // The frame is created but reports that it cannot load, so the log must stop after its
        // first entry.
        f->loads = false;
        return f;
    };
    CNativeTVApp app(std::move(parts));
    EXPECT_FALSE(app.InitInstance({}));
    EXPECT_EQ(log.steps, std::vector<std::string>{"frame"});
}

TEST(CNativeTVApp, AResultFileIsDeletedAfterOpeningAnExchangeFileKept) {
    struct Case {
        const char* name;
        bool kept;
    };
    // The two spellings of tvr show that the extension is compared without regard to case; tvx is
    // imported as well but must stay on disk.
    for (const Case& c : {Case{"results.tvr", false}, Case{"results.TVR", false}, Case{"results.tvx", true},
                          Case{"part.tv", true}}) {
        SCOPED_TRACE(c.name);
        const fs::path file = TempFile(c.name);
        tvStepLog log;
        CNativeTVApp app(tvRecordingParts(&log, nullptr));
        ASSERT_TRUE(app.InitInstance({file.string()}));
        const bool exchange = std::string(c.name) != "part.tv";
        EXPECT_TRUE(log.Has("open " + file.string() + (exchange ? " (import)" : "")));
        // Opening has to come after the last tool's initialisation.
        EXPECT_GT(log.IndexOf("open " + file.string() + (exchange ? " (import)" : "")),
                  log.IndexOf("initialise Section 2D"));
        EXPECT_FALSE(app.IsImportMode()); // only while the opening runs
        EXPECT_EQ(fs::exists(file), c.kept);
        // Removing a file that is already gone is not an error, so this line serves both the kept
        // and the deleted cases.
        fs::remove(file);
    }
}

TEST(CNativeTVApp, AFileThatCannotBeOpenedEndsStartUpAndIsKept) {
    const fs::path file = TempFile("broken.tvr");
    tvStepLog log;
    tvRecordingOpener* opener = nullptr;
    CNativeTVApp app(tvRecordingParts(&log, nullptr, true, &opener));
    // The application took over the parts, so the opener is reached through the pointer handed out
    // earlier, and it must be changed before InitInstance runs.
    opener->opens = false;
    EXPECT_FALSE(app.InitInstance({file.string()}));
    // The name ends in tvr, which would be deleted after a successful opening, so this proves that
    // deletion depends on success.
    EXPECT_TRUE(fs::exists(file));
    fs::remove(file);
}

TEST(CNativeTVApp, BatchModeShowsNoWindowRunsTheJobAndQuitsWithItsStatus) {
    tvStepLog log;
    CNativeTVApp app(tvRecordingParts(&log, nullptr));
    ASSERT_TRUE(app.InitInstance({"-batch"}));
    EXPECT_TRUE(app.IsBatch());
    EXPECT_FALSE(log.Has("splash"));
    EXPECT_FALSE(log.Has("show"));
    EXPECT_TRUE(log.Has("show hidden"));
    EXPECT_GT(log.IndexOf("batch job"), log.IndexOf("initialise Section 2D"));
    // The job's status is part of the step text, and quitting must come last.
    EXPECT_EQ(log.steps.back(), "quit 0");
}

TEST(CNativeTVApp, GapModeEmptiesTheMenuAndStartsGapAnalysis) {
    const fs::path file = TempFile("compare.tv");
    tvStepLog log;
    tvRecordingFrame* frame = nullptr;
    CNativeTVApp app(tvRecordingParts(&log, &frame));
    // Options are given with both a dash and a slash, so both prefixes must be accepted.
    ASSERT_TRUE(app.InitInstance({"-gapcmd", "-notoolbar", "/nostatusbar", file.string()}));
    EXPECT_TRUE(app.IsGapMode());
    EXPECT_EQ(frame->GetMenu().Count(), 0);
    EXPECT_LT(log.IndexOf("hide bars"), log.IndexOf("settings"));
    EXPECT_TRUE(log.Has("hide status bar"));
    EXPECT_EQ(log.steps.back(), "start Gap Analysis ... 175");
    fs::remove(file);
}

TEST(CNativeTVApp, WithoutARealDocumentOpeningSaysItCannotOpen) {
    auto sink = std::make_unique<uiScriptedMessageSink>();
    // Ownership moves to uiSetMessageSink on the next line, so this plain pointer is kept for
    // reading and must not be used once the previous sink is back.
    uiScriptedMessageSink* shown = sink.get();
    auto previous = uiSetMessageSink(std::move(sink));
    tvStepLog log;
    tvAppParts parts = tvRecordingParts(&log, nullptr);
    parts.opener.reset();
    CNativeTVApp app(std::move(parts));
    // The result must be null and exactly one message must appear.
    EXPECT_EQ(app.OpenDocumentFile("/nowhere/part.tv"), nullptr);
    EXPECT_EQ(shown->ShownIds(), std::vector<int>{tvStrFailedToCreateDocument});
    uiSetMessageSink(std::move(previous));
}
