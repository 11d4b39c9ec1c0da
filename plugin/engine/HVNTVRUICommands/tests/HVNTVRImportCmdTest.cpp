/*
 * Runs the two import commands on files written to a temporary folder: result files made with the
 * library's own exporter, and hand-written XML for critical regions. The fixture opens an editor
 * on an empty document and collects the notifier's texts, so a refusal can be read as a message
 * instead of a dialog. WriteTvx produces a result file and StartImport carries it through file
 * selection and OK. The tests then compare the command's state, the shown labels or the part's
 * annotations with what went into the file.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "HVNTVRGeneralUtils.h"
#include "cadCommand.h"
#include "cadDialog.h"
#include "cadDocument.h"
#include "cadSession.h"
#include "hvpexImpExp.h"
#include "hvpexLibBody.h"
#include "hvpexLibFace.h"
#include "hvpexLibFacet.h"
#include "hvpexLibrary.h"

namespace {

// An editor on an empty part, messages recorded instead of shown.
class ImportTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_dir = std::filesystem::temp_directory_path() /
                ("import_" + std::to_string(getpid()) + "_" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(m_dir);
        cadSession& s = cadSession::Get();
        s.SetTempFolder(m_dir.string() + "/");
        s.SetMainWindow(true);
        // The first argument is dropped and the text alone is kept. The lambda holds the fixture,
        // hence the reset in TearDown.
        s.SetNotifier([this](const std::string&, const std::string& text) { m_messages.push_back(text); });
        m_doc = cadMake<cadDocument>();
        m_doc->SetStorageName((m_dir / "Part1.CATPart").string());
        s.OpenEditor(m_doc.get());
    }
    void TearDown() override {
        cadSession& s = cadSession::Get();
        // The session outlives the test, so what SetUp changed in it is put back. The editor
        // closes while m_doc is still alive.
        s.OpenEditor(nullptr);
        s.SetNotifier(nullptr);
        s.SetMainWindow(false);
        s.SetTempFolder("");
        std::filesystem::remove_all(m_dir);
    }
    // A two-facet plate result of the thickness checker, as the program exports it.
    std::string WriteTvx(const char* name, const char* version, int bands) {
        // Four corners of a unit square, cut along the edge b-c into two facets of the same
        // winding, with thicknesses 2 and 3.
        hvpexLibrary lib;
        hvpexLibBody* body = lib.AddBody(0, nullptr, nullptr, 1.0);
        hvpexLibFace* face = body->AddFace(0, 1);
        hvpexLibVertex* a = body->AddVertex(0, 0, 0, 0);
        hvpexLibVertex* b = body->AddVertex(1, 0, 0, 0);
        hvpexLibVertex* c = body->AddVertex(0, 1, 0, 0);
        hvpexLibVertex* d = body->AddVertex(1, 1, 0, 0);
        face->AddFacet(a, b, c, 0, 0);
        face->AddFacet(b, d, c, 1, 0);
        face->GetFacet(0)->SetThickness(2.0);
        face->GetFacet(1)->SetThickness(3.0);
        hvpexImpExpData h;
        // Version and band count are the two values a caller can vary: "2.4" with 4 bands is
        // imported, while "2.0" or 11 bands are refused.
        std::strcpy(h.version, version);
        std::strcpy(h.main.analysisType, "ThicknessChecker");
        std::strcpy(h.main.method, "SphereMethod");
        std::strcpy(h.main.modelName, "D:\\Parts\\Plate.CATPart");
        std::strcpy(h.main.lengthUnit, "mm");
        h.main.step = 2.5;
        h.main.sag = 0.1;
        h.tck->ignoreEdges = 1;
        // The threshold is stored as text and appears unchanged in LabelIgnoreVal.
        std::strcpy(h.tck->threshold, "0.5");
        h.tck->colorBand.bandCount = bands;
        // All 15 bounds are filled whatever the band count, from 2.0 to 2.0 + 14 * 0.25 = 5.5.
        // With 4 bands, bounds 0 to 4 run from 2.0 to 3.0 and so enclose both facet thicknesses.
        for (int i = 0; i <= 14; ++i)
            h.tck->colorBand.bounds[i] = 2.0 + i * 0.25;
        const std::string path = (m_dir / name).string();
        // EXPECT is needed because ASSERT returns without a value, which does not compile in a
        // function returning a string. The exporter reports success as 1.
        EXPECT_EQ(lib.ExportFile(path.c_str(), &h), 1);
        return path;
    }
    // The order matters: the button brings up FileDialog, the folder step answers it, and OK then
    // reads the file. The dialog steps alone are checked, not the outcome of the import, so the
    // refusal cases can use this helper too.
    cadRef<cadCommand> StartImport(const std::string& path) {
        cadRef<cadCommand> cmd = cadCreateCommand("HVNTVRImportResultsCmd");
        EXPECT_TRUE(cmd);
        cmd->Activate();
        EXPECT_EQ(cadRunDialogStep("press PushButtonFileSelection"), "");
        EXPECT_EQ(cadRunDialogStep("folder FileDialog " + path), "");
        EXPECT_EQ(cadRunDialogStep("ok HVNTVRImportResultsDlg"), "");
        return cmd;
    }

    std::filesystem::path m_dir;
    cadRef<cadDocument> m_doc;
    std::vector<std::string> m_messages;
};

TEST_F(ImportTest, AnExportedResultShowsItsParametersAndBand) {
    cadRef<cadCommand> cmd = StartImport(WriteTvx("plate.tvx", "2.4", 4));
    // The streamed text is evaluated on failure alone, so front() is not called on an empty
    // vector.
    EXPECT_TRUE(m_messages.empty()) << m_messages.front();
    EXPECT_EQ(dynamic_cast<cadStateCommand*>(cmd.get())->GetState(), "FileSelectedState");
    EXPECT_EQ(cadFindShownControl("HVNTVRImportResultsDlg"), nullptr);
    ASSERT_NE(cadFindShownControl("LabelStepVal"), nullptr);
    EXPECT_EQ(cadFindShownControl("LabelStepVal")->lines.at(0), "2.5");
    EXPECT_EQ(cadFindShownControl("LabelSagVal")->lines.at(0), "0.1");
    EXPECT_EQ(cadFindShownControl("LabelResVal"), nullptr); // step-and-sag mode
    // The header's "SphereMethod" is translated to a display name here, unlike step, sag and unit,
    // which show the stored values.
    EXPECT_EQ(cadFindShownControl("LabelMethodName")->lines.at(0), "Sphere Method (diameter)");
    EXPECT_EQ(cadFindShownControl("LabelIgnoreVal")->lines.at(0), "0.5");
    EXPECT_EQ(cadFindShownControl("Labelunitval")->lines.at(0), "mm");
    EXPECT_EQ(cadRunDialogStep("close HVNTVRImportThicknessCheckerDlg"), "");
    EXPECT_TRUE(cmd->IsEnded());
}

TEST_F(ImportTest, RefusedFilesSayWhyAndKeepTheFileDialog) {
    std::ofstream(m_dir / "notes.txt") << "x";
    struct Case {
        std::string path;
        // The number passed to GetErrorText, so the expected wording is looked up and not repeated
        // in the test.
        int error;
    } cases[] = {{(m_dir / "missing.tvx").string(), 17},
                 {(m_dir / "notes.txt").string(), 13},
                 {WriteTvx("old.tvx", "2.0", 4), 14},
                 {WriteTvx("many.tvx", "2.4", 11), 15}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        m_messages.clear();
        cadRef<cadCommand> cmd = StartImport(c.path);
        ASSERT_FALSE(m_messages.empty());
        EXPECT_EQ(m_messages.back(), HVNTVRGeneralUtils::GetErrorText(c.error));
        EXPECT_NE(cadFindShownControl("HVNTVRImportResultsDlg"), nullptr);
        EXPECT_FALSE(cmd->IsEnded());
        // A refused import leaves the command running with its dialog open; the cancel clears the
        // way for the next case.
        cmd->Cancel();
    }
}

TEST_F(ImportTest, CriticalRegionsBecomeAnnotations) {
    const std::string regions = (m_dir / "regions.xml").string();
    std::ofstream(regions)
        << "<TVAnnotationData><TVAnnotationDetails Title=\"Region1\" CoordX=\"1.00\" CoordY=\"2.00\""
           " CoordZ=\"3.00\" NormX=\"0.00\" NormY=\"0.00\" NormZ=\"1.00\" Thickness=\"0.75\""
           " Units=\"mm\" Comment=\"\"/></TVAnnotationData>";
    // Well-formed, but without a region inside.
    const std::string empty = (m_dir / "empty.xml").string();
    std::ofstream(empty) << "<TVAnnotationData/>";
    // The root element is not closed, so the XML cannot be parsed.
    const std::string broken = (m_dir / "broken.xml").string();
    std::ofstream(broken) << "<TVAnnotationData>";

    cadRef<cadCommand> cmd = cadCreateCommand("HVNTVRImportCriticalRegionsCmd");
    ASSERT_TRUE(cmd);
    cmd->Activate();
    EXPECT_EQ(cadRunDialogStep("folder FileDialog " + broken), "");
    EXPECT_EQ(m_messages.back(), HVNTVRGeneralUtils::GetErrorText(19));
    EXPECT_FALSE(cmd->IsEnded());
    // The refusal left the file dialog open, so the same command can take a second file.
    EXPECT_EQ(cadRunDialogStep("folder FileDialog " + regions), "");
    EXPECT_TRUE(cmd->IsEnded());
    ASSERT_EQ(m_doc->GetPart()->GetAnnotations().size(), 1u);
    // The text joins thickness, unit and title: 0.75, mm and Region1 give "0.75mm-Region1".
    EXPECT_EQ(m_doc->GetPart()->GetAnnotations()[0].text, "0.75mm-Region1");

    cadRef<cadCommand> again = cadCreateCommand("HVNTVRImportCriticalRegionsCmd");
    again->Activate();
    // Drops the message of the broken file, so that the check below sees the second command's
    // messages alone.
    m_messages.clear();
    EXPECT_EQ(cadRunDialogStep("folder FileDialog " + empty), "");
    EXPECT_TRUE(again->IsEnded()); // no regions: read, nothing made, no error
    EXPECT_TRUE(m_messages.empty());
    // The one annotation is that of the first command.
    EXPECT_EQ(m_doc->GetPart()->GetAnnotations().size(), 1u);
}

} // namespace
