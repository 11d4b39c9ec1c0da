/*
 * Drives a splitter window through its public calls and through simulated mouse events on its bar.
 * The first test fills two static panes from factory functions and checks which ids come back and
 * which view is visible. The other tests share a fixture that brings the left column to 108
 * pixels, so a toggle, a drag and an ignored press can be told apart by the column width. Clicks
 * and drags go to the splitter handle itself, in the handle's own coordinates.
 */
#include "tvSplitterWnd.h"

#include <QApplication>
#include <QMouseEvent>
#include <QSplitterHandle>
#include <QTest>

#include <gtest/gtest.h>

namespace {

std::unique_ptr<QWidget> MakeView() {
    return std::make_unique<QWidget>();
}
// Stands in for a view whose creation fails, so AddView gets a callable factory but no widget.
std::unique_ptr<QWidget> MakeNothing() {
    return nullptr;
}

TEST(tvSplitterWnd, ViewsTakeTurnsInTheirPane) {
    tvSplitterWnd splitter;
    ASSERT_TRUE(splitter.CreateStatic(1, 2));
    // The panes can be created once; a second call is refused.
    EXPECT_FALSE(splitter.CreateStatic(1, 2));
    splitter.AllocateViews(3);
    splitter.resize(600, 300);
    splitter.show();

    // Ids count up from 1 over both panes. Failed calls use none up, which is why the next success
    // after the four failures below gets 3.
    EXPECT_EQ(splitter.AddView(0, 1, MakeView), 1);
    EXPECT_EQ(splitter.AddView(0, 1, MakeView), 2);
    QWidget* first = splitter.GetView(1);
    QWidget* second = splitter.GetView(2);
    ASSERT_TRUE(first && second);
    // Both views went into the same pane, so adding the second hides the first.
    EXPECT_FALSE(first->isVisible());
    EXPECT_TRUE(second->isVisible());
    // The column is packed above the low 16 bits: row 0, column 1 gives 65536, and pane (0, 0)
    // gives 0 further down.
    EXPECT_EQ(splitter.GetViewPane(2), 1 << 16);

    // A view that cannot be made: -1, no record, the previous view stays shown.
    EXPECT_EQ(splitter.AddView(0, 1, MakeNothing), -1);
    EXPECT_EQ(splitter.AddView(0, 1, {}), -1);
    EXPECT_EQ(splitter.AddView(0, 2, MakeView), -1); // no such pane
    EXPECT_EQ(splitter.AddView(1, 0, MakeView), -1);
    EXPECT_TRUE(second->isVisible());
    EXPECT_EQ(splitter.GetShownViewId(), 2);
    EXPECT_EQ(splitter.GetView(3), nullptr);
    EXPECT_EQ(splitter.AddView(0, 0, MakeView), 3);
    EXPECT_EQ(splitter.GetViewPane(3), 0);

    splitter.ShowView(1);
    EXPECT_TRUE(first->isVisible());
    // View 3 sits in the other pane and is still expected to be hidden once view 1 is shown.
    EXPECT_FALSE(splitter.GetView(3)->isVisible());
    EXPECT_EQ(splitter.GetShownViewId(), 1);
    // Ids without a view, 9 and 0, leave the shown view as it was.
    splitter.ShowView(9);
    splitter.ShowView(0);
    EXPECT_EQ(splitter.GetShownViewId(), 1);
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(splitter.GetView(0), nullptr);
    EXPECT_EQ(splitter.GetView(-1), nullptr);
}

class tvSplitterToggleTest : public ::testing::Test {
protected:
    void SetUp() override {
        splitter.CreateStatic(1, 2);
        splitter.resize(800, 400);
        // Set on the class and not on the object, so the value outlives one splitter and is set
        // again for each test.
        tvSplitterWnd::SetPanelBaseWidth(100);
        splitter.show();
        splitter.SetColumnWidth(108);
        // The tests count from this width; if it is wrong, the fatal assertion keeps the test body
        // from running.
        ASSERT_EQ(splitter.GetColumnWidth(0), 108);
    }
    QSplitterHandle* Bar() { return splitter.handle(1); }
    // x = 4 is the middle of the 8-pixel bar; only y decides whether the click meets the arrows.
    void Click(int y) { QTest::mouseClick(Bar(), Qt::LeftButton, {}, QPoint(4, y)); }
    int MarkY() { return Bar()->height() / 2; }

