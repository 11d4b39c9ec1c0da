/*
 * Exercises the main analysis command on a tube built from a recipe, from the first pick to OK,
 * cancel or a later edit. Start makes and activates the command; picks then go to it through
 * Valuate, and other input goes through text steps sent to the shown dialog. An OK has two
 * outcomes: with CkbSepAppl off, a feature stays in the document and is built, and with it on, a
 * geometry file goes to a separate program. A recording launcher stands in for that program, and
 * the tests read results from the document, the files and the recorded calls.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "HVNITVRDocument.h"
#include "HVNITVRFeatTavrin.h"
#include "cadCommand.h"
#include "cadDialog.h"
#include "cadDocument.h"
#include "cadOcctPart.h"
#include "cadProcess.h"
#include "cadSession.h"
#include "cadSpecInterfaces.h"

namespace {

// Starts no process. It keeps the argument list and reports success with exit status 0, so a test
// can check what would have been run.
struct RecordingLauncher : cadProcessLauncher {
    bool Start(const std::vector<std::string>& argv, bool, int* exitStatus) override {
        calls.push_back(argv);
        // The caller may pass null when it does not want the status.
        if (exitStatus) *exitStatus = 0;
        return true;
    }
    std::vector<std::vector<std::string>> calls;
};

// The recipe tube (40 x 40 x 60) in an editor, and the main command on it.
class TavrinCmdTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_dir = std::filesystem::temp_directory_path() /
                ("tavrincmd_" + std::to_string(getpid()) + "_" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(m_dir);
        cadSession& session = cadSession::Get();
        session.SetTempFolder(m_dir.string() + "/");
        session.SetMainWindow(false);
        // The session gets the address of a fixture member, so TearDown must take it back before
        // the fixture is destroyed.
        session.SetLauncher(&m_launcher);
        m_doc = cadMake<cadDocument>();
        std::string error;
        // The shaft has radius 20 and height 60. The bore has radius 16 and starts at z = -1 with
        // length 62, so it passes both ends by 1 and leaves an open tube with a wall of 20 - 16 =
        // 4.
        ASSERT_EQ(cadBuildRecipe("cylinder Shaft 0 0 0 0 0 1 20 60\ncylinder Bore 0 0 -1 0 0 1 16 62\n"
                                 "cut Tube Shaft Bore\n",
                                 *m_doc, error),
                  1);
        m_doc->SetStorageName((m_dir / "Tube.CATPart").string());
        session.OpenEditor(m_doc.get());
        m_body = m_doc->GetPart()->FindBody("PartBody");
        ASSERT_NE(m_body, nullptr);
    }
    void TearDown() override {
        // The command is released first, while its editor and launcher are still in place.
        m_cmd = {};
        cadSession& session = cadSession::Get();
        session.OpenEditor(nullptr);
        session.SetLauncher(nullptr);
        session.SetTempFolder("");
        std::filesystem::remove_all(m_dir);
    }
    // Without a feature the command begins a new analysis; with one it opens that feature for
    // editing. A failing ASSERT leaves this helper but not the calling test.
    void Start(cadBaseUnknown* feature = nullptr) {
        m_cmd = cadCreateCommand("HVNTVRTavrinCmd", feature);
        ASSERT_TRUE(m_cmd);
        m_cmd->Activate();
        m_state = dynamic_cast<cadStateCommand*>(m_cmd.get());
        ASSERT_NE(m_state, nullptr);
    }
    cadDlgControl* Control(const char* name) { return cadFindShownControl(name); }
    // An empty answer means the step was carried out; any other text fails the test together with
    // the step's line.
    void Step(const std::string& line) { ASSERT_EQ(cadRunDialogStep(line), "") << line; }
    // The first line of the selector: "No Selection", the name of a single element, or a count
    // such as "2 elements".
    std::string Summary() { return Control("SelectorListEntity")->choices.at(0); }
    bool PickBody() { return m_state->Valuate("BodyEntityAgent", "CATIMechanicalTool", m_body); }
    std::vector<cadSpecObject*> AnalysisFeatures() {
        std::vector<cadSpecObject*> out;
        // There may be no container while the document has no analysis data; that counts as no
        // features.
        cadSpecContainer* c = m_doc->FindApplicativeContainer("HVNTVRContainer");
        // The listing may hold features of other kinds, so only those that offer the analysis
        // interface are taken.
        for (cadSpecObject* f : c ? c->ListMembers("HOLVANE") : std::vector<cadSpecObject*>{})
            if (HVNITVRFeatTavrin_var(f)) out.push_back(f);
        return out;
    }
    // A new analysis feature kept by the command: option off, the body picked, OK.
    cadSpecObject_var MakeFeature() {
        // Checks with EXPECT, because the function returns a value. The command is released at the
        // end so that a test can start another one on the feature. The result is null unless
        // exactly one analysis feature exists.
        Start();
        Step("check CkbSepAppl 0");
        EXPECT_TRUE(PickBody());
        Step("ok HVNTVRTavrinDlg");
        EXPECT_TRUE(m_cmd->IsEnded());
        m_cmd = {};
        auto features = AnalysisFeatures();
        return features.size() == 1 ? cadSpecObject_var(features[0]) : cadSpecObject_var();
    }

    std::filesystem::path m_dir;
    RecordingLauncher m_launcher;
    cadRef<cadDocument> m_doc;
    cadBody* m_body = nullptr;
    cadRef<cadCommand> m_cmd;
    // A plain pointer into the command held by m_cmd, set by Start. It must not be used after
    // m_cmd has been released or replaced.
    cadStateCommand* m_state = nullptr;
};

TEST_F(TavrinCmdTest, OkKeepsTheNewAnalysisFeatureBuiltOnThePickedBody) {
    Start();
    EXPECT_EQ(Summary(), "No Selection");
    EXPECT_FALSE(Control("HVNTVRTavrinDlg")->okEnabled);
    // Resolution 50 on the model size L (60, its bounding box may add a little): sag 10^-1, step
    // 4 L 10^-2.5.
    EXPECT_NEAR(Control("Sag")->value, 0.1, 1e-12);
    // For L = 60 this is 240 * 0.00316, about 0.759. The tolerance of 0.01 allows L to be up to
    // about 0.8 larger.
    EXPECT_NEAR(Control("Step")->value, 4 * 60 * std::pow(10.0, -2.5), 0.01);
    Step("check CkbSepAppl 0");
    ASSERT_EQ(AnalysisFeatures().size(), 1u); // made when the option goes off
    ASSERT_TRUE(PickBody());
    EXPECT_EQ(Summary(), "PartBody");
    EXPECT_TRUE(Control("HVNTVRTavrinDlg")->okEnabled);
    ASSERT_TRUE(PickBody()); // a second pick takes it off again
    EXPECT_EQ(Summary(), "No Selection");
    EXPECT_FALSE(Control("HVNTVRTavrinDlg")->okEnabled);
    ASSERT_TRUE(PickBody());
    Step("ok HVNTVRTavrinDlg");
    EXPECT_TRUE(m_cmd->IsEnded());

    auto features = AnalysisFeatures();
    ASSERT_EQ(features.size(), 1u);
    HVNITVRFeatTavrin_var f(features[0]);
    std::vector<cadSpecLink> bodies;
    f->GetPartBodies(bodies);
    ASSERT_EQ(bodies.size(), 1u);
    // The stored link must lead back to the very body that was picked, not just to one of the same
    // name.
    EXPECT_EQ(m_doc->GetPart()->ResolveBody(bodies[0]), m_body);
    std::string geom;
    f->GetGeomFileName(geom);
    EXPECT_TRUE(std::filesystem::exists(geom)) << geom; // the update built it
    // Starts at the opposite of the expected value, so the 1 has to come from the feature. It
    // stands for resolution mode; step-and-sag mode stores 0.
    unsigned char accuracy = 0;
    f->GetAccuracyControlFlag(accuracy);
    EXPECT_EQ(accuracy, 1);
}

TEST_F(TavrinCmdTest, CancelTakesTheFeatureItMadeOutAgain) {
    Start();
    Step("check CkbSepAppl 0");
    ASSERT_EQ(AnalysisFeatures().size(), 1u);
    ASSERT_TRUE(PickBody());
    // The feature came into being when the option went off, before any OK, so cancel has to remove
    // it.
    Step("cancel HVNTVRTavrinDlg");
    EXPECT_TRUE(m_cmd->IsEnded());
    EXPECT_TRUE(AnalysisFeatures().empty());
}

TEST_F(TavrinCmdTest, SwitchingTheOptionBackOnDropsTheFeatureForTheHandOver) {
    Start();
    Step("check CkbSepAppl 0");
    ASSERT_TRUE(PickBody());
    Step("check CkbSepAppl 1");
    EXPECT_TRUE(AnalysisFeatures().empty());
    EXPECT_EQ(Summary(), "PartBody"); // the selection stays
    // The program's path is built from this folder. No such file exists in it, which does not
    // matter because the launcher only records the call.
    setenv("ENV_PEX_CATIA", m_dir.c_str(), 1);
    Step("ok HVNTVRTavrinDlg");
    // Cleared before the assertions below, so a failing one cannot leave the variable set for
    // later tests.
    unsetenv("ENV_PEX_CATIA");
    EXPECT_TRUE(m_cmd->IsEnded());
    ASSERT_EQ(m_launcher.calls.size(), 1u);
    // The program's path and one argument, the geometry file.
    ASSERT_EQ(m_launcher.calls[0].size(), 2u);
    EXPECT_EQ(m_launcher.calls[0][0], (m_dir / "Executable" / "Tavrin").string());
    EXPECT_TRUE(std::filesystem::exists(m_launcher.calls[0][1])); // the geometry file handed over
    EXPECT_TRUE(AnalysisFeatures().empty());
}

TEST_F(TavrinCmdTest, HandOverWithoutTheProgramKeepsTheDialog) {
    Start();
    ASSERT_TRUE(PickBody());
    // The variable could be set in the shell that runs the tests. CkbSepAppl was not touched, so
    // OK takes the hand-over path and finds no program folder.
    unsetenv("ENV_PEX_CATIA");
    Step("ok HVNTVRTavrinDlg");
    EXPECT_FALSE(m_cmd->IsEnded());
    EXPECT_TRUE(m_launcher.calls.empty());
}

TEST_F(TavrinCmdTest, FacesAndFeaturesToggleAndModesEmptyEachOther) {
    Start();
    ASSERT_TRUE(PickBody());
    // Changing the mode moves the state machine and empties the selection, so the body picked
    // above is gone.
    Step("check RadioSelectFace 1");
    EXPECT_EQ(m_state->GetState(), "FaceSelectionState");
    EXPECT_FALSE(Control("RadioSelectBody")->checked);
    EXPECT_EQ(Summary(), "No Selection");
    ASSERT_TRUE(m_state->Valuate("FaceEntityAgent", "PartBody.Face1"));
    EXPECT_EQ(Summary(), "PartBody.Face1");
    ASSERT_TRUE(m_state->Valuate("FaceEntityAgent", "PartBody.Face2"));
    EXPECT_EQ(Summary(), "2 elements");
    ASSERT_TRUE(m_state->Valuate("FaceEntityAgent", "PartBody.Face99")); // no such face: ignored
    // A second pick of a selected face removes it. Face2 alone remains, which also shows that
    // Face99 did not enter the list.
    ASSERT_TRUE(m_state->Valuate("FaceEntityAgent", "PartBody.Face1"));
    EXPECT_EQ(Summary(), "PartBody.Face2");
    // The list dialog: its line selected, Remove takes it.
    Step("press PushButtonList");
    EXPECT_EQ(Control("HVNTVRTavrinListDlg")->title, "Part Bodies/Faces/Features");
    // Remove works on the chosen line, so it is disabled until one is selected and again once the
    // list has been emptied.
    Step("choose SelectorList 0");
    EXPECT_TRUE(Control("Remove")->enabled);
    Step("press Remove");
    EXPECT_EQ(Summary(), "No Selection");
    EXPECT_FALSE(Control("Remove")->enabled);

    // Picked again so that the switch to feature mode has a selection to empty.
    ASSERT_TRUE(m_state->Valuate("FaceEntityAgent", "PartBody.Face1"));
    Step("check RadioSelectFeature 1");
    EXPECT_EQ(m_state->GetState(), "FeatureSelectionState");
    EXPECT_EQ(Summary(), "No Selection");
    ASSERT_TRUE(m_state->Valuate("FeatureEntityAgent", "Tube"));
    EXPECT_EQ(Summary(), "Tube");
    EXPECT_TRUE(Control("HVNTVRTavrinDlg")->okEnabled);
    ASSERT_TRUE(m_state->Valuate("FeatureEntityAgent", "Tube"));
    EXPECT_FALSE(Control("HVNTVRTavrinDlg")->okEnabled);
}

TEST_F(TavrinCmdTest, FaceSelectionIsKeptOnTheFeature) {
    Start();
    Step("check CkbSepAppl 0");
    Step("check RadioSelectFace 1");
    ASSERT_TRUE(m_state->Valuate("FaceEntityAgent", "PartBody.Face2"));
    Step("ok HVNTVRTavrinDlg");
    ASSERT_TRUE(m_cmd->IsEnded());
    auto features = AnalysisFeatures();
    ASSERT_EQ(features.size(), 1u);
    HVNITVRFeatTavrin_var f(features[0]);
    // Starts at a value that is no mode, so the 1 for face selection has to come from the feature.
    int mode = -1;
    f->GetSelectPartBodyFlag(mode);
    EXPECT_EQ(mode, 1);
    std::vector<cadSpecLink> faces;
    f->GetFaces(faces);
    ASSERT_EQ(faces.size(), 1u);
    const cadFace* face = m_doc->GetPart()->ResolveFace(faces[0]);
    ASSERT_NE(face, nullptr);
    // Face names count from 1 and indices from 0, so "PartBody.Face2" is index 1.
    EXPECT_EQ(face->index, 1);
}

// Step against the model size L (0.1% to 10%) and sag (0.01 to 1 mm): the bounds themselves pass. No
// body is picked (OK is valued directly), so that a passing check still leaves the command running,
// without a message.
TEST_F(TavrinCmdTest, StepAndSagBoundsFollowTheModelSize) {
    struct Case {
        // The step is given as a share of L. For L = 60, the shares 0.001 and 0.1 are steps of
        // 0.06 and 6, while 0.00099 gives 0.0594 and is too small.
        double stepShare, sag;
        // One line per violated bound: the last case has both a step below its minimum and a sag
        // above 1, hence 2.
        size_t messages;
    } cases[] = {{0.001, 0.01, 0}, {0.1, 1.0, 0},    {0.00099, 0.05, 1},
                 {0.101, 0.05, 1}, {0.03, 0.009, 1}, {0.00099, 1.01, 2}};
    for (const Case& c : cases) {
        Start();
        // L from the step that resolution 50 gives: 4 L 10^-2.5.
        const double L = Control("Step")->value / (4 * std::pow(10.0, -2.5));
        // Step and sag are free to set in this mode; the resolution that would otherwise determine
        // them is switched off.
        Step("check RadioSS 1");
        EXPECT_FALSE(Control("ResolutionSlider")->enabled);
        Control("Step")->value = c.stepShare * L;
        Control("Sag")->value = c.sag;
        m_state->Valuate("TavrinDlgOK", "TavrinDlgOK");
        EXPECT_FALSE(m_cmd->IsEnded());
        cadDlgControl* notify = Control("TavrinNotify");
        // No notification on screen counts as zero lines.
        EXPECT_EQ(notify ? notify->lines.size() : 0u, c.messages) << c.stepShare << " " << c.sag;
        Step("cancel HVNTVRTavrinDlg");
        m_cmd = {};
    }
}

TEST_F(TavrinCmdTest, EditingLoadsTheFeatureAndOkWithoutChangesLeavesIt) {
    cadSpecObject_var feature = MakeFeature();
    ASSERT_TRUE(feature);
    HVNITVRFeatTavrin_var f(feature.get());
    std::string geom;
    f->GetGeomFileName(geom);
    // The missing file serves as a probe: if it exists after OK, the feature was rebuilt.
    std::filesystem::remove(geom);

    Start(feature.get());
    EXPECT_EQ(Summary(), "PartBody");
    EXPECT_FALSE(Control("CkbSepAppl")->checked);
    // An edited feature already lives in the document, so the choice of handing over is closed.
    EXPECT_FALSE(Control("CkbSepAppl")->enabled);
    Step("ok HVNTVRTavrinDlg");
    EXPECT_TRUE(m_cmd->IsEnded());
    EXPECT_FALSE(std::filesystem::exists(geom)); // not rebuilt

    // Only the sag changed, in step-and-sag mode: stored and rebuilt.
    Start(feature.get());
    Step("check RadioSS 1");
    Step("type Sag 0.25");
    Step("ok HVNTVRTavrinDlg");
    EXPECT_TRUE(m_cmd->IsEnded());
    // The name is read again, so the check follows whatever file the feature refers to after the
    // rebuild.
    f->GetGeomFileName(geom);
    double sag = 0.0;
    f->GetSagValue(sag);
    EXPECT_DOUBLE_EQ(sag, 0.25);
    unsigned char accuracy = 1;
    f->GetAccuracyControlFlag(accuracy);
    EXPECT_EQ(accuracy, 0);
    EXPECT_TRUE(std::filesystem::exists(geom));
    EXPECT_EQ(AnalysisFeatures().size(), 1u);

    // Cancel in edit mode keeps the feature.
    Start(feature.get());
    // This run did not make the feature, so its cancel has nothing to take out.
    Step("cancel HVNTVRTavrinDlg");
    EXPECT_EQ(AnalysisFeatures().size(), 1u);
}

TEST_F(TavrinCmdTest, EditingTheFeatureReopensItInTheCommand) {
    cadSpecObject_var feature = MakeFeature();
    ASSERT_TRUE(feature);
    cadPtr<cadIEdit> edit(feature.get());
    ASSERT_TRUE(edit);
    // The first argument is the picked object. With null, the call fails and leaves the command
    // reference empty.
    EXPECT_EQ(edit->Activate(nullptr, m_cmd), E_FAIL); // nothing picked: no command
    EXPECT_FALSE(m_cmd);
    ASSERT_EQ(edit->Activate(feature.get(), m_cmd), S_OK);
    ASSERT_TRUE(m_cmd);
    // The edit interface makes and activates the command itself, so its dialog can be read at
    // once. Start is not involved, and m_state is therefore not set for this command.
    EXPECT_EQ(m_cmd->GetName(), "HVNTVRTavrinCmd");
    EXPECT_EQ(Summary(), "PartBody");
    EXPECT_FALSE(Control("CkbSepAppl")->enabled);
}

} // namespace
