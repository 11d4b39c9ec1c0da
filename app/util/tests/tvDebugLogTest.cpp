/*
 * Drives the debug log through real files: a control file names the log folder on its first line
 * and switches options on further lines, and the tests compare the paths, flags and log text that
 * result. The control folder, the shell context and the open log outlive a single test object, so
 * the fixture resets them after each test. Time stamps come from the fixture's clock, which makes
 * the exact log text predictable.
 */
#include "tvDebugLog.h"
#include "tvShellContext.h"
#include "tvUtilFixture.h"

namespace fs = std::filesystem;

namespace {
// With the two line ends that follow it, this rule takes 61 characters, the number used in
// ASecondLogClosesTheFirst.
const std::string kDashes(59, '-');
}

// The control file lies in <dir>/program, the log folder is <dir>/logs.
class tvDebugLogTest : public tvUtilFixture {
protected:
    void SetUp() override {
        tvUtilFixture::SetUp();
        fs::create_directories(Path("program"));
        fs::create_directories(Path("logs"));
        tvSetDebugControlFolder(Path("program"));
    }
    void TearDown() override {
        // The log is closed first, while its folder is still set up; a test that stopped half-way
        // would otherwise leave it open for the next one.
        tvCloseSessionLog();
        tvSetDebugControlFolder("");
        tvSetShellContext({});
        tvUtilFixture::TearDown();
    }
    // Tests call this again in mid-run to change the settings, and the next query is expected to
    // follow the new text.
    void Control(const std::string& text) { WriteAll(Path("program/debug.hvn"), text); }
    std::vector<std::string> LogFolderFiles() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(Path("logs")))
            names.push_back(e.path().filename().string());
        return names;
    }
};

TEST_F(tvDebugLogTest, WithoutTheControlFileNothingIsWritten) {
    EXPECT_EQ(tvDebugControlFilePath(), Path("program/debug.hvn"));
    EXPECT_FALSE(tvIsDebugEnabled());
    EXPECT_FALSE(tvIsDebugDetail());
    EXPECT_FALSE(tvIsDebugUiShown());
    EXPECT_EQ(tvReadDebugControlLine(1), "");
    tvShellContext ctx;
    // A model name is supplied so that the empty dump path below can only come from the absent
    // control file.
    ctx.modelName = [] { return std::string("part"); };
    tvSetShellContext(ctx);
    EXPECT_EQ(tvDebugDumpPath(".tck"), "");
    tvOpenSessionLog("/models/part.tv");
    EXPECT_FALSE(tvIsSessionLogOpen());
    tvLogMessage("dropped");
    EXPECT_TRUE(LogFolderFiles().empty());
}

