/*
 * Checks command-line handling in its two stages: tvMarkArguments sorts raw arguments into options
 * and values, then a reader's Parse takes the marked list. tvGapCommandLineInfo offers the
 * arguments for lookup by name through GetData, while tvCommandLineInfo writes into a
 * tvBatchSettings supplied by the caller and gathers its messages in ErrorText. Stray values and
 * unknown tool names are reported by Parse itself; file types and option combinations are judged
 * by Validate, which has to follow it.
 */
#include "tvCommandLineInfo.h"

#include <gtest/gtest.h>

TEST(tvCommandLine, SlashIsAnOptionOnlyForKnownNames) {
    // A leading slash may also begin an absolute path, so it marks an option just for a known
    // name, in either case. A dash marks unknown names too, but a lone dash stays a value.
    const auto marked = tvMarkArguments({"/batch", "/home/user/part.tv", "-anything", "/TOOL", "-"});
    ASSERT_EQ(marked.size(), 5u);
    EXPECT_TRUE(marked[0].isOption);
    EXPECT_EQ(marked[0].text, "batch");
    EXPECT_FALSE(marked[1].isOption);
    EXPECT_EQ(marked[1].text, "/home/user/part.tv");
    EXPECT_TRUE(marked[2].isOption);
    EXPECT_TRUE(marked[3].isOption);
    EXPECT_FALSE(marked[4].isOption);
}

TEST(tvCommandLine, GapDataAnswersByNameWithoutRegardToCase) {
    tvGapCommandLineInfo info;
    info.Parse(tvMarkArguments({"-GapCmd", "-ref", "a.tv", "-com", "b.tv", "first.tv", "-title"}));
    auto data = info.GetData();
    EXPECT_TRUE(data->IsGapCommand());
    EXPECT_EQ(data->GetReferenceFile(), "a.tv");
    EXPECT_EQ(data->GetCompareFile(), "b.tv");
    // The file to open is the first value, whatever option stands before it.
    EXPECT_EQ(info.FileName(), "a.tv");
    // Starts non-empty to show that GetTitle overwrites it even when no value follows the option.
    std::string title = "kept";
    // "title" is the last argument: it is there, but has no value.
    EXPECT_TRUE(data->GetTitle(title));
    EXPECT_EQ(title, "");
    EXPECT_FALSE(data->IsNoMenuBar());
}

TEST(tvCommandLine, BatchReadingFillsTheSettings) {
    tvBatchSettings settings;
    // The reader fills the settings through this pointer, so they are declared first and outlive
    // it.
    tvCommandLineInfo info(&settings);
    info.Parse(
        tvMarkArguments({"-batch", "-tool", "2DSphere", "-input", "/m/part.tv", "-export", "/m/r.tvx"}));
    EXPECT_TRUE(settings.batch);
    EXPECT_EQ(settings.toolName, "2DSphere");
    EXPECT_EQ(info.ToolCode(), 4);
    EXPECT_EQ(info.InputFile(), "/m/part.tv");
    EXPECT_EQ(settings.exportPath, "/m/r.tvx");
    EXPECT_EQ(info.ErrorText(), "");

    tvBatchSettings other;
    tvCommandLineInfo bad(&other);
    bad.Parse(tvMarkArguments({"stray", "-tool", "nonsense"}));
    // "stray" has no option before it, which gives the first message; the unknown tool name gives
    // the second. Messages add up in argument order.
    EXPECT_EQ(bad.ErrorText(), "bad arg option\nbad tool name\n");
    EXPECT_EQ(other.toolName, "nonsense");
    // The rejected name is still stored as typed, while the code is 1, the same as for "tcray" or
    // for no tool at all.
    EXPECT_EQ(bad.ToolCode(), 1);
}

namespace {
// One command line with the state expected after both Parse and Validate.
struct tvParseCase {
    std::vector<std::string> args;
    std::string errorText; // after the checks
    int toolCode;
    std::string input;
};
} // namespace

TEST(tvCommandLine, ParsingAndChecksTable) {
    // An unknown option is an error just when a value follows it: "-unknown x" is reported,
    // "-unknown -input" is not. An empty input fails the file type check, so a lone "part.tv"
    // gives two messages: it is a stray value, and it is not taken as the input. Texts are
    // compared whole, line breaks included.
    const tvParseCase cases[] = {
        // A value after "batch" belongs to the option before it.
        {{"-input", "a.stl", "-batch", "b.tv"}, "", 1, "b.tv"},
        {{"-batch"}, "bad input file type\n", 1, ""},
        {{"-tool", "TCSPHERE", "-input", "m.TV"}, "bad input file type\n", 2, "m.TV"},
        {{"-unknown", "x", "-input", "m.tv"}, "bad arg option\n", 1, "m.tv"},
        {{"-unknown", "-input", "m.tv"}, "", 1, "m.tv"},
        {{"-tool", "tcray", "-xyplane", "#0,0,1", "-input", "m.x", "-export", "r.tvr"},
         "Plane definition should be used with either 2dray or 2dsphere or 3d toolbad input file type\n"
         "bad export file type\n",
         1,
         "m.x"},
        {{"-tool", "3d", "-uniform", "-input", "m.stl"},
         "Uniform option should be used with tcray or tcsphere only\n",
         5,
         "m.stl"},
        {{"-tool", "tcray", "-edgethickness", "0.5", "-input", "/home/x.stl"}, "", 1, "/home/x.stl"},
        {{"/Input", "/home/x.stl", "/export", "/tmp/r.tvx"}, "", 1, "/home/x.stl"},
        {{"part.tv"}, "bad arg option\nbad input file type\n", 1, ""},
    };
    for (const tvParseCase& c : cases) {
        // Fresh settings for each row, since Parse writes into them and values from one row would
        // otherwise reach the next.
        tvBatchSettings settings;
        tvCommandLineInfo info(&settings);
        info.Parse(tvMarkArguments(c.args));
        info.Validate();
        // The label is the row's first argument; several rows begin with "-tool" or "-unknown", so
        // the printed values are needed to tell those apart.
        EXPECT_EQ(info.ErrorText(), c.errorText) << c.args[0];
        EXPECT_EQ(info.ToolCode(), c.toolCode) << c.args[0];
        EXPECT_EQ(info.InputFile(), c.input) << c.args[0];
    }
}

