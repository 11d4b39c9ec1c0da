/*
 * Tests the analysis engine through its public calls: model statistics, result files, import of
 * exchange files, splitting of argument text and the start of the standalone program. Most tests
 * work on the small three-facet model of the shared support code. The launch tests put a fake
 * program in place of the real one and compare the arguments it wrote to a log. Messages meant for
 * the user are caught by a notifier set in the session singleton, and whoever installs one has to
 * take it out again before the list it fills goes away.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "HVNTVRGeneralUtils.h"
#include "cadSession.h"
#include "engineTestSupport.h"
#include "hvpexImpExp.h"
#include "hvpexLibBody.h"
#include "hvpexLibFace.h"
#include "hvpexLibFacet.h"
#include "hvpexLibrary.h"

namespace fs = std::filesystem;

namespace {

// A file that cannot be opened gives an empty list, so a comparison with expected arguments fails
// cleanly when the program left no record.
std::vector<std::string> Lines(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// The fake standalone program installed as the program of ENV_PEX_CATIA, recording into log.
class LaunchTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        fs::create_directories(m_dir / "Executable");
        fs::copy_file(FAKE_TAVRIN, m_dir / "Executable" / "Tavrin");
        // The engine finds the program as Executable/Tavrin below the folder named here. The
        // environment belongs to the whole process, so TearDown clears both variables for the
        // tests that follow.
        setenv("ENV_PEX_CATIA", m_dir.c_str(), 1);
        m_log = Path("argv.txt");
        setenv("FAKE_TAVRIN_LOG", m_log.c_str(), 1);
        cadSession::Get().SetNotifier(
            [this](const std::string&, const std::string& text) { m_shown.push_back(text); });
        // The base SetUp turns the main window off, so this has to come after it; the launch tests
        // expect the messages that are shown with a window.
        cadSession::Get().SetMainWindow(true);
    }
    void TearDown() override {
        unsetenv("ENV_PEX_CATIA");
        unsetenv("FAKE_TAVRIN_LOG");
        // The notifier holds this fixture's address and must be gone before the fixture is
        // destroyed.
        cadSession::Get().SetNotifier(nullptr);
        EngineTest::TearDown();
    }
    // Waits for a program started without waiting to have written its record.
    std::vector<std::string> Recorded() const {
        // Polls for at most 500 times 10 ms, about five seconds, so a program that did not start
        // makes the test fail instead of hang.
        for (int i = 0; i < 500 && !fs::exists(m_log); ++i)
            usleep(10000);
        // The log exists as soon as the program opens it; the extra 20 ms let it finish writing
        // its lines.
        usleep(20000);
        return Lines(m_log);
    }
    std::string m_log;
    std::vector<std::string> m_shown;
};

} // namespace

TEST_F(EngineTest, ModelValuesOfAnImportAndTheirSentinels) {
    HVNCTVRAnaTavrin fresh;
    // The start values differ from the expected ones, so each check proves that the getter wrote
    // its argument. The smallest and largest value start out reversed, at 100000 and -100000.
    double min = 0, max = 0, avg = 7;
    fresh.GetModelMin(min);
    fresh.GetModelMax(max);
    fresh.GetModelAvg(avg);
    EXPECT_EQ(min, 100000.0);
    EXPECT_EQ(max, -100000.0);
    EXPECT_EQ(avg, 0.0);

    struct Case {
        const char* name;
        double values[3];
        double min, max, avg;
    };
    // Only values above zero count: 2, 3 and -2 give the mean (2 + 3) / 2 = 2.5. When none counts,
    // the minimum and maximum leave the caller's 11 and 12 untouched, while the mean is still
    // written, as 0.
    const Case cases[] = {{"measured", {2, 3, -2}, 2, 3, 2.5},
                          {"one value", {-1, 4, -3}, 4, 4, 4},
                          {"nothing counted", {0, -1, -2}, 11, 12, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        hvpexImpExpData header;
        auto engine = ImportedSmallModel(Path("m.tvx"), c.values, header);
        double lo = 11, hi = 12, mean = 13;
        engine->GetModelMin(lo);
        engine->GetModelMax(hi);
        engine->GetModelAvg(mean);
        EXPECT_EQ(lo, c.min);
        EXPECT_EQ(hi, c.max);
        EXPECT_EQ(mean, c.avg);
    }
}

TEST_F(EngineTest, ResultFileRoundTripThroughTheEngine) {
    const double values[3] = {2.5, 3.5, -2};
    hvpexImpExpData header;
    auto engine = ImportedSmallModel(Path("a.tvx"), values, header);
    const std::string tck = Path("Part1.1.tck");
    ASSERT_EQ(engine->SaveThicknessCheckerResults(tck.c_str()), S_OK);
    // Pins the size of the result file for this model, so a change to its layout shows up here.
    EXPECT_EQ(fs::file_size(tck), 180u);

    const double other[3] = {9, 9, 9};
    hvpexImpExpData header2;
    auto again = ImportedSmallModel(Path("b.tvx"), other, header2);
    // The second model starts with other values and without the opposite link, so whatever is
    // found after loading can only have come from the result file.
    again->GetLibrary()->GetBody(0)->GetFace(0)->GetFacet(0)->SetOppositeFacet(nullptr);
    ASSERT_EQ(again->LoadThicknessCheckerResults(tck.c_str()), S_OK);
    hvpexLibBody* body = again->GetLibrary()->GetBody(0);
    EXPECT_EQ(body->GetFace(0)->GetFacet(0)->GetDisplayValue(), 2.5);
    EXPECT_EQ(body->GetFace(0)->GetFacet(1)->GetDisplayValue(), 3.5);
    EXPECT_EQ(body->GetFace(1)->GetFacet(0)->GetDisplayValue(), -2);
    EXPECT_EQ(body->GetFace(0)->GetFacet(0)->GetOppositeFacet(), body->GetFace(1)->GetFacet(0));
    // The contact distance was set to half the thickness when the model was built: 2.5 / 2 = 1.25.
    EXPECT_EQ(body->GetFace(0)->GetFacet(0)->GetContactDistance(), 1.25);
    EXPECT_EQ(again->LoadThicknessCheckerResults(Path("missing.tck").c_str()), E_FAIL);
}

TEST_F(EngineTest, ImportRefusesMissingCorruptAndForeignFiles) {
    std::vector<std::string> shown;
    cadSession::Get().SetMainWindow(true);
    cadSession::Get().SetNotifier(
        [&](const std::string&, const std::string& text) { shown.push_back(text); });
    const double values[3] = {1, 2, 3};
    hvpexLibrary lib;
    SmallModel(lib, values);
    hvpexImpExpData section;
    // A well-formed exchange file of another analysis: the import has to refuse it for its type,
    // not for its format.
    std::snprintf(section.main.analysisType, sizeof section.main.analysisType, "Section2D");
    ASSERT_EQ(lib.ExportFile(Path("section.tvx").c_str(), &section), 1);
    std::ofstream(Path("junk.tvx")) << "not an exchange file";
    for (const char* name : {"missing.tvx", "junk.tvx", "section.tvx"}) {
        SCOPED_TRACE(name);
        shown.clear();
        HVNCTVRAnaTavrin engine;
        hvpexImpExpData header;
        EXPECT_EQ(engine.ImportLibrary(Path(name).c_str(), header), E_FAIL);
        // Each refusal tells the user exactly once, and the engine keeps the minimum of one that
        // has no model.
        EXPECT_EQ(shown.size(), 1u);
        double min = 5;
        engine.GetModelMin(min);
        EXPECT_EQ(min, 100000.0);
    }
    // The notifier refers to the local list, so it is removed before the list goes out of scope.
    cadSession::Get().SetNotifier(nullptr);
}

TEST_F(EngineTest, ASecondLoadIsABrokenInvariant) {
    const double values[3] = {1, 2, 3};
    hvpexImpExpData header;
    auto engine = ImportedSmallModel(Path("a.tvx"), values, header);
    // A death test runs its statement in a child process, so the abort does not end this one. The
    // import has already given the engine a library, which is why a load on top of it breaks the
    // assertion.
    EXPECT_DEATH(engine->LoadLibrary(Path("a.tv").c_str()), "AssertionFailed:!m_library");
    HVNCTVRAnaTavrin empty;
    std::string text;
    EXPECT_DEATH(empty.RunThicknessChecker(eRayMethod, text), "AssertionFailed:m_library");
}

TEST_F(EngineTest, LoadLibraryRefusesAFileItCannotRead) {
    HVNCTVRAnaTavrin engine;
    std::ofstream(Path("junk.tv")) << "junk";
    EXPECT_EQ(engine.LoadLibrary(Path("junk.tv").c_str()), E_FAIL);
    // A failed load leaves a library behind, but one without bodies; callers have to go by the
    // return code and not by the pointer.
    ASSERT_NE(engine.GetLibrary(), nullptr);
    EXPECT_EQ(engine.GetLibrary()->GetBodyCount(), 0);
}

TEST(HVNCTVRAnaTavrin, ArgumentTextSplitsLikeACommandLine) {
    struct Case {
        std::string text;
        std::vector<std::string> args;
    };
    // Quotes keep blanks together and are dropped. A quoted nothing is one empty argument, while
    // empty text gives none. No shell is involved: the semicolon stays part of a;rm and $HOME is
    // not expanded.
    const Case cases[] = {{"\"/tmp/a b/x.tv\"", {"/tmp/a b/x.tv"}},
                          {"-batch -m 1 -input \"/t/x.tv\"", {"-batch", "-m", "1", "-input", "/t/x.tv"}},
                          {"\"\"", {""}},
                          {"", {}},
                          {"a;rm -rf \"$HOME\"", {"a;rm", "-rf", "$HOME"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(HVNCTVRAnaTavrin::SplitArguments(c.text), c.args);
    }
}

TEST_F(LaunchTest, TheProgramReceivesTheOptionsAndTheFile) {
    HVNCTVRAnaTavrin engine;
    const std::string file = Path("with blank.tv");
    // With 1 as the last argument the call waits for the program, so the log can be read at once;
    // with 0 it returns early and Recorded has to poll. The file comes last and stays one argument
    // in spite of its blank.
    ASSERT_EQ(engine.LaunchTavrin(file, "-batch -model 1 -input ", 1), S_OK);
    EXPECT_EQ(Lines(m_log), (std::vector<std::string>{"-batch", "-model", "1", "-input", file}));
    // Without this the record of the first start would satisfy the wait for the second.
    fs::remove(m_log);
    ASSERT_EQ(engine.LaunchTavrin(file, "", 0), S_OK);
    EXPECT_EQ(Recorded(), (std::vector<std::string>{file}));
    EXPECT_TRUE(m_shown.empty());
}

TEST_F(LaunchTest, AMissingVariableOrProgramIsReported) {
    HVNCTVRAnaTavrin engine;
    unsetenv("ENV_PEX_CATIA");
    EXPECT_EQ(engine.LaunchTavrin(Path("x.tv"), "", 1), E_FAIL);
    ASSERT_EQ(m_shown.size(), 1u);
    EXPECT_EQ(m_shown[0], HVNTVRGeneralUtils::GetErrorText(10));
    // The variable is set again, but to a folder that does not exist, which gives a different
    // message from an unset variable.
    setenv("ENV_PEX_CATIA", Path("nowhere").c_str(), 1);
    EXPECT_EQ(engine.LaunchTavrin(Path("x.tv"), "", 0), E_FAIL);
    ASSERT_EQ(m_shown.size(), 2u);
    EXPECT_EQ(m_shown[1], HVNTVRGeneralUtils::GetErrorText(11));
}

TEST_F(LaunchTest, CriticalAnalysisHandsOverAnExchangeFileOfTheResults) {
    const double values[3] = {2, 3, -2};
    hvpexImpExpData header;
    auto engine = ImportedSmallModel(Path("a.tvx"), values, header);
    std::string tvr;
    // Asked for before the launch to know which file the engine will hand over; this relies on the
    // name coming out the same both times.
    HVNTVRGeneralUtils::CreateTvrFileName(tvr);
    ASSERT_EQ(engine->LaunchCriticalAnalysis(header), S_OK);
    EXPECT_EQ(Recorded(), (std::vector<std::string>{tvr}));
    hvpexImpExpData back;
    HVNCTVRAnaTavrin reader;
    ASSERT_EQ(reader.ImportLibrary(tvr.c_str(), back), S_OK);
    double max = 0;
    reader.GetModelMax(max);
    EXPECT_EQ(max, 3);

    // The hand-over cannot be written: nothing is started, and the user is told.
    fs::remove(m_log);
    fs::remove(tvr);
    // A folder in the file's place makes the export fail whatever rights the user running the
    // tests has.
    fs::create_directory(tvr);
    m_shown.clear();
    EXPECT_EQ(engine->LaunchCriticalAnalysis(header), E_FAIL);
    EXPECT_EQ(m_shown.size(), 1u);
    // Gives a program started by mistake time to leave its log before its absence is checked.
    usleep(100000);
    EXPECT_FALSE(fs::exists(m_log));
}
