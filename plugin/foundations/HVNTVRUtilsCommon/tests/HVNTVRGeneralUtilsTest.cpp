/*
 * Exercises the general helpers against a session set up for testing: sizes and areas, file names,
 * messages, help pages, the log, and the gathering of bodies, faces and features. The GeneralUtils
 * fixture opens a document in the process-wide session and replaces the clock, launcher and temp
 * folder, so results can be predicted. GatheredItems adds a part with solids on top of it. Because
 * the session outlives a test, changes to it have to be undone afterwards.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "HVNTVRGeneralUtils.h"
#include "cadMemorySolid.h"
#include "cadMsgCatalog.h"
#include "cadSession.h"

namespace {

// Records the command line and reports success without starting a process; the last argument of
// Start is ignored. The flag waited begins as true, so finding it false proves that Start was
// called with wait off.
class RecordingLauncher : public cadProcessLauncher {
public:
    bool Start(const std::vector<std::string>& argv, bool wait, int*) override {
        calls.push_back(argv);
        waited = wait;
        return true;
    }
    std::vector<std::vector<std::string>> calls;
    bool waited = true;
};

// A session with a part document stored as /parts/Part1.CATPart, a fixed clock and a scratch temp folder.
class GeneralUtils : public ::testing::Test {
protected:
    void SetUp() override {
        // One folder per test and process: tests run in parallel.
        m_temp = std::filesystem::temp_directory_path() /
                 ("hvn_utils_" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()) +
                  "_" + std::to_string(getpid()));
        // A folder left behind by an aborted run with the same process id would bring old log
        // lines or help pages into the test.
        std::filesystem::remove_all(m_temp);
        std::filesystem::create_directories(m_temp);
        cadSession& s = cadSession::Get();
        s.SetTempFolder(m_temp.string());
        // File names and log lines contain the time, so a fixed clock is needed to compare them as
        // whole strings.
        s.SetClock([] { return std::time_t(1700000000); });
        // The session gets a plain pointer to a member of the fixture, which TearDown must
        // withdraw before the fixture is destroyed.
        s.SetLauncher(&m_launcher);
        m_doc = cadMake<cadDocument>();
        m_doc->SetStorageName("/parts/Part1.CATPart");
        s.OpenEditor(m_doc.get());
    }
    // Also resets what single tests change, namely the main window, the notifier and the settings
    // access, so that the next test in the process starts alike. The length decimals are not
    // covered here.
    void TearDown() override {
        std::filesystem::remove_all(m_temp);
        cadSession& s = cadSession::Get();
        s.OpenEditor(nullptr);
        s.SetClock(nullptr);
        s.SetLauncher(nullptr);
        s.SetTempFolder("");
        s.SetMainWindow(true);
        s.SetNotifier(nullptr);
        s.SetSettingsReachable(true);
    }
    std::filesystem::path m_temp;
    RecordingLauncher m_launcher;
    cadRef<cadDocument> m_doc;
};

TEST(HVNTVRGeneralUtilsMath, StepAndSagFromTheResolution) {
    struct Case {
        float r;
        double step, sag;
    };
    // With size 100, the sag is 10^(-2r/100), giving 1, 0.1 and 0.01. The step is 4 * 100 * 10^(-2
    // - r/100), which for r = 50 is about 1.265.
    const Case cases[] = {
        {0.0f, 4.0, 1.0}, {50.0f, 4.0 * std::pow(10.0, -2.5) * 100, 0.1}, {100.0f, 0.4, 0.01}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.r);
        double step = 0, sag = 0;
        HVNTVRGeneralUtils::ComputeStepSagValue(c.r, 100.0, step, sag);
        EXPECT_NEAR(step, c.step, 1e-12);
        EXPECT_NEAR(sag, c.sag, 1e-12);
    }
    double step = 0, sag = 0;
    // 33.3 has no exact float form, so the expected value is computed from the widened float.
    // Using the double 33.3 would miss by far more than the tolerance of 1e-15.
    HVNTVRGeneralUtils::ComputeStepSagValue(33.3f, 1.0, step, sag);
    EXPECT_NEAR(sag, std::pow(10.0, -2.0 * double(33.3f) / 100.0), 1e-15) << "the resolution is a float";
}

TEST(HVNTVRGeneralUtilsMath, AreaVectorAndRounding) {
    const double a[3] = {0, 0, 0}, b[3] = {2, 0, 0}, c[3] = {0, 3, 0};
    double v[3];
    // Here c - b is (-2, 3, 0) and a - b is (-2, 0, 0), so the cross product has z = 6 and half of
    // it is 3. Swapping two corners would turn the sign.
    HVNTVRGeneralUtils::GetAreaVector(a, b, c, v);
    // (c - b) x (a - b) / 2 for a right triangle of legs 2 and 3 in the xy plane.
    EXPECT_DOUBLE_EQ(v[2], 3.0);
    EXPECT_DOUBLE_EQ(HVNTVRGeneralUtils::GetArea(a, b, c), 3.0);
    EXPECT_DOUBLE_EQ(HVNTVRGeneralUtils::GetRoundedOffValue(2.345678), 2.35);
    // EXPECT_DOUBLE_EQ treats 0.0 and -0.0 as equal, so the sign of the zero is not tested.
    EXPECT_DOUBLE_EQ(HVNTVRGeneralUtils::GetRoundedOffValue(-0.004), -0.0);
}

TEST_F(GeneralUtils, FileNamesFromTheDocumentAndTheClock) {
    // The .tvr name drops the document's extension, while the .tv and .tck names keep it and add
    // the clock's seconds. The save file goes next to the document instead of into the temp
    // folder.
    const std::string t = m_temp.string() + "/";
    std::string name;
    HVNTVRGeneralUtils::CreateTvrFileName(name);
    EXPECT_EQ(name, t + "Part1.tvr");
    HVNTVRGeneralUtils::CreateGeomFileName(name);
    EXPECT_EQ(name, t + "Part1.CATPart.1700000000.tv");
    HVNTVRGeneralUtils::CreateTckFileName(name);
    EXPECT_EQ(name, t + "Part1.CATPart.1700000000.tck");
    HVNTVRGeneralUtils::CreateSaveFileName(name);
    EXPECT_EQ(name, "/parts/Part1.TVAnalysis");
    cadRef<cadDocument> other = cadMake<cadDocument>();
    other->SetStorageName("/elsewhere/Bracket.CATPart");
    // A document passed in takes precedence over the one open in the editor, which is still Part1.
    HVNTVRGeneralUtils::CreateGeomFileName(name, other.get());
    EXPECT_EQ(name, t + "Bracket.CATPart.1700000000.tv");

    struct Case {
        const char* in;
        const char* out;
    };
    // An empty path must stay empty, since adding a slash would turn it into the root folder. An
    // existing slash is not doubled.
    const Case cases[] = {{"", ""}, {"/a/b", "/a/b/"}, {"/a/b/", "/a/b/"}};
    for (const Case& c : cases) {
        std::string s = c.in;
        HVNTVRGeneralUtils::AddBackSlash(s);
        EXPECT_EQ(s, c.out);
    }
}

TEST_F(GeneralUtils, ErrorTextsAndWhereTheyGo) {
    // Numbers without a text of their own, such as 42 and 16, get the general message.
    EXPECT_EQ(HVNTVRGeneralUtils::GetErrorText(42), "Unexpected Error");
    EXPECT_EQ(HVNTVRGeneralUtils::GetErrorText(16), "Unexpected Error");
    EXPECT_EQ(HVNTVRGeneralUtils::GetErrorText(8), "The body is an operand of a boolean operation.");

    // Without a main window the message goes to standard output; with one it goes to the notifier
    // and nothing is printed.
    cadSession::Get().SetMainWindow(false);
    testing::internal::CaptureStdout();
    HVNTVRGeneralUtils::DisplayErrorMessage(42);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "\nError: Unexpected Error\n\n");

    cadSession::Get().SetMainWindow(true);
    std::string title, text;
    // The lambda writes to locals of this test, so it may be called only while the test runs;
    // TearDown removes it.
    cadSession::Get().SetNotifier([&](const std::string& t, const std::string& x) { title = t, text = x; });
    testing::internal::CaptureStdout();
    HVNTVRGeneralUtils::DisplayErrorMessage("Disk full");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(title, "Tavrin");
    EXPECT_EQ(text, "Disk full");
}

TEST_F(GeneralUtils, EvalToleranceFallsBackToTwoDecimals) {
    // The tolerance is half a unit of the last decimal: three decimals give 0.0005 and one gives
    // 0.05. When the settings cannot be reached, two decimals are assumed, hence 0.005.
    cadSession::Get().SetLengthDecimals(3, 1);
    EXPECT_DOUBLE_EQ(HVNTVRGeneralUtils::GetEvalTolerance(eReadWrite), 0.0005);
    EXPECT_DOUBLE_EQ(HVNTVRGeneralUtils::GetEvalTolerance(eReadOnly), 0.05);
    cadSession::Get().SetSettingsReachable(false);
    EXPECT_DOUBLE_EQ(HVNTVRGeneralUtils::GetEvalTolerance(eReadWrite), 0.005);
    // TearDown does not touch the decimals, so both are put to 3 here for the tests that follow.
    cadSession::Get().SetLengthDecimals(3, 3);
}

TEST_F(GeneralUtils, HelpPagesOpenOnlyWhenTheyExistUnlessTheFolderWasChosen) {
    const std::filesystem::path help = m_temp / "inst" / "Help";
    std::filesystem::create_directories(help);
    // With a last argument of 0 the path is the installation folder and the pages are looked up in
    // its Help folder. The page is missing, so the call fails before anything is launched.
    EXPECT_LT(HVNTVRGeneralUtils::OpenHelpDocuments("Tutorials", (m_temp / "inst").string(), 0), 0);
    EXPECT_TRUE(m_launcher.calls.empty());
    // With 1 the path is the help folder itself. The result is still negative, yet the launcher is
    // called.
    EXPECT_LT(HVNTVRGeneralUtils::OpenHelpDocuments("", help.string(), 1), 0);
    ASSERT_EQ(m_launcher.calls.size(), 1u) << "a chosen folder is opened even without its page";
    // The temporary stream closes at the end of the statement, so the page is on disk before the
    // next call looks for it.
    std::ofstream(help / "Index.htm") << "<html></html>";
    EXPECT_EQ(HVNTVRGeneralUtils::OpenHelpDocuments("Help", (m_temp / "inst").string(), 0), S_OK);
    ASSERT_EQ(m_launcher.calls.size(), 2u);
    EXPECT_EQ(m_launcher.calls[1], (std::vector<std::string>{"xdg-open", (help / "Index.htm").string()}));
    EXPECT_FALSE(m_launcher.waited);
}

TEST_F(GeneralUtils, LogLinesCarryDateTimeAndText) {
    HVNTVRGeneralUtils::WriteLog("first");
    HVNTVRGeneralUtils::WriteLog("second");
    // Finding both lines shows that the second call appended to the file instead of starting it
    // again.
    std::ifstream in(m_temp / "TavrinLog.tvLog");
    std::string l1, l2;
    std::getline(in, l1);
    std::getline(in, l2);
    std::time_t t = 1700000000;
    std::tm local{};
    // Uses the same local time conversion on the fixed clock, so the expected text holds in any
    // time zone.
    localtime_r(&t, &local);
    char expected[64];
    std::strftime(expected, sizeof expected, "%m/%d/%y\t%H:%M:%S\tfirst", &local);
    EXPECT_EQ(l1, expected);
    EXPECT_NE(l2.find("\tsecond"), std::string::npos);
}

TEST_F(GeneralUtils, BodyListsLeaveOutBooleanOperandsAndEmptyBodies) {
    cadPart* part = HVNTVRGeneralUtils::GetPrtPart();
    ASSERT_NE(part, nullptr);
    part->AddBody("PartBody");
    // Body.2 is left out as an operand. PartBody has no solid, which is enough for the body list
    // but not for the entity list below.
    part->AddBody("Body.2")->SetBooleanOperand(true);
    std::vector<cadBody*> list;
    EXPECT_TRUE(HVNTVRGeneralUtils::GetBodyList(list));
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0]->GetAlias(), "PartBody");
    // Body.2 would be dropped by a fresh search, so its survival shows that a filled list is not
    // rebuilt.
    std::vector<cadBody*> given = {part->GetBody(1)};
    EXPECT_TRUE(HVNTVRGeneralUtils::GetBodyList(nullptr, given)) << "a filled list is kept as it is";
    EXPECT_EQ(given.size(), 1u);
    std::vector<cadBody*> entities;
    EXPECT_FALSE(HVNTVRGeneralUtils::GetEntityList(entities)) << "PartBody has no solid";
    EXPECT_TRUE(HVNTVRGeneralUtils::IsSame(part->GetBody(0), part->GetBody(0)));
    EXPECT_FALSE(HVNTVRGeneralUtils::IsSame(part->GetBody(0), nullptr));
    EXPECT_EQ(HVNTVRGeneralUtils::HighlightSelection(part->GetBody(0), 1), S_OK);
    EXPECT_TRUE(HVNTVRGeneralUtils::GetHSO()->Contains(part->GetBody(0)));
    HVNTVRGeneralUtils::DeHighLightSelection(part->GetBody(0));
    EXPECT_EQ(HVNTVRGeneralUtils::GetHSO()->GetCount(), 0);
}

} // namespace

namespace {

// A part whose body PartBody (features Pad, Hole) has a two-face solid, and whose Body.2 is an operand.
class GatheredItems : public GeneralUtils {
protected:
    void SetUp() override {
        // Must come first: GetPrtPart needs the document that the base fixture opens.
        GeneralUtils::SetUp();
        cadPart* part = HVNTVRGeneralUtils::GetPrtPart();
        m_body = part->AddBody("PartBody");
        m_body->AddFeature({"Pad", "Pad"});
        m_body->AddFeature({"Hole", "Hole"});
        auto solid = std::make_shared<cadMemorySolid>();
        cadFace a, b;
        a.generatingFeature = "Pad";
        // Tool exists only in the operand body, so resolving this face's feature has to look
        // beyond the body being searched.
        b.generatingFeature = "Tool";
        solid->AddFace(a, cadFaceMesh());
        solid->AddFace(b, cadFaceMesh());
        m_body->SetSolid(solid);
        m_tool = part->AddBody("Body.2");
        m_tool->AddFeature({"Tool", "Pad"});
        m_tool->SetBooleanOperand(true);
        // Both bodies share one solid. The face test still expects body index 1, as the operand
        // does not count as an eligible body.
        m_tool->SetSolid(solid);
    }
    cadBody* m_body = nullptr;
    cadBody* m_tool = nullptr;
};

TEST_F(GatheredItems, BodiesFacesAndFeaturesBecomeNumberedItems) {
    tckBodyItems bodies;
    EXPECT_TRUE(HVNTVRGeneralUtils::GetBody(m_body, bodies));
    // The same body may be gathered twice: duplicates are kept, and the second gets the next
    // index.
    EXPECT_TRUE(HVNTVRGeneralUtils::GetBody(m_body, bodies));
    ASSERT_EQ(bodies.size(), 2u);
    EXPECT_EQ(bodies[1]->index, 2);
    EXPECT_EQ(bodies[0]->name, "PartBody");
    EXPECT_TRUE(bodies[0]->bodyRequest);

    // Sends the refusal text to standard output, where it can be captured.
    cadSession::Get().SetMainWindow(false);
    testing::internal::CaptureStdout();
    tckBodyItems none;
    EXPECT_FALSE(HVNTVRGeneralUtils::GetBody(m_tool, none));
    EXPECT_NE(testing::internal::GetCapturedStdout().find("operand of a boolean"), std::string::npos);
    EXPECT_TRUE(none.empty());

    tckFaceItems faces;
    // Faces count from 0 in the solid but from 1 in item names, so GetFace(1) becomes
    // "PartBody.Face2".
    const cadFace* second = &m_body->GetSolid()->GetFace(1);
    ASSERT_TRUE(HVNTVRGeneralUtils::GetFace(faces, second));
    EXPECT_EQ(faces[0]->name, "PartBody.Face2");
    EXPECT_EQ(faces[0]->bodyIndex, 1);
    ASSERT_NE(faces[0]->faceFeature, nullptr) << "resolved in the operand body";
    EXPECT_EQ(faces[0]->faceFeature->name, "Tool");
    // A face that belongs to no solid cannot be matched to a body, so nothing is found for it.
    cadFace stranger;
    EXPECT_FALSE(HVNTVRGeneralUtils::GetFace(faces, &stranger));

    tckFeatureItems features;
    EXPECT_TRUE(HVNTVRGeneralUtils::GetFeature(features, "Hole"));
    ASSERT_EQ(features.size(), 1u);
    EXPECT_EQ(features[0]->shapeFeature->type, "Hole");
    // The list already holds the Hole item, so this fails only if the call both succeeds and
    // leaves more than one item.
    EXPECT_FALSE(HVNTVRGeneralUtils::GetFeature(features, "Tool") && features.size() > 1)
        << "features of operand bodies are not gathered";
    EXPECT_EQ(HVNTVRGeneralUtils::GetSpecObjectOnFace(nullptr), nullptr);
}

} // namespace
