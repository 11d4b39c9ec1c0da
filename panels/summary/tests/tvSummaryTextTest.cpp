/*
 * Checks the summary and result table first as plain strings and then in the widgets that show
 * them. The fake document supplies fixed numbers and takes the middle of a range as its average,
 * so the expected cells can be worked out by hand. Cells are compared with their padding, which
 * makes the field width and the sign column part of what is tested.
 */
#include "tvSummaryFakes.h"

#include "tvPanelDlgSummary.h"
#include "tvResultTableDlg.h"
#include "tvSummaryText.h"

#include "tvDisplayPrecision.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

using Row = std::array<std::string, 3>;

TEST(tvSummaryText, FourLinesWithTheDecimalsAndUnitOrWhyThereAreNone) {
    tvFakeResultsDoc doc;
    EXPECT_EQ(
        tvSummaryText(doc, 2, "mm"),
        "Min Thickness:\t1.50 mm\nMax Thickness:\t4.25 mm\nAvg Thickness:\t2.35 mm\nTotal Time:\t7 Sec");
    // With no decimals 1.50 becomes 2, 4.25 becomes 4 and 2.3456 becomes 2; the time is a whole
    // number and stays 7.
    EXPECT_EQ(tvSummaryText(doc, 0, "in"),
              "Min Thickness:\t2 in\nMax Thickness:\t4 in\nAvg Thickness:\t2 in\nTotal Time:\t7 Sec");
    // GetRange now leaves its arguments untouched, which the summary takes as a run without
    // results.
    doc.hasRange = false;
    EXPECT_EQ(tvSummaryText(doc, 2, "mm"), "Analysis could not be performed due to geometry constraints");
}

TEST(tvSummaryText, ResultTableHasOneRowPerBand) {
    tvFakeResultsDoc doc;
    const tvResultTable table = tvBuildResultTable(doc, 2, "mm");
    ASSERT_EQ(table.columns.size(), 3u);
    EXPECT_EQ(table.columns[0].title, "Range (mm)");
    EXPECT_EQ(table.columns[1].title, "Area (mm2)");
    EXPECT_EQ(table.columns[2].title, "Avg Thickness (mm)");
    EXPECT_EQ(table.columns[0].width, 85);
    EXPECT_EQ(table.columns[1].width, 65);
    EXPECT_EQ(table.columns[2].width, 80);
    const std::vector<Row> expected = {
        {" 0.00  -  2.50 ", " 1.00  ", " 1.25  "},
        {" 2.50  -  5.00 ", " 2.00  ", " 3.75  "},
        {" 5.00  -  7.50 ", " 3.00  ", " 6.25  "},
        {" 7.50  -  10.00", " 4.00  ", " 8.75  "},
    };
    EXPECT_EQ(table.rows, expected);
    doc.withBands = false;
    EXPECT_TRUE(tvBuildResultTable(doc, 2, "mm").rows.empty());
}

TEST(tvSummaryText, OutsideRangeGivesTwoRowsAndZeroWhereTheEndIsTheBoundaryAsShown) {
    tvFakeResultsDoc doc;
    doc.SetShowOutsideRange(true);
    doc.min = 0.004; // "0.00", as the first boundary is shown
    doc.max = 12.0;
    const std::vector<Row> expected = {
        {"< 0.00 ", " 0.50  ", "0.00 "},
        {"> 10.00", " 1.25  ", " 11.00 "},
    };
    EXPECT_EQ(tvBuildResultTable(doc, 2, "mm").rows, expected);
    // The average of -0.5 and 0 is -0.25, an exact tie that one decimal rounds to the even digit,
    // -0.2. The minus sign fills the column that positive numbers leave blank.
    doc.min = -0.5;
    EXPECT_EQ(tvBuildResultTable(doc, 1, "mm").rows[0], (Row{"< 0.0  ", " 0.5   ", "-0.2   "}));
}

TEST(tvPanelDlgSummary, PanelAndResultTableShowTheTexts) {
    tvSetDecimalPlaces(2);
    tvFakeResultsDoc doc;
    tvPanelDlgSummary panel(&doc);
    EXPECT_EQ(panel.SummaryLabel()->text(), "\t\t\t\t\t\t\n");
    EXPECT_EQ(panel.TableButton()->toolTip(), "Show Result Table");
    panel.FillSummary();
    EXPECT_TRUE(panel.SummaryLabel()->text().startsWith("Min Thickness:\t1.50 "));

    bool checked = false;
    // Queued before the click because the click blocks in the dialog's modal loop. The timer fires
    // inside that loop, inspects the open dialog and rejects it, which lets click() return; the
    // flag proves that this ran.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        EXPECT_TRUE(panel.TableButton()->isHidden());
        auto* list = dialog->findChild<QTreeWidget*>("1108");
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->topLevelItemCount(), 4);
        EXPECT_EQ(list->topLevelItem(3)->text(0), " 7.50  -  10.00");
        EXPECT_EQ(dialog->findChild<QLabel*>("1111")->text(), panel.SummaryLabel()->text());
        checked = true;
        dialog->reject();
    });
    panel.TableButton()->click();
    EXPECT_TRUE(checked);
    EXPECT_FALSE(panel.TableButton()->isHidden());
}
