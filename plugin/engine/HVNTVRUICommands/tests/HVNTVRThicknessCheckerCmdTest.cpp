/*
 * Tests the thickness command on a tube that already carries a built analysis feature. Picking
 * that feature creates a checker feature beneath it, Calculate fills in a result, and OK keeps it
 * while cancel removes it. The buttons follow this order: OK and the critical analysis open after
 * a calculation and close again when the method changes. Further tests cover the file handed to
 * the external program, reopening a kept feature, and a selection made before the command starts.
 * SetUp leaves a running command in m_cmd, which tests that start their own must release first.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "HVNITVRDocument.h"
#include "HVNITVRFeatColorBand.h"
#include "HVNITVRFeatTavrin.h"
#include "HVNITVRFeatTavrinFactory.h"
#include "HVNITVRFeatThicknessChecker.h"
#include "cadCommand.h"
#include "cadDialog.h"
#include "cadDocument.h"
#include "cadFeatureTree.h"
#include "cadOcctPart.h"
#include "cadProcess.h"
#include "cadSelectionSet.h"
#include "cadSession.h"
#include "cadSpecInterfaces.h"
#include "hvpexImpExp.h"
#include "hvpexLibrary.h"
#include "tckItems.h"

namespace {

// Keeps the argument lists and reports success without starting anything. The unnamed namespace
// lets another test file define a type of the same name in the same program.
struct RecordingLauncher : cadProcessLauncher {
    bool Start(const std::vector<std::string>& argv, bool, int* exitStatus) override {
        calls.push_back(argv);
        if (exitStatus) *exitStatus = 0;
        return true;
    }
    std::vector<std::vector<std::string>> calls;
};

// The recipe tube in an editor with a built analysis feature, and the command started on it.
class ThicknessCheckerCmdTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_dir = std::filesystem::temp_directory_path() /
                ("tckcmd_" + std::to_string(getpid()) + "_" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(m_dir);
        cadSession& session = cadSession::Get();
        session.SetTempFolder(m_dir.string() + "/");
        session.SetMainWindow(false);
        session.SetLauncher(&m_launcher);
        m_doc = cadMake<cadDocument>();
        std::string error;
        // Outer radius 20 and bore radius 16 leave a wall of 4, the value that the sphere method
        // result is measured against.
        ASSERT_EQ(cadBuildRecipe("cylinder Shaft 0 0 0 0 0 1 20 60\ncylinder Bore 0 0 -1 0 0 1 16 62\n"
                                 "cut Tube Shaft Bore\n",
                                 *m_doc, error),
                  1);
        m_doc->SetStorageName((m_dir / "Tube.CATPart").string());
        session.OpenEditor(m_doc.get());
        cadPtr<cadBaseUnknown> container = Container();
        ASSERT_TRUE(container);
        m_tavrin = NewTavrin();
        ASSERT_TRUE(m_tavrin);
        cadSpecObject* f = m_tavrin.get();
        std::vector<cadBody*> bodies = {m_doc->GetPart()->FindBody("PartBody")};
        // Fills the feature with one body and neither faces nor features. The step of 8.0 and sag
        // of 0.05 reappear in the header of the exported file.
        HVNITVRFeatTavrinFactory_var(container.get())
            ->SetFeatTavrinData("", bodies, {}, {}, 0, 0, 0.0, 8.0, 0.05, HVNITVRFeatTavrin_var(f).get());
        // The feature has to be built before the command works on it; on failure its own error
        // text is printed.
        ASSERT_EQ(m_tavrin->Update(), S_OK) << m_tavrin->GetUpdateError();
        m_cmd = cadCreateCommand("HVNTVRThicknessCheckerCmd");
        ASSERT_TRUE(m_cmd);
        // Nothing is selected at this point, so the command waits for a pick of the analysis
        // feature.
        m_cmd->Activate();
        m_state = dynamic_cast<cadStateCommand*>(m_cmd.get());
        ASSERT_NE(m_state, nullptr);
    }
    void TearDown() override {
        // The command is released before its editor closes and the launcher is taken away.
        m_cmd = {};
        cadSession& session = cadSession::Get();
        session.OpenEditor(nullptr);
        session.SetLauncher(nullptr);
        session.SetTempFolder("");
        std::filesystem::remove_all(m_dir);
    }
    cadPtr<cadBaseUnknown> Container() {
        // The call hands out a reference the caller must give back. The smart pointer takes hold
        // first and Release follows, so the object is held throughout.
        cadBaseUnknown* out = nullptr;
        if (HVNITVRDocument_var(m_doc.get())->GetContainer(out, 1) != S_OK || !out) return {};
        cadPtr<cadBaseUnknown> container(out);
        out->Release();
        return container;
    }
    // A new, empty analysis feature; null when none could be made.
    cadSpecObject_var NewTavrin() {
        // The same ownership pattern as in Container: wrap the returned feature, then release the
        // reference that came with it.
        cadSpecObject* f = nullptr;
        cadSpecObject_var root;
        if (HVNITVRFeatTavrinFactory_var(Container().get())->CreateFeatTavrin(f, root) != S_OK || !f)
            return {};
        cadSpecObject_var made(f);
        f->Release();
        return made;
    }
    cadDlgControl* Control(const char* name) { return cadFindShownControl(name); }
    void Step(const std::string& line) { ASSERT_EQ(cadRunDialogStep(line), "") << line; }
    // Returns the first checker in the container of the analysis feature, or null when there is
    // none.
    cadSpecObject_var Checker() {
        for (cadSpecObject* f : m_tavrin->GetContainer()->ListMembers("HOLVANE"))
            if (HVNITVRFeatThicknessChecker_var(f)) return cadSpecObject_var(f);
        return {};
    }

    std::filesystem::path m_dir;
    RecordingLauncher m_launcher;
    cadRef<cadDocument> m_doc;
    cadSpecObject_var m_tavrin;
    cadRef<cadCommand> m_cmd;
    cadStateCommand* m_state = nullptr;
};

TEST_F(ThicknessCheckerCmdTest, CalculateThenOkKeepsTheResultAsFeatures) {
    // The agent filters by type name, so the right object under a wrong type is refused.
    EXPECT_FALSE(m_state->Valuate("TavrinAgent", "HVNTVRColorBand", m_tavrin.get()));
    ASSERT_TRUE(m_state->Valuate("TavrinAgent", "HVNTVRTavrin", m_tavrin.get()));
    EXPECT_EQ(Control("SelListTavrin")->choices, (std::vector<std::string>{m_tavrin->GetName()}));
    // A picked feature alone is not enough for OK; a calculated result is needed.
    EXPECT_FALSE(Control("HVNTVRThicknessCheckerDlg")->okEnabled);
    Step("press PBCalculate");
    EXPECT_TRUE(Control("HVNTVRThicknessCheckerDlg")->okEnabled);
    // The result matches the current settings, so there is nothing to recalculate.
    EXPECT_FALSE(Control("PBCalculate")->enabled);
    EXPECT_TRUE(Control("PBCriticalThickness")->enabled);

    // A new method wants a new Calculate; the sphere method opens the edge option.
    Step("choose CmbMethod 1");
    EXPECT_EQ(m_state->GetState(), "SphereMethodState");
    // The ray result no longer fits the chosen method, so everything that depends on a result
    // closes again.
    EXPECT_FALSE(Control("HVNTVRThicknessCheckerDlg")->okEnabled);
    EXPECT_FALSE(Control("PBCriticalThickness")->enabled);
    EXPECT_TRUE(Control("CkbIgnore")->enabled);
    // The threshold field stays closed until the edge option itself is checked.
    EXPECT_FALSE(Control("ThicknessBelow")->enabled);
    Step("check CkbIgnore 1");
    EXPECT_TRUE(Control("ThicknessBelow")->enabled);
    Step("choose CmbMethod 1"); // the same method again changes nothing
    EXPECT_EQ(m_state->GetState(), "SphereMethodState");
    // Without this second run OK would still be disabled.
    Step("press PBCalculate");
    Step("ok HVNTVRThicknessCheckerDlg");
    EXPECT_TRUE(m_cmd->IsEnded());

    cadSpecObject_var checker = Checker();
    ASSERT_TRUE(checker);
    HVNITVRFeatThicknessChecker_var c(checker.get());
    std::string tck, algorithm;
    c->GetThickFileName(tck);
    c->GetAlgorithm(algorithm);
    EXPECT_TRUE(std::filesystem::exists(tck));
    EXPECT_EQ(algorithm, "Sphere Method");
    cadSpecObject* band = nullptr;
    ASSERT_EQ(c->GetColorBand(band), S_OK);
    ASSERT_NE(band, nullptr);
    double min = 0.0, max = 0.0;
    HVNITVRFeatColorBand_var(band)->GetMinValue(min);
    HVNITVRFeatColorBand_var(band)->GetMaxValue(max);
    // GetColorBand handed out a reference; it is given back after both values have been read.
    band->Release();
    EXPECT_GT(min, 0.0);
    // The limit lies 0.1 above the wall of 20 - 16 = 4.
    EXPECT_LE(max, 4.1); // the sphere method measures the wall of 4
    EXPECT_LT(min, max);
    // The result is stored as current, so the kept feature does not ask for another update.
    EXPECT_TRUE(checker->IsUpToDate());
    // Indentation shows the parent: the checker stands two spaces deeper than Tavrin.1, directly
    // below it.
    EXPECT_NE(cadDumpFeatureTree(m_doc.get()).find("    Tavrin.1 [I_HVNTVRTavrin]\n      ThicknessChecker.1"),
              std::string::npos)
        << cadDumpFeatureTree(m_doc.get());
}

TEST_F(ThicknessCheckerCmdTest, CancelTakesTheNewFeatureOutOfTheRoot) {
    ASSERT_TRUE(m_state->Valuate("TavrinAgent", "HVNTVRTavrin", m_tavrin.get()));
    // The pick alone already puts the feature into the tree, before any calculation, so cancel has
    // something to remove.
    EXPECT_NE(cadDumpFeatureTree(m_doc.get()).find("ThicknessChecker.1"), std::string::npos);
    Step("cancel HVNTVRThicknessCheckerDlg");
    EXPECT_TRUE(m_cmd->IsEnded());
    EXPECT_EQ(cadDumpFeatureTree(m_doc.get()).find("ThicknessChecker.1"), std::string::npos);
    EXPECT_EQ(Control("HVNTVRThicknessCheckerDlg"), nullptr);
}

TEST_F(ThicknessCheckerCmdTest, CriticalAnalysisHandsAFilledHeaderToTheProgram) {
    // The program folder has to be known when the critical analysis is pressed. The variable is
    // cleared before the assertions, so a failing one does not leave it set.
    setenv("ENV_PEX_CATIA", m_dir.c_str(), 1);
    ASSERT_TRUE(m_state->Valuate("TavrinAgent", "HVNTVRTavrin", m_tavrin.get()));
    // The critical analysis button is disabled until a result exists.
    Step("press PBCalculate");
    Step("press PBCriticalThickness");
    unsetenv("ENV_PEX_CATIA");
    ASSERT_EQ(m_launcher.calls.size(), 1u);
    // The geometry and result file is the last argument of the recorded call.
    const std::string tvr = m_launcher.calls[0].back();
    EXPECT_EQ(std::filesystem::path(tvr).extension(), ".tvr");
    // Reading the file back with the library's importer checks it the way a receiving program
    // would see it.
    hvpexLibrary lib;
    hvpexImpExpData header;
    ASSERT_EQ(lib.ImportFile(tvr.c_str(), &header), 1);
    EXPECT_STREQ(header.version, "2.4");
    EXPECT_STREQ(header.main.analysisType, "ThicknessChecker");
    // No method was chosen in this test, so this is the one the dialog starts with.
    EXPECT_STREQ(header.main.method, "RayMethod");
    EXPECT_STREQ(header.main.modelVersion, "V5R28");
    EXPECT_STREQ(header.main.cadSystem, "CATIA");
    EXPECT_STREQ(header.main.lengthUnit, "mm");
    // Step and sag come from the analysis feature as SetUp filled it, not from the checker.
    EXPECT_DOUBLE_EQ(header.main.step, 8.0);
    EXPECT_DOUBLE_EQ(header.main.sag, 0.05);
    EXPECT_EQ(header.main.criticalRegionMode, 1);
    EXPECT_EQ(header.tck->colorBand.bandCount, 4);
    EXPECT_EQ(header.tck->colorBand.discrete, 1);
    // Four bands have five bounds, 0 to 4, so this compares the lowest with the highest.
    EXPECT_LT(header.tck->colorBand.bounds[0], header.tck->colorBand.bounds[4]);
    EXPECT_EQ(header.tck->regions->regionCount, 0);
}

// Editing the kept feature shows its stored sphere result at once, without a new run; OK after the
// result file went stores the result again; the analysis feature cannot be changed.
TEST_F(ThicknessCheckerCmdTest, EditingShowsTheStoredResultAndKeepsItOnOk) {
    ASSERT_TRUE(m_state->Valuate("TavrinAgent", "HVNTVRTavrin", m_tavrin.get()));
    Step("choose CmbMethod 1");
    Step("press PBCalculate");
    Step("ok HVNTVRThicknessCheckerDlg");
    ASSERT_TRUE(m_cmd->IsEnded());
    // Releases the finished command, so that the edit call below fills an empty reference.
    m_cmd = {};
    cadSpecObject_var checker = Checker();
    ASSERT_TRUE(checker);
    HVNITVRFeatThicknessChecker_var c(checker.get());
    std::string tck;
    c->GetThickFileName(tck);
    ASSERT_TRUE(std::filesystem::exists(tck));

    cadPtr<cadIEdit> edit(checker.get());
    ASSERT_TRUE(edit);
    ASSERT_EQ(edit->Activate(checker.get(), m_cmd), S_OK);
    // The old pointer belonged to the released command and has to be taken anew.
    m_state = dynamic_cast<cadStateCommand*>(m_cmd.get());
    ASSERT_NE(m_state, nullptr);
    EXPECT_EQ(m_state->GetState(), "SphereMethodState");
    // Entry 1 is the sphere method, restored from the feature together with the matching state.
    EXPECT_EQ(Control("CmbMethod")->selected, 1);
    EXPECT_FALSE(Control("SelListTavrin")->enabled);
    EXPECT_EQ(Control("SelListTavrin")->choices, (std::vector<std::string>{"Tavrin.1"}));
    EXPECT_TRUE(Control("pFrmCriticalMore")->visible);
    EXPECT_FALSE(Control("PBCalculate")->enabled); // the stored result is shown
    EXPECT_TRUE(Control("HVNTVRThicknessCheckerDlg")->okEnabled);
    // Passes when the pick is refused and also when it is accepted without changing the list. It
    // fails if the pick replaces the analysis feature.
    EXPECT_FALSE(m_state->Valuate("TavrinAgent", "HVNTVRTavrin", m_tavrin.get()) &&
                 Control("SelListTavrin")->choices[0] != "Tavrin.1");

    // With the file gone and no Calculate pressed, OK has to write the file again from the result
    // the command holds.
    std::filesystem::remove(tck);
    Step("ok HVNTVRThicknessCheckerDlg");
    ASSERT_TRUE(m_cmd->IsEnded());
    std::string again;
    c->GetThickFileName(again);
    EXPECT_TRUE(std::filesystem::exists(again)); // a new name (stamped to the second), written
    std::string algorithm;
    c->GetAlgorithm(algorithm);
    EXPECT_EQ(algorithm, "Sphere Method");
    // The same object as before, so the edit changed the feature in place and did not add a new
    // one.
    EXPECT_EQ(Checker().get(), checker.get()); // still one feature
}

// One analysis feature selected when the command starts: it is taken at once; two: the selection goes.
TEST_F(ThicknessCheckerCmdTest, APreselectedAnalysisFeatureIsTakenAtOnce) {
    cadSelectionSet& cso = cadSession::Get().GetCurrentEditor()->cso;
    for (int copies : {1, 2}) {
        // Releases the command SetUp started, or the one of the previous pass, so that the new one
        // begins with the selection made here.
        m_cmd = {};
        cso.Empty();
        cso.Add(m_tavrin.get());
        cadSpecObject_var second;
        if (copies == 2) {
            // This feature stays empty and unbuilt; it serves to make the selection ambiguous.
            second = NewTavrin();
            ASSERT_TRUE(second);
            cso.Add(second.get());
        }
        m_cmd = cadCreateCommand("HVNTVRThicknessCheckerCmd");
        ASSERT_TRUE(m_cmd);
        // The selection is read when the command starts, so it has to be complete by this point.
        m_cmd->Activate();
        if (copies == 1) {
            EXPECT_EQ(Control("SelListTavrin")->choices, (std::vector<std::string>{"Tavrin.1"}));
            // The checker exists without any pick, as if the analysis feature had been chosen in
            // the dialog.
            EXPECT_TRUE(Checker());
            EXPECT_TRUE(Control("PBCalculate")->enabled);
            EXPECT_FALSE(Control("PBCriticalThickness")->enabled);
            Step("cancel HVNTVRThicknessCheckerDlg");
            EXPECT_EQ(cadDumpFeatureTree(m_doc.get()).find("ThicknessChecker.1"), std::string::npos);
        } else {
            EXPECT_EQ(Control("SelListTavrin")->choices, (std::vector<std::string>{"No Selection"}));
            // With two candidates the command takes neither and also empties the editor's
            // selection, so the user picks afresh.
            EXPECT_EQ(cso.GetCount(), 0);
        }
    }
}

} // namespace
