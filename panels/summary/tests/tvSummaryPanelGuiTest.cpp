// The summary panel and the result table in real windows: their texts and rows are drawn.

#include "tvSummaryFakes.h"

#include "tvPanelDlgSummary.h"
#include "tvResultTableDlg.h"

#include "tvDisplayPrecision.h"

#include <QImage>
#include <QLabel>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {
// Rows of the picture that hold a pixel much darker than its first pixel: lines of text.
int InkRows(const QImage& image) {
    const QRgb background = image.pixel(0, 0);
    int rows = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) + 60 < qGray(background)) {
                ++rows;
                break;
            }
    return rows;
}
} // namespace

TEST(tvPanelDlgSummaryGui, SummaryLinesAndTableRowsAreDrawn) {
    tvSetDecimalPlaces(2);
    tvFakeResultsDoc doc;
    tvPanelDlgSummary panel(&doc);
    panel.resize(300, 160);
    panel.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    EXPECT_EQ(InkRows(panel.SummaryLabel()->grab().toImage()), 0); // cleared: tabs only
    panel.FillSummary();
    QTest::qWait(50);
    const int fourLines = InkRows(panel.SummaryLabel()->grab().toImage());
    EXPECT_GT(fourLines, 4 * 5);

    tvResultTableDlg table(&panel);
    table.resize(320, 320);
    table.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&table));
    QTreeWidget* list = table.List();
    ASSERT_EQ(list->topLevelItemCount(), 4);
    // Every band row is drawn: text pixels inside each row's rectangle.
    const QImage picture = list->viewport()->grab().toImage();
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const QRect r = list->visualItemRect(list->topLevelItem(i));
        EXPECT_GT(InkRows(picture.copy(r)), 3);
    }
}