TEST(tvCommandLine, NumbersAreValuesAndLocaleFree) {
    tvBatchSettings settings;
    tvCommandLineInfo info(&settings);
    // "-12.5" starts with a dash and still serves as the value of "-sag". "abc" is no number: it
    // reads as 0 and leaves no message.
    info.Parse(tvMarkArguments({"-sag", "-12.5", "-res", "0.25", "-step", "abc", "-input", "x.tv"}));
    EXPECT_EQ(info.ErrorText(), "");
    EXPECT_DOUBLE_EQ(info.Sag(), -12.5);
    EXPECT_DOUBLE_EQ(info.Resolution(), 0.25);
    EXPECT_DOUBLE_EQ(info.Step(), 0.0);
    EXPECT_EQ(info.InputFile(), "x.tv");
}

TEST(tvCommandLine, ThreePointFillsPointsOneToThreeAndOnePointKindsKeepTheFirst) {
    tvBatchSettings settings;
    tvCommandLineInfo info(&settings);
    // Signs and exponents are accepted, so 6e1 reads as 60. The fourth point is one too many and
    // must not displace the three before it.
    info.Parse(tvMarkArguments({"-threepoint", "#1,2,3", "#-4.5,5,6e1", "#7,8", "#9,9,9"}));
    EXPECT_EQ(info.PlaneKind(), 6);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(settings.pointSet[i]);
    EXPECT_DOUBLE_EQ(settings.points[0].x, 1);
    EXPECT_DOUBLE_EQ(settings.points[0].z, 3);
    EXPECT_DOUBLE_EQ(settings.points[1].x, -4.5);
    EXPECT_DOUBLE_EQ(settings.points[1].z, 60);
    // Fewer than three numbers: the missing one reads as 0.
    EXPECT_DOUBLE_EQ(settings.points[2].y, 8);
    EXPECT_DOUBLE_EQ(settings.points[2].z, 0);

    tvBatchSettings one;
    tvCommandLineInfo plane(&one);
    plane.Parse(tvMarkArguments({"-xzplane", "#1,1,1", "#2,2,2"}));
    EXPECT_EQ(plane.PlaneKind(), 3);
    EXPECT_DOUBLE_EQ(one.points[0].x, 1);
    // A plane kind with one point ignores the second, so its flag stays unset.
    EXPECT_FALSE(one.pointSet[1]);
}

TEST(tvCommandLine, GetValueComparesOnlyTextsBeforeTheLast) {
    tvGapCommandLineInfo info;
    info.Parse(tvMarkArguments({"-title", "nohotkeys", "-ref"}));
    auto data = info.GetData();
    EXPECT_EQ(data->Count(), 3);
    // Lookup goes by text and not by the option mark: "nohotkeys" is the title's value here and
    // sets the flag as well.
    EXPECT_TRUE(data->IsNoHotKeys());
    // "-ref" stands last, so there is no following argument to return and the answer is empty.
    EXPECT_EQ(data->GetReferenceFile(), "");
    std::string title;
    EXPECT_TRUE(data->GetTitle(title));
    EXPECT_EQ(title, "nohotkeys");

    tvGapCommandLineInfo empty;
    // Asking before any Parse still yields a data object, one with no arguments.
    auto none = empty.GetData();
    EXPECT_EQ(none->Count(), 0);
    EXPECT_FALSE(none->IsGapCommand());
    EXPECT_EQ(none->GetCompareFile(), "");
}

TEST(tvCommandLine, LongCommandLinesKeepEveryArgument) {
    std::vector<std::string> args;
    for (int i = 0; i < 80; ++i)
        args.push_back("v" + std::to_string(i));
    args.push_back("-nohotkeys");
    tvGapCommandLineInfo info;
    info.Parse(tvMarkArguments(args));
    // 80 values and one option. The flag stands last, so a limit on the count or a search that
    // stops early would lose it.
    EXPECT_EQ(info.GetData()->Count(), 81);
    EXPECT_TRUE(info.GetData()->IsNoHotKeys());
}
