/*
 * Runs the shell's file, help and program-information helpers against real files in a temporary
 * folder, with the user's part scripted. A test queues dialog answers through `dialogs`, calls a
 * helper, then checks the recorded requests, the messages in `sink` and the files on disk. The
 * dialog runner, document opener, shell context and environment variables belong to the whole
 * process, so what a test leaves behind would reach the next one; TearDown resets the shared ones
 * and tests unset the variables they add.
 */
#include "tvFileUtils.h"
#include "tvHelp.h"
#include "tvProgramInfo.h"
#include "tvShellContext.h"
#include "tvStrings.h"
#include "tvUtilFixture.h"
#include "uiFileDialog.h"
#include "uiShell.h"
#include "uiStringTable.h"

#include <QLabel>
#include <QLineEdit>

namespace fs = std::filesystem;

// Adds a scripted file-dialog runner to the shared fixture.
class tvShellFiles : public tvUtilFixture {
protected:
    void SetUp() override {
        // The base has to run first because it creates `dir`, which XDG_CONFIG_HOME points at
        // below.
        tvUtilFixture::SetUp();
        auto r = std::make_unique<uiScriptedFileDialogRunner>();
        // Taken before the move, since `r` is empty afterwards. The pointer is borrowed and stays
        // valid only until TearDown puts the previous runner back.
        dialogs = r.get();
        previousRunner = uiSetFileDialogRunner(std::move(r));
        // Sends per-user settings into the temporary folder, so creating the options folder leaves
        // the real profile of whoever runs the tests alone.
        setenv("XDG_CONFIG_HOME", dir.c_str(), 1);
    }
    void TearDown() override {
        uiSetFileDialogRunner(std::move(previousRunner));
        // The help test installs an opener that captures a local vector by reference; dropping it
        // here keeps that reference from outliving the test.
        uiSetDocumentOpener({});
        tvSetShellContext({});
        unsetenv("XDG_CONFIG_HOME");
        tvUtilFixture::TearDown();
    }
    uiScriptedFileDialogRunner* dialogs = nullptr;
    std::unique_ptr<uiFileDialogRunner> previousRunner;
};

TEST_F(tvShellFiles, FoldersAndTheDefaultSettingsPath) {
    // Gives id 9301 a text of its own, so the test can compare the whole message with the path
    // filled in for %s.
    const uiStringEntry fmt[] = {{9301, "Could not create %s"}};
    uiRegisterStrings(fmt);
    EXPECT_TRUE(tvCreateFolder(dir, 9301)); // exists
    EXPECT_TRUE(tvCreateFolder(Path("new"), 9301));
    EXPECT_TRUE(fs::is_directory(Path("new")));
    // A single level is created per call: "missing" does not exist, so "missing/deeper" fails and
    // the message is shown.
    EXPECT_FALSE(tvCreateFolder(Path("missing/deeper"), 9301));
    ASSERT_EQ(sink->ShownIds(), std::vector<int>{9301});
    EXPECT_EQ(sink->Shown()[0].text, "Could not create " + Path("missing/deeper"));
    EXPECT_FALSE(tvCreateFolder(Path("missing/deeper"), 0)); // no message asked for
    EXPECT_EQ(sink->Shown().size(), 1u);

    // Unlike tvCreateFolder, this creates two levels at once, "Tavrin" and "Options" below it.
    ASSERT_TRUE(tvCreateOptionsFolder("Tavrin"));
    EXPECT_TRUE(fs::is_directory(Path("Tavrin/Options")));
    std::string settings;
    ASSERT_TRUE(tvGetDefaultSettingsPath("Tavrin", &settings));
    EXPECT_EQ(settings, Path("Tavrin/Options/tavrinsettings.tvopt"));
}