TEST_F(tvDebugLogTest, ControlLinesSwitchDumpsAndTheDebugDialog) {
    struct Case {
        const char* text;
        bool detail, ui;
    };
    // An option must match its whole line: "details" does not switch detail on. An empty line in
    // between does not stop Show_Debug_UI from being found.
    const Case cases[] = {
        {"LOGS\n", false, false},
        {"LOGS\ndetail\nShow_Debug_UI\n", true, true},
        {"LOGS\r\nDETAIL\r\nshow_debug_ui\r\n", true, true}, // letter case and CR LF line ends
        {"LOGS\nDetail", true, false},                       // no line end on the last line
        {"LOGS\ndetails\n\n", false, false},
        {"LOGS\n\nShow_Debug_UI", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Control(c.text);
        EXPECT_TRUE(tvIsDebugEnabled());
        // Lines count from 1. In the CR LF row this also checks that the CR is not part of the
        // returned text.
        EXPECT_EQ(tvReadDebugControlLine(1), "LOGS");
        EXPECT_EQ(tvIsDebugDetail(), c.detail);
        EXPECT_EQ(tvIsDebugUiShown(), c.ui);
        // A line number past the end gives an empty string, not an error.
        EXPECT_EQ(tvReadDebugControlLine(9), "");
    }
}

TEST_F(tvDebugLogTest, DumpPathsNameTheActiveModel) {
    Control(Path("logs") + "\n");
    EXPECT_EQ(tvDebugTckFilePath(), ""); // no model is active
    tvShellContext ctx;
    ctx.modelName = [] { return std::string("bracket"); };
    tvSetShellContext(ctx);
    // The path is the folder from the control file's first line, then the model's name, then the
    // dump's extension.
    EXPECT_EQ(tvDebugTckFilePath(), Path("logs/bracket.tck"));
    EXPECT_EQ(tvDebugTckfFilePath(), Path("logs/bracket.tckf"));
    EXPECT_EQ(tvDebugSec2dFilePath(), Path("logs/bracket.sec2d"));
    EXPECT_EQ(tvDebugSec2dlFilePath(), Path("logs/bracket.sec2dl"));
    EXPECT_EQ(tvDebugSec3dFilePath(), Path("logs/bracket.sec3d"));
    Control("\n");
    EXPECT_EQ(tvDebugTckFilePath(), ""); // an empty folder line names no folder
}

TEST_F(tvDebugLogTest, SessionLogHasTheExactLayout) {
    Control(Path("logs") + "\r\n");
    // An older log of that name is replaced.
    WriteAll(Path("logs/part.tvLog"), "stale content that must disappear\n");
    // The log's name is cut at the first dot: part.stl.tv logs to part.tvLog, not to
    // part.stl.tvLog.
    tvOpenSessionLog("/models/part.stl.tv");
    ASSERT_TRUE(tvIsSessionLogOpen());
    tvLogMessage("Begin Loading Document");
    double v = 2.5;
    tvLogValue("Minimum", &v);
    // A null value writes no entry at all, so the expected text has no "Nothing" line.
    tvLogValue("Nothing", nullptr);
    // 61 seconds move the stamp from 14:05:09 to 14:06:10 for the entries that follow.
    now += 61;
    tvLogText("Cad System", "CATIA");
    tvLogElapsed("Total Loading Time", kFixedTime, kFixedTime + 75);
    // An end before the start is written as a negative number, not cut to zero.
    tvLogElapsed("Backwards", kFixedTime + 3, kFixedTime);

    // Entries are flushed one by one: the file can be read while the log is open.
    std::string partial = ReadAll(Path("logs/part.tvLog"));
    EXPECT_NE(partial.find("Backwards: -3 sec\n"), std::string::npos);

    tvCloseSessionLog();
    EXPECT_FALSE(tvIsSessionLogOpen());
    tvLogMessage("after close");
    // The comparison covers the whole file, so it also shows that the old content is gone and that
    // the message after closing was dropped. The closing rule is written by tvCloseSessionLog.
    const std::string expected = "Date\t\tTime\t\tMessage\n" + kDashes + "\n\n" +
                                 "03/07/24\t14:05:09\tFile Name: /models/part.stl.tv\n"
                                 "03/07/24\t14:05:09\tTavrin Version: 2.4 SP4\n"
                                 "03/07/24\t14:05:09\tBegin Loading Document\n"
                                 "03/07/24\t14:05:09\tMinimum: 2.500000\n"
                                 "03/07/24\t14:06:10\tCad System: CATIA\n"
                                 "03/07/24\t14:06:10\tTotal Loading Time: 75 sec\n"
                                 "03/07/24\t14:06:10\tBackwards: -3 sec\n" +
                                 kDashes + "\n\n";
    EXPECT_EQ(ReadAll(Path("logs/part.tvLog")), expected);
}

TEST_F(tvDebugLogTest, ASecondLogClosesTheFirst) {
    Control(Path("logs") + "\n");
    tvOpenSessionLog("/m/first.tv");
    tvLogMessage("one");
    // The first log is deliberately still open here; opening the second must finish it with its
    // closing rule.
    tvOpenSessionLog("/m/second.tv");
    tvLogMessage("two");
    tvCloseSessionLog();
    std::string first = ReadAll(Path("logs/first.tvLog"));
    std::string second = ReadAll(Path("logs/second.tvLog"));
    EXPECT_NE(first.find("\tone\n" + kDashes + "\n\n"), std::string::npos);
    EXPECT_EQ(first.find("two"), std::string::npos);
    EXPECT_NE(second.find("\ttwo\n" + kDashes + "\n\n"), std::string::npos);
    // The last 61 characters are the rule and two line ends, so nothing was added to the first log
    // after it was closed.
    EXPECT_EQ(first.substr(first.size() - 61), kDashes + "\n\n");
}

TEST_F(tvDebugLogTest, UnopenableLogsAndEmptyNamesWriteNothing) {
    // The folder does not exist and is not created for the log, so opening fails quietly and the
    // message after it is dropped.
    Control(Path("logs/missing-folder") + "\n");
    tvOpenSessionLog("/m/part.tv");
    EXPECT_FALSE(tvIsSessionLogOpen());
    tvLogMessage("dropped");

    Control(Path("logs") + "\n");
    // The folder is valid now, so what keeps the log from opening is the path without a file name.
    tvOpenSessionLog("/m/");
    tvOpenSessionLog("");
    EXPECT_FALSE(tvIsSessionLogOpen());
    EXPECT_TRUE(LogFolderFiles().empty());
}
