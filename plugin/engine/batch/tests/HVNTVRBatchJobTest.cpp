#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "HVNTVRBatchJob.h"
#include "hvpexImpExp.h"
#include "hvpexLibBody.h"
#include "hvpexLibFace.h"
#include "hvpexLibFacet.h"
#include "hvpexLibrary.h"

namespace {

// One parse with all it leaves behind: the result, the console text and the filled job.
struct Parsed {
    bool ok;
    std::string out;
    HVNTVRBatchJob job;
};

Parsed ParseArgs(const std::vector<std::string>& args) {
    Parsed p;
    // Output has to be captured before Parse runs and collected right after, since googletest
    // allows one stdout capture at a time.
    testing::internal::CaptureStdout();
    p.ok = p.job.Parse(args);
    p.out = testing::internal::GetCapturedStdout();
    return p;
}

bool Has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// The parser checks these paths only as text, so the files need not exist.
const std::string kPart = "/parts/Tube.step";
const std::string kExport = "/out/Tube.tvx";

// Each row is refused either while its words are read or by the checks afterwards. In the row with
// "-step" and "2" the number itself is fine: the option turns resolution mode off while the sag is
// still 0.0, so the message is about the sag.
TEST(HVNTVRBatchJob, RefusedCommandLinesSayWhy) {
    struct Case {
        std::vector<std::string> args;
        // Part of the expected output; other messages or the help may surround it.
        const char* message;
    } cases[] = {
        {{}, "Help Menu"},
        {{"-help"}, "Help Menu"},
        {{"part.step"}, "Error: Invalid arguements passed. Please refer the help below."},
        {{"-part", kPart, "-export"}, "Error: Missing value of option : export"},
        {{"-part", kPart, "-export", kExport, "-res"}, "Error: Missing value of option : res"},
        {{"-part", kPart, "-export", kExport, "-res", "6x"}, "Error: Invalid resolution value: 6x"},
        {{"-part", kPart, "-export", kExport, "-step", "abc"}, "Error: Invalid step value: abc"},
        {{"-part", kPart, "-export", kExport, "-sag", ""}, "Error: Invalid sag value: "},
        {{"-part", kPart, "-export", kExport, "-tool", "cone"}, "Error: Invalid Tavrin tool name : cone"},
        {{"-part", kPart, "-export", "/out/x.tvr"}, "Error: Invalid Tavrin Export file name: /out/x.tvr"},
        {{"-part", kPart, "-export", kExport, "-what"}, "Error: Invalid option : what"},
        {{"-part", kPart, "-export", kExport, "-tool", "2dray", "-faceselection", "1,2"},
         "Error: Invalid Point on Plane : 1,2"},
        {{"-export", kExport},
         "Error: Please specify the full location path and name of the part file in the "
         "arguement list"},
        {{"-part", kPart, "-export", kExport, "-res", "101"},
         "Error: Resolution value should be between 0 and 100"},
        {{"-part", kPart, "-export", kExport, "-step", "2"},
         "Error: Sag value should be between 0.01 mm and 1 mm"},
        {{"-part", kPart, "-export", kExport, "-tool", "3d"}, "Error: Please define the section plane"},
        {{"-part", kPart, "-export", kExport, "-tool", "2dray", "-faceselection"},
         "Error: Please define a Point for plane option - faceselection"},
        {{"-part", kPart, "-export", kExport, "-tool", "2dray", "-threepoint", "0,0,0", "1,0,0"},
         "Error: Please define all Three Points for plane option - threepoint"},
        // Two characters after the dot: the path is ignored, so the export is missing.
        {{"-part", kPart, "-export", "D:\\x.tv"},
         "Error: Please specify full location path and name of the Export "
         "File: *.tvx"},
    };
    for (const Case& c : cases) {
        // Names the row in a failure report, as the loop gives all rows the same source position.
        SCOPED_TRACE(c.message);
        Parsed p = ParseArgs(c.args);
        EXPECT_FALSE(p.ok);
        EXPECT_TRUE(Has(p.out, c.message)) << p.out;
    }
}

// Option names are matched in any case, yet the tool and the plane go out as typed, such as
// "TCRAY" and "-XYPlane". The rows also show an empty point field and a negative first coordinate
// passing through unchanged.
TEST(HVNTVRBatchJob, AcceptedCommandLinesGiveTheProgramsOptions) {
    struct Case {
        std::vector<std::string> args;
        const char* options;
        unsigned char resolutionMode;
        // The sag after the checks. Resolution 65 gives 10 to the power -1.3, resolution 0 gives
        // 1, and rows that set none of the three options use the default 50, which gives 0.1.
        double sag;
    } cases[] = {
        {{"-env", "E", "-part", kPart, "-res", "65", "-tool", "tcsphere", "-export", kExport},
         "-batch -tool tcsphere -export \"/out/Tube.tvx\" -input ",
         1,
         std::pow(10.0, -1.3)},
        // The last of -res, -step and -sag decides.
        {{"-part", kPart, "-res", "65", "-sag", "0.5", "-export", kExport},
         "-batch -export \"/out/Tube.tvx\" -input ",
         0,
         0.5},
        {{"-PART", kPart, "-res", "0", "-Tool", "TCRAY", "-export", kExport},
         "-batch -tool TCRAY -export \"/out/Tube.tvx\" -input ",
         1,
         1.0},
        {{"-part", kPart, "-tool", "2dray", "-XYPlane", "-export", kExport},
         "-batch -tool 2dray -XYPlane -export \"/out/Tube.tvx\" -input ",
         1,
         0.1},
        {{"-part", kPart, "-tool", "3d", "-threepoint", "0,0,0", "-1,0,0", "0,,1,0", "-export", kExport},
         "-batch -tool 3d -threepoint \"#0,0,0\" \"#-1,0,0\" \"#0,,1,0\" -export \"/out/Tube.tvx\" -input ",
         1,
         0.1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options);
        Parsed p = ParseArgs(c.args);
        // Fatal, because the fields of a refused job mean nothing.
        ASSERT_TRUE(p.ok) << p.out;
        // An accepted line prints nothing at all, not even a notice.
        EXPECT_EQ(p.out, "");
        EXPECT_EQ(p.job.BuildOptions(), c.options);
        EXPECT_EQ(p.job.resolutionMode, c.resolutionMode);
        // A tolerance is needed because the sag may come out of pow.
        EXPECT_NEAR(p.job.sag, c.sag, 1e-12);
    }
}

// The list of names can end in two ways, at a word with a dash or at the end of the line, and each
// is tried.
TEST(HVNTVRBatchJob, BodyNamesRunToTheNextOption) {
    Parsed first = ParseArgs({"-body", "A", "B", "-part", kPart, "-export", kExport});
    ASSERT_TRUE(first.ok) << first.out;
    EXPECT_EQ(first.job.bodyNames, (std::vector<std::string>{"A", "B"}));
    Parsed last = ParseArgs({"-part", kPart, "-export", kExport, "-bodies", "A", "B"});
    ASSERT_TRUE(last.ok) << last.out;
    EXPECT_EQ(last.job.bodyNames, (std::vector<std::string>{"A", "B"}));
    // A plane option written last is seen, too.
    Parsed plane = ParseArgs({"-part", kPart, "-export", kExport, "-tool", "2dsphere", "-yzplane"});
    // The tool here needs a plane, so the parse would fail if the last word were missed.
    EXPECT_TRUE(plane.ok) << plane.out;
}

#ifdef TAVRIN_PROGRAM
// The whole chain: a STEP tube from a recipe, tessellated by tvbatch and measured by the real program in
// batch mode; the exchange file it writes holds the tube's wall of 4.
class TvbatchProgram : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running side by side out of each other's folder;
        // within one process TearDown clears it for the next test.
        m_dir = std::filesystem::temp_directory_path() / ("tvbatch_" + std::to_string(getpid()));
        std::filesystem::create_directories(m_dir / "env" / "Executable");
        // A fatal failure here keeps the test body from running without its part file.
        ASSERT_EQ(Shell(std::string(CADHOST) + " step " TUBE_RECIPE " " + (m_dir / "tube.step").string()), 0);
    }
    void TearDown() override { std::filesystem::remove_all(m_dir); }
    // The command runs inside the folder, so "tube.step" can be relative and temporary files are
    // removed with the rest. The result is the raw status from system, so only zero against
    // non-zero is meaningful. Every call overwrites run.log.
    int Shell(const std::string& command) {
        return std::system(("cd '" + m_dir.string() + "' && TMPDIR='" + m_dir.string() + "' ENV_PEX_CATIA='" +
                            (m_dir / "env").string() + "' " + command + " > run.log 2>&1")
                               .c_str());
    }
    // Holds the output of the latest Shell call only; if there is no log the text is empty.
    std::string Log() {
        std::ifstream in(m_dir / "run.log");
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    std::filesystem::path m_dir;
};

