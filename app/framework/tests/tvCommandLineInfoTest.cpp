#include "tvCommandLineInfo.h"

#include <gtest/gtest.h>

TEST(tvCommandLine, SlashIsAnOptionOnlyForKnownNames) {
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
    std::string title = "kept";
    // "title" is the last argument: it is there, but has no value.
    EXPECT_TRUE(data->GetTitle(title));
    EXPECT_EQ(title, "");
    EXPECT_FALSE(data->IsNoMenuBar());
}

TEST(tvCommandLine, BatchReadingFillsTheSettings) {
    tvBatchSettings settings;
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
    EXPECT_EQ(bad.ErrorText(), "bad arg option\nbad tool name\n");
    EXPECT_EQ(other.toolName, "nonsense");
    EXPECT_EQ(bad.ToolCode(), 1);
}