    tvSplitterWnd splitter;
};

TEST_F(tvSplitterToggleTest, TwoClicksOnTheArrowsReturnThePanelToItsWidth) {
    splitter.EnableBar(true);
    splitter.EnablePanelToggle(true);
    EXPECT_EQ(splitter.handleWidth(), 8);
    EXPECT_EQ(splitter.Toggle().MarkY(), MarkY());
    Click(MarkY());
    EXPECT_EQ(splitter.GetColumnWidth(0), 340);
    EXPECT_FALSE(splitter.Toggle().ArrowRight());
    // A click 43 pixels from the middle still toggles, while the one at 44 on the other side does
    // not, so the two clicks pin the extent of the mark.
    Click(MarkY() + 43);
    EXPECT_EQ(splitter.GetColumnWidth(0), 108);
    EXPECT_TRUE(splitter.Toggle().ArrowRight());
    Click(MarkY() - 44); // off the mark: an ordinary press and release
    EXPECT_EQ(splitter.GetColumnWidth(0), 108);
    EXPECT_FALSE(splitter.Toggle().Dragging());
}

TEST_F(tvSplitterToggleTest, ADragOffTheMarkMovesTheBar) {
    splitter.EnableBar(true);
    splitter.EnablePanelToggle(true);
    int y = MarkY() + 100;
    QTest::mousePress(Bar(), Qt::LeftButton, {}, QPoint(4, y));
    // Built by hand so that the left button is among the held buttons while no button caused the
    // event, as Qt reports a move during a drag.
    QMouseEvent move(QEvent::MouseMove, QPointF(54, y), Bar()->mapToGlobal(QPointF(54, y)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(Bar(), &move);
    QTest::mouseRelease(Bar(), Qt::LeftButton, {}, QPoint(54, y));
    // The pointer went from x = 4 to x = 54, so the column grows by 50: 108 + 50 = 158.
    EXPECT_EQ(splitter.GetColumnWidth(0), 158);
    EXPECT_TRUE(splitter.Toggle().ArrowRight());
}

TEST_F(tvSplitterToggleTest, DisabledBarNeitherTogglesNorDrags) {
    // EnableBar is left out on purpose: the toggle alone must not make the bar react, so both the
    // click and the drag leave 108.
    splitter.EnablePanelToggle(true);
    Click(MarkY());
    int y = MarkY() + 100;
    QTest::mousePress(Bar(), Qt::LeftButton, {}, QPoint(4, y));
    QMouseEvent move(QEvent::MouseMove, QPointF(54, y), Bar()->mapToGlobal(QPointF(54, y)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(Bar(), &move);
    QTest::mouseRelease(Bar(), Qt::LeftButton, {}, QPoint(54, y));
    EXPECT_EQ(splitter.GetColumnWidth(0), 108);
}

TEST_F(tvSplitterToggleTest, EnabledBarIsDrawnWithItsArrows) {
    splitter.EnableBar(true);
    QImage bar = Bar()->grab().toImage();
    // This pixel lies near the top of the bar, away from the arrows, and gives the plain bar
    // colour to compare with.
    EXPECT_EQ(bar.pixelColor(0, 2), QColor(204, 197, 151));
    int arrowPixels = 0;
    // Searches the 88 rows around the middle. A count above zero shows that something is drawn
    // there, not that its shape is right.
    for (int y = MarkY() - 44; y < MarkY() + 44; ++y)
        for (int x = 0; x < bar.width(); ++x)
            if (bar.pixelColor(x, y) != QColor(204, 197, 151)) ++arrowPixels;
    EXPECT_GT(arrowPixels, 0);
}

} // namespace