TEST_F(tvShellFiles, ResultFilesReportsAndReadOnlyFiles) {
    WriteAll(Path("x.TVR"), "r");
    WriteAll(Path("x.tvx"), "x");
    // The upper-case extension is recognised as a result file, while the .tvx file is refused and
    // must still exist afterwards.
    EXPECT_TRUE(tvDeleteResultFile(Path("x.TVR")));
    EXPECT_FALSE(tvDeleteResultFile(Path("x.tvx")));
    EXPECT_FALSE(fs::exists(Path("x.TVR")));
    EXPECT_TRUE(fs::exists(Path("x.tvx")));

    ASSERT_TRUE(tvWriteTextFile(Path("report.txt"), "old text that is longer"));
    // The second text has 14 characters against 23 before, so a write that did not truncate would
    // leave a tail of the old text.
    ASSERT_TRUE(tvWriteTextFile(Path("report.txt"), "line 1\nline 2\n"));
    EXPECT_EQ(ReadAll(Path("report.txt")), "line 1\nline 2\n");
    EXPECT_FALSE(tvWriteTextFile(Path("no/such/report.txt"), "x"));
    ASSERT_EQ(sink->ShownIds(), std::vector<int>{tvStrCouldNotGenerateReport});
    EXPECT_EQ(sink->Shown()[0].text, "Could not generate report at : " + Path("no/such/report.txt"));

    // A missing file does not count as read-only.
    EXPECT_FALSE(tvIsReadOnlyFile(Path("absent")));
    EXPECT_FALSE(tvIsReadOnlyFile(Path("report.txt")));
    // Clears the write bit for owner, group and others. Root may write regardless, so a check that
    // merely tried access would answer wrongly there; the answer has to come from the permission
    // bits.
    fs::permissions(Path("report.txt"),
                    fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    EXPECT_TRUE(tvIsReadOnlyFile(Path("report.txt"))); // also when the tests run as root
}

TEST_F(tvShellFiles, SupportFilesComeFromTheInstallFolder) {
    fs::create_directories(Path("install/Documents/Images"));
    fs::create_directories(Path("report"));
    WriteAll(Path("install/Documents/Images/logo.bmp"), "new");
    // An older copy already lies at the destination, so reading "new" later proves that the copy
    // overwrites.
    WriteAll(Path("report/logo.bmp"), "old");

    EXPECT_FALSE(tvCopySupportFile("Images", "logo.bmp", Path("report"))); // no look-and-feel variable
    tvShellContext ctx;
    ctx.installEnvName = [] { return std::string("TV_TEST_INSTALL"); };
    tvSetShellContext(ctx);
    // A variable that is named but not set must fail in the same way as having no name.
    unsetenv("TV_TEST_INSTALL");
    EXPECT_FALSE(tvCopySupportFile("Images", "logo.bmp", Path("report")));
    setenv("TV_TEST_INSTALL", Path("install").c_str(), 1); // no trailing separator
    EXPECT_TRUE(tvCopySupportFile("Images", "logo.bmp", Path("report")));
    EXPECT_EQ(ReadAll(Path("report/logo.bmp")), "new");
    EXPECT_FALSE(tvCopySupportFile("Images", "missing.bmp", Path("report")));
    // The same folder with a trailing separator must resolve too, so both spellings of the
    // variable work.
    setenv("TV_TEST_INSTALL", (Path("install") + "/").c_str(), 1);
    EXPECT_TRUE(tvCopySupportFile("Images", "logo.bmp", Path("report")));
    unsetenv("TV_TEST_INSTALL");
}

TEST_F(tvShellFiles, BrowseFileChecksTheExtension) {
    // Answers are used up in the order queued, one per dialog; nullopt stands for the user
    // cancelling.
    dialogs->ScriptPath("/data/out.tvx");
    dialogs->ScriptPath("/data/out.txt");
    dialogs->Script(std::nullopt);
    std::string path = "unchanged";
    // The first argument chooses between Open (true) and Save (false), as the recorded modes show
    // below. The result is 1 for an accepted path and 0 for a refused or cancelled one.
    EXPECT_EQ(tvBrowseFile(false, uiOverwritePrompt, &path, "tvx", "/data"), 1);
    EXPECT_EQ(path, "/data/out.tvx");
    EXPECT_EQ(tvBrowseFile(true, 0, &path, "tvx", ""), 0);
    EXPECT_EQ(path, "/data/out.txt"); // stored even though refused
    EXPECT_EQ(sink->ShownIds(), std::vector<int>{tvStrInvalidFileExtension});
    // Cancelling leaves `path` as the previous call stored it, in contrast to a refused extension.
    EXPECT_EQ(tvBrowseFile(true, 0, &path, "tvx", ""), 0); // cancelled
    EXPECT_EQ(path, "/data/out.txt");

    const auto& req = dialogs->Requests();
    ASSERT_EQ(req.size(), 3u);
    EXPECT_EQ(req[0].mode, uiFileDialogMode::Save);
    // Description and pattern alternate, separated by "|", and "||" ends the list.
    EXPECT_EQ(req[0].filter, "tvx (*.tvx)|*.tvx| All Files (*.*)|*.*||");
    EXPECT_EQ(req[0].defaultExtension, "tvx");
    EXPECT_EQ(req[0].initialFolder, "/data");
    // The caller's flags are kept and path-must-exist is added; the Open request below gets
    // file-must-exist as well.
    EXPECT_EQ(req[0].flags, uiOverwritePrompt | uiPathMustExist); // a new file need not exist yet
    EXPECT_EQ(req[1].mode, uiFileDialogMode::Open);
    EXPECT_EQ(req[1].flags, uiPathMustExist | uiFileMustExist);
}

TEST_F(tvShellFiles, HelpOpensFromTheVariableOrAChosenFolder) {
    // The chosen folder is the parent of "Help": the index is <folder>/Help/Index.htm and a page
    // is <folder>/Help/HelpFiles/<page>.
    fs::create_directories(Path("help/Help/HelpFiles"));
    WriteAll(Path("help/Help/Index.htm"), "<html/>");
    WriteAll(Path("help/Help/HelpFiles/page.htm"), "<html/>");
    std::vector<std::string> opened;
    uiSetDocumentOpener([&](const std::string& p) {
        opened.push_back(p);
        return uiShellResult::Opened;
    });

    // The variable names the folder: no question.
    setenv("TV_TEST_HELP", Path("help").c_str(), 1);
    EXPECT_TRUE(tvOpenHelpIndex("Help", "TV_TEST_HELP", tvStrSelectHelpFolder, tvStrPleaseSelectHelpFolder));
    EXPECT_TRUE(dialogs->Requests().empty());

    // Unset: asked, a wrong folder first (error, asked again), then the right one, which is remembered.
    unsetenv("TV_TEST_HELP");
    // `dir` has no "Help" folder of its own, so this answer triggers the error message, and the
    // second dialog then starts from it.
    dialogs->ScriptPath(dir);
    dialogs->ScriptPath(Path("help"));
    EXPECT_TRUE(tvOpenHelpPage("Help", "TV_TEST_HELP", "page.htm", tvStrSelectHelpFolder,
                               tvStrPleaseSelectHelpFolder));
    ASSERT_EQ(dialogs->Requests().size(), 2u);
    EXPECT_EQ(dialogs->Requests()[0].mode, uiFileDialogMode::Folder);
    EXPECT_EQ(dialogs->Requests()[0].title, "Select Help Folder");
    EXPECT_EQ(dialogs->Requests()[1].initialFolder, dir);
    EXPECT_EQ(sink->ShownIds(), std::vector<int>{tvStrPleaseSelectHelpFolder});
    EXPECT_EQ(sink->Shown()[0].text, "Please select 'Help' folder.");
    // The accepted folder is written back to the variable, so later calls in this process can find
    // it without a dialog.
    ASSERT_NE(std::getenv("TV_TEST_HELP"), nullptr);
    EXPECT_EQ(std::string(std::getenv("TV_TEST_HELP")), Path("help"));
    EXPECT_EQ(opened,
              (std::vector<std::string>{Path("help/Help/Index.htm"), Path("help/Help/HelpFiles/page.htm")}));

    // Cancel ends without opening; a look-and-feel without a variable still asks.
    unsetenv("TV_TEST_HELP");
    // No answer is left in the queue, and the dialog then counts as cancelled.
    EXPECT_FALSE(tvOpenHelpIndex("Tutorials", "TV_TEST_HELP", tvStrSelectTutorialsFolder,
                                 tvStrPleaseSelectTutorialsFolder));
    dialogs->ScriptPath(Path("help"));
    EXPECT_TRUE(tvOpenHelpIndex("Help", "", tvStrSelectHelpFolder, tvStrPleaseSelectHelpFolder));
    // Two documents came from the calls above and one from the last call; the cancelled one added
    // nothing.
    EXPECT_EQ(opened.size(), 3u);
    unsetenv("TV_TEST_HELP");
}

TEST_F(tvShellFiles, ProgramTextsEnvironmentAndColours) {
    EXPECT_EQ(tvGetVersionText(), "Version :  2.4 SP4");
    EXPECT_EQ(tvGetControlBarSection(), "TavrinControlBarState-2.4");
    EXPECT_FALSE(tvGetUserName().empty());

    unsetenv("QA_TESTING");
    EXPECT_FALSE(tvIsQaTestMode());
    setenv("QA_TESTING", "QUINT906", 1);
    EXPECT_TRUE(tvIsQaTestMode());
    // The comparison is case-sensitive, so having the variable set is not enough.
    setenv("QA_TESTING", "quint906", 1);
    EXPECT_FALSE(tvIsQaTestMode());
    unsetenv("QA_TESTING");

    {
        std::string value = "first";
        ASSERT_TRUE(tvSetEnvironment("TV_TEST_ENV", value));
        value = "changed"; // the environment keeps its own copy
    }
    EXPECT_EQ(std::string(std::getenv("TV_TEST_ENV")), "first");
    // An empty name, or one containing '=', cannot name an environment variable, and setenv
    // rejects both.
    EXPECT_FALSE(tvSetEnvironment("", "x"));
    EXPECT_FALSE(tvSetEnvironment("A=B", "x"));
    unsetenv("TV_TEST_ENV");

    // Without a context the colour falls back to a built-in default and the unit name is empty.
    EXPECT_EQ(tvGetDialogBackgroundColor(), tvRGB(236, 233, 216));
    EXPECT_EQ(tvGetUnitName(), "");
    tvShellContext ctx;
    ctx.dialogBackground = [] { return std::optional<tvColorRef>(tvRGB(247, 231, 198)); };
    ctx.unitName = [] { return std::string("mm"); };
    tvSetShellContext(ctx);
    EXPECT_EQ(tvGetDialogBackgroundColor(), tvRGB(247, 231, 198));
    EXPECT_EQ(tvGetUnitName(), "mm");

    // Qt widgets can be constructed only once a QApplication exists, so this part depends on the
    // test program having created one.
    QLabel label;
    QLineEdit edit;
    // Read before the call, so the check does not depend on the platform's palette: a static
    // control takes the dialog colour, an edit control keeps its own.
    QColor editBefore = edit.palette().color(QPalette::Window);
    tvApplyDialogBackground(&label, tvControlKind::Static);
    tvApplyDialogBackground(&edit, tvControlKind::Edit);
    EXPECT_EQ(label.palette().color(QPalette::Window), QColor(247, 231, 198));
    EXPECT_EQ(edit.palette().color(QPalette::Window), editBefore);
}
