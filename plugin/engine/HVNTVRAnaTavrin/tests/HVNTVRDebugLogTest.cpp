/*
 * Tests the dumps that the engine's post-processing writes on request. A control file debug.hvn in
 * the session's temporary folder names the target folder in its first line and may ask for detail
 * columns in its second. Control has to be called before RunOn, which imports the model and runs
 * the post-processing in one go; the tests then read what has appeared in the dump folder.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "cadSession.h"
#include "engineTestSupport.h"
#include "hvpexImpExp.h"

namespace fs = std::filesystem;

namespace {

// Reads in binary so that line ends are compared byte for byte; a file that cannot be opened gives
// an empty string.
std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

class DebugLog : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        m_dumps = m_dir / "dumps";
        fs::create_directories(m_dumps);
    }
    // The temporary stream is closed at the end of the statement, so the text is on disk before
    // the run starts. Binary mode keeps CR LF as given.
    void Control(const std::string& text) { std::ofstream(Path("debug.hvn"), std::ios::binary) << text; }
    // Imports the small model (2, 3 and no wall) and runs the post-processing, which writes the dumps.
    void RunOn(const std::string& methodText) {
        const double values[3] = {2, 3, -2};
        hvpexImpExpData header;
        auto engine = ImportedSmallModel(Path("m.tvx"), values, header);
        double threshold = 1;
        ASSERT_EQ(engine->PostRunProcess(0, threshold, methodText), S_OK);
    }
    // Both dumps are named after the storage name of the document in the editor, with the ending
    // added to .CATPart.
    fs::path Log() const { return m_dumps / "Part1.CATPart.tck"; }
    fs::path Summary() const { return m_dumps / "Part1.CATPart.tckf"; }
    fs::path m_dumps;
};

} // namespace

TEST_F(DebugLog, DumpsMatchTheGoldenFiles) {
    Control(m_dumps.string() + "\n");
    RunOn(HVNCTVRAnaTavrin::RayMethodText());
    EXPECT_EQ(ReadText(Log()), ReadText(GOLDEN_DIR "/Part1.CATPart.tck"));
    EXPECT_EQ(ReadText(Summary()), ReadText(GOLDEN_DIR "/Part1.CATPart.tckf"));
}

TEST_F(DebugLog, MethodLineAndDetailColumnsFollowTheTextAndTheControlFile) {
    const std::string detailHeads = "\t\t\tNormal-A\t\tNormal-B";
    struct Case {
        const char* name;
        std::string control;
        std::string method;
        bool detail;
        const char* methodLine;
    };
    const std::string folder = m_dumps.string();
    // The word detail counts in either case, with LF, CR LF or no line end, but only as the whole
    // line: details does not switch the columns on. A method text other than the two known ones
    // leaves out the method line.
    const Case cases[] = {
        {"one line", folder + "\n", HVNCTVRAnaTavrin::SphereMethodText(), false, "Method : Sphere-Method\n"},
        {"capitals", folder + "\nDETAIL\n", HVNCTVRAnaTavrin::RayMethodText(), true, "Method : Ray-Method\n"},
        {"no line end", folder + "\ndetail", "other", true, ""},
        {"CR LF", folder + "\r\ndetail\r\n", "other", true, ""},
        {"something else", folder + "\ndetails\n", "other", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A log left by the case before could otherwise pass for the result of this one.
        fs::remove(Log());
        Control(c.control);
        RunOn(c.method);
        const std::string log = ReadText(Log());
        ASSERT_FALSE(log.empty());
        // Searching backwards from position 0 can match only at the very start, so this tests how
        // the log begins.
        EXPECT_EQ(log.rfind(std::string(c.methodLine) + "Sphere Accuracy: 0.01000\n", 0), 0u);
        EXPECT_EQ(log.find(detailHeads) != std::string::npos, c.detail);
        EXPECT_TRUE(fs::exists(Summary()));
    }
}

TEST_F(DebugLog, AFolderLineOfAnyLengthIsTakenWhole) {
    fs::path deep = m_dumps;
    // Each round adds a separator and 60 characters, a valid folder name by itself, until the
    // whole path has at least 400.
    while (deep.string().size() < 400)
        deep /= std::string(60, 'd');
    fs::create_directories(deep);
    Control(deep.string() + "\n");
    RunOn("other");
    EXPECT_TRUE(fs::exists(deep / "Part1.CATPart.tck"));
    EXPECT_TRUE(fs::exists(deep / "Part1.CATPart.tckf"));
}

TEST_F(DebugLog, NothingIsWrittenWithoutControlFileOrDocument) {
    RunOn("other");
    EXPECT_TRUE(fs::is_empty(m_dumps));
    Control(m_dumps.string() + "\n");
    // Without an editor there is no document to name the dumps after, so the control file alone is
    // not enough.
    cadSession::Get().OpenEditor(nullptr);
    RunOn("other");
    EXPECT_TRUE(fs::is_empty(m_dumps));
    // A folder that cannot be written to leaves the run alone.
    cadSession::Get().OpenEditor(m_doc.get());
    Control((m_dumps / "missing").string() + "\n");
    RunOn("other");
    EXPECT_TRUE(fs::is_empty(m_dumps));
}
