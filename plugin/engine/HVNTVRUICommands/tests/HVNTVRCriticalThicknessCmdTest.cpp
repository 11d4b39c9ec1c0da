#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cadCommand.h"
#include "cadDialog.h"

namespace {

std::vector<std::string> Rows() {
    return cadFindShownControl("MlstResults")->choices;
}

void Step(const std::string& line) {
    ASSERT_EQ(cadRunDialogStep(line), "") << line;
}

TEST(HVNTVRCriticalThicknessCmd, StatusesCommentsFilterAndSortOnTheFixedRows) {
    cadRef<cadCommand> cmd = cadCreateCommand("HVNTVRCriticalThicknessCmd");
    ASSERT_TRUE(cmd);
    cmd->Activate();
    EXPECT_FALSE(cadFindShownControl("HVNTVRCriticalThicknessDlg")->okEnabled);
    Step("press PBApply");
    EXPECT_TRUE(cadFindShownControl("HVNTVRCriticalThicknessDlg")->okEnabled);
    EXPECT_EQ(Rows(), (std::vector<std::string>{"1\t4\t9\tNot Inspected\t\t", "2\t6\t5\tNot Inspected\t\t",
                                                "3\t2\t3\tNot Inspected\t\t", "4\t8\t7\tNot Inspected\t\t"}));
    // A status cell cycles Relevant, Irrelevant, Relevant after the first click.
    for (const char* status : {"Relevant", "Irrelevant", "Relevant"}) {
        Step("cell MlstResults 1 3");
        EXPECT_EQ(Rows()[1], std::string("2\t6\t5\t") + status + "\t\t");
    }
    Step("cell MlstResults 1 5");
    Step("type EdtComment too thin");
    Step("ok HVNTVRCriticalThickCommentDlg");
    EXPECT_EQ(cadFindShownControl("HVNTVRCriticalThickCommentDlg"), nullptr);
    // Filtering keeps the comment, which the copy holds under the region number.
    Step("choose CmbFilter 2");
    EXPECT_EQ(Rows(), (std::vector<std::string>{"2\t6\t5\tRelevant\t\ttoo thin"}));
    Step("choose CmbFilter 0");
    ASSERT_EQ(Rows().size(), 4u);
    EXPECT_EQ(Rows()[1], "2\t6\t5\tRelevant\t\ttoo thin");
    // Sorting by a numeric column reorders the rows and nothing else.
    Step("column MlstResults 2");
    EXPECT_EQ(Rows(), (std::vector<std::string>{"3\t2\t3\tNot Inspected\t\t", "2\t6\t5\tRelevant\t\ttoo thin",
                                                "4\t8\t7\tNot Inspected\t\t", "1\t4\t9\tNot Inspected\t\t"}));
    Step("column MlstResults 3"); // the status column does not sort
    EXPECT_EQ(Rows().front(), "3\t2\t3\tNot Inspected\t\t");
    // Typing a range value wants Apply again.
    Step("type EdtThicknessChecker 2.5");
    EXPECT_FALSE(cadFindShownControl("HVNTVRCriticalThicknessDlg")->okEnabled);
    Step("press PBReset");
    EXPECT_TRUE(Rows().empty());
    EXPECT_EQ(cadFindShownControl("CmbFilter")->choices.size(), 4u);
    Step("cancel HVNTVRCriticalThicknessDlg");
    EXPECT_TRUE(cmd->IsEnded());
}

} // namespace
