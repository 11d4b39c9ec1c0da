/*
 * Drives the help and about commands, a small state command and a command header through the calls
 * a user's actions would cause. Commands are made by class name, activated, answered with dialog
 * steps and then asked whether they have ended. The help tests replace the session's URL opener
 * with one that records pages, and they steer the command through ENV_PEX_HELP, so the fixture
 * clears that variable before and after a test. The last two tests use no fixture, since they
 * touch neither pages nor folders.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "cadCommand.h"
#include "cadDialog.h"
#include "cadSession.h"
#include "cadWorkbench.h"

namespace {

// A folder tree with Help/Index.htm, and the pages the session was asked to open.
class CommandTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Process id and test name make the folder unique, so test processes running side by side
        // do not share or delete one another's tree.
        m_dir = std::filesystem::temp_directory_path() /
                ("commands_" + std::to_string(getpid()) + "_" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(m_dir / "Help");
        // The stream is a temporary that closes at the end of the statement, so the page is on
        // disk before a command looks for it.
        std::ofstream(m_dir / "Help" / "Index.htm") << "<html></html>";
        std::filesystem::create_directories(m_dir / "Empty");
        // The lambda holds the fixture, so TearDown has to take it out of the session before the
        // fixture is destroyed. Returning true reports the page as opened.
        cadSession::Get().SetUrlOpener([this](const std::string& page) {
            m_opened.push_back(page);
            return true;
        });
        unsetenv("ENV_PEX_HELP");
    }
    void TearDown() override {
        cadSession::Get().SetUrlOpener(nullptr);
        unsetenv("ENV_PEX_HELP");
        std::filesystem::remove_all(m_dir);
    }
    std::filesystem::path m_dir;
    std::vector<std::string> m_opened;
};

TEST_F(CommandTest, HelpOpensThePageOfTheFolderTheEnvironmentNames) {
    setenv("ENV_PEX_HELP", m_dir.c_str(), 1);
    cadRef<cadCommand> help = cadCreateCommand("HVNTVRHelpCmd");
    ASSERT_TRUE(help);
    help->Activate();
    EXPECT_TRUE(help->IsEnded());
    EXPECT_EQ(m_opened, (std::vector<std::string>{(m_dir / "Help" / "Index.htm").string()}));
    // With the variable naming a usable folder, the command ends without asking for one.
    EXPECT_EQ(cadFindShownControl("FolderDialog"), nullptr);
}

TEST_F(CommandTest, AChosenHelpFolderIsKeptWithoutItsLastComponent) {
    struct Case {
        std::string chosen;
        bool kept; // else the variable stays unset
    } cases[] = {{(m_dir / "Help").string(), true}, {(m_dir / "Empty").string(), false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chosen);
        // The first case sets the variable. Left in place, it would let the second command find
        // its folder without showing the dialog.
        unsetenv("ENV_PEX_HELP");
        cadRef<cadCommand> help = cadCreateCommand("HVNTVRHelpCmd");
        help->Activate();
        cadDlgControl* dialog = cadFindShownControl("FolderDialog");
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->title, "Select Help Folder");
        EXPECT_EQ(cadRunDialogStep("folder FolderDialog " + c.chosen), "");
        EXPECT_TRUE(help->IsEnded());
        const char* env = std::getenv("ENV_PEX_HELP");
        if (c.kept) {
            ASSERT_NE(env, nullptr);
            // The parent of the chosen folder is stored, with a closing slash: choosing m_dir/Help
            // leaves m_dir/ in the variable, the folder from which Help/Index.htm can be found
            // again.
            EXPECT_EQ(std::string(env), m_dir.string() + "/");
        } else {
            EXPECT_EQ(env, nullptr);
        }
    }
    EXPECT_EQ(m_opened.size(), 2u); // the folder itself is the help folder, missing page or not
}

TEST_F(CommandTest, AboutIsFilledOnceAndEndsWithOk) {
    cadRef<cadCommand> about = cadCreateCommand("HVNTVRAboutCmd");
    ASSERT_TRUE(about);
    about->Activate();
    // Leaving and re-entering the command must reuse the dialog content; a second fill would add
    // another frame.
    about->Desactivate();
    about->Activate();
    cadDlgControl* editor = cadFindShownControl("EditorReleaseInfo");
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->lines.at(0), "Tavrin Version 2.4 SP4");
    EXPECT_EQ(editor->lines.at(2), "Build Day: 24-07-2012 13.03,  Build Code: 4527");
    cadDlgControl* dialog = cadFindShownControl("HVNTVRAboutCmd");
    ASSERT_NE(dialog, nullptr);
    const std::string text = cadDumpDialog(*dialog);
    EXPECT_EQ(text.find("Frame Frame"), text.rfind("Frame Frame")) << text; // one frame: filled once
    EXPECT_EQ(cadRunDialogStep("ok HVNTVRAboutCmd"), "");
    EXPECT_TRUE(about->IsEnded());
    EXPECT_EQ(cadFindShownControl("HVNTVRAboutCmd"), nullptr);
}

// A state command of two states: a pick of a feature of the accepted type moves it on, a cancel rolls
// back what it made.
class PickThenConfirm : public cadStateCommand {
public:
    PickThenConfirm() : cadStateCommand("PickThenConfirm") {}
    void BuildGraph() override {
        Agent* pick = AddAgent("pick", {"HVNTVRTavrin"});
        Agent* ok = AddAgent("ok");
        SetInitialState("select");
        // The step from select to confirm has no condition. Its action counts up and registers the
        // matching undo, so a cancel in confirm takes made from 1 back to 0.
        AddTransition("select", "confirm", pick, nullptr, [this] {
            ++made;
            AddRollback([this] { --made; });
        });
        // Accepting drops the registered undo steps, so a cancel after it would leave made as it
        // is.
        AddTransition(
            "confirm", "select", ok, [this] { return allowed; }, [this] { ClearRollbacks(); });
    }
    int made = 0;
    bool allowed = false;
};

TEST(cadStateCommand, AgentsMoveThroughTransitionsAndCancelRollsBack) {
    cadRef<PickThenConfirm> cmd = cadMake<PickThenConfirm>();
    cmd->Activate();
    EXPECT_FALSE(cmd->Valuate("pick", "HVNTVRColorBand")); // the type filter refuses it
    EXPECT_FALSE(cmd->Valuate("ok", ""));                  // not an agent of this state
    EXPECT_TRUE(cmd->Valuate("pick", "HVNTVRTavrin"));
    EXPECT_EQ(cmd->GetState(), "confirm");
    EXPECT_FALSE(cmd->Valuate("ok", "")); // the condition does not hold yet
    EXPECT_EQ(cmd->GetState(), "confirm");
    cmd->Cancel();
    EXPECT_EQ(cmd->made, 0);
    EXPECT_TRUE(cmd->IsEnded());
    // An ended command takes no more values, not even the pick that the select state accepted
    // before.
    EXPECT_FALSE(cmd->Valuate("pick", "HVNTVRTavrin"));
}

TEST(cadCommandHeader, StartingAHeaderMakesItsCommandByClassName) {
    // The first string is the name cadStartHeader looks up, the third the class name of the
    // command it makes.
    cadCommandHeader::Make({"TestAboutHdr", "HVNTVRUICommands", "HVNTVRAboutCmd", "TestHeader", 1});
    cadRef<cadCommand> about = cadStartHeader("TestAboutHdr");
    ASSERT_TRUE(about);
    EXPECT_EQ(about->GetName(), "HVNTVRAboutCmd");
    EXPECT_NE(cadFindShownControl("EditorReleaseInfo"), nullptr);
    about->Cancel();
    // An unknown header name gives a null reference.
    EXPECT_FALSE(cadStartHeader("NoSuchHdr"));
}

} // namespace