TEST_F(TvbatchProgram, ExportsTheTubesWallThroughTheStandaloneProgram) {
    // Shell points ENV_PEX_CATIA at the env folder, and the program is placed in Executable
    // beneath it.
    std::filesystem::create_symlink(TAVRIN_PROGRAM, m_dir / "env" / "Executable" / "Tavrin");
    const std::string out = (m_dir / "out.tvx").string();
    // Resolution 10 stands for a sag of about 0.63, a coarse mesh.
    ASSERT_EQ(Shell(std::string(TVBATCH) + " -part tube.step -res 10 -tool tcsphere -export " + out), 0)
        << Log();
    EXPECT_TRUE(Has(Log(), "Analysis Successfull!")) << Log();

    hvpexLibrary lib;
    hvpexImpExpData header;
    ASSERT_EQ(lib.ImportFile(out.c_str(), &header), 1);
    // Facets whose thickness is zero or negative are left out, so the figures below cover positive
    // values only.
    std::vector<double> values;
    for (int b = 0; b < lib.GetBodyCount(); ++b)
        for (int f = 0; f < lib.GetBody(b)->GetFaceCount(); ++f)
            for (int k = 0; k < lib.GetBody(b)->GetFace(f)->GetFacetCount(); ++k)
                if (double t = lib.GetBody(b)->GetFace(f)->GetFacet(k)->GetThickness(); t > 0.0)
                    values.push_back(t);
    // Must be fatal, since the lines below dereference elements of the list.
    ASSERT_FALSE(values.empty());
    // The median is compared closely because a few odd facets cannot shift it. The partial sort
    // moves elements but loses none, so the maximum can still be taken over the whole list.
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    EXPECT_NEAR(values[values.size() / 2], 4.0, 0.1);
    EXPECT_LE(*std::max_element(values.begin(), values.end()), 4.1);
}

// The script ends with status 0 but writes no file, so a good exit status alone must not count as
// success.
TEST_F(TvbatchProgram, FailsWhenTheProgramWritesNoExport) {
    const std::filesystem::path fake = m_dir / "env" / "Executable" / "Tavrin";
    // The temporary stream closes at the end of this statement, so the script is complete on disk
    // before it is run.
    std::ofstream(fake) << "#!/bin/sh\nexit 0\n";
    // Adds the execute permission, which a newly written file lacks.
    std::filesystem::permissions(fake, std::filesystem::perms::owner_all);
    EXPECT_NE(Shell(std::string(TVBATCH) + " -part tube.step -res 10 -tool tcray -export " +
                    (m_dir / "out.tvx").string()),
              0);
    EXPECT_TRUE(Has(Log(), "Analysis Failed!!!")) << Log();
    // This run ends at opening the part, and its log replaces the one checked above.
    EXPECT_NE(Shell(std::string(TVBATCH) + " -part missing.step -export " + (m_dir / "out.tvx").string()), 0);
    EXPECT_TRUE(Has(Log(), "Error: Failed to open the document missing.step")) << Log();
}
#endif

} // namespace
