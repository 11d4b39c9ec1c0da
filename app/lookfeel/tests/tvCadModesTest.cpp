/*
 * Checks the navigation modes with no camera or 3D view behind them: choosing a mode twice returns
 * to Select, and the command of the mode in force shows checked. The held inputs are tested as an
 * ordered list that also remembers the last release. The remaining tests follow a mode to its
 * mouse cursor, first as a bare choice, then as an image with white made transparent, and finally
 * as set on a real widget.
 */
#include "tvDefaultSys.h"
#include "tvEvents.h"
#include "tvModeCursor.h"

#include "uiCommandTable.h"
#include "uiInput.h"

#include <QWidget>

#include <gtest/gtest.h>

namespace {

// The neutral look-and-feel adds nothing to the base's modes.
class ModesOnly : public tvDefaultSys {
public:
    ModesOnly() : tvDefaultSys(tvCadViewBinding{}) {}
};

bool Checked(const tvICadSys& cadSys, int mode, int flag = 1) {
    uiCommandState state(mode);
    cadSys.UpdateModeCommandIf(state, mode, flag);
    // A state whose check mark was never set also reads as false, so this helper does not tell
    // unset from unchecked.
    return state.Checked().value_or(false);
}

TEST(tvCadSysBase, SecondChoiceOfAModeTurnsItOff) {
    ModesOnly m;
    EXPECT_EQ(m.GetMode(), tvModeSelect);
    EXPECT_EQ(m.GetCommandMode(), tvModeSelect);
    EXPECT_EQ(m.SetMode(tvModeRotate), tvModeRotate);
    EXPECT_EQ(m.GetCommandMode(), tvModeRotate);
    // Rotate chosen while in Rotate acts as a switch, and the command mode goes back to Select
    // together with the mode.
    EXPECT_EQ(m.SetMode(tvModeRotate), tvModeSelect);
    EXPECT_EQ(m.GetCommandMode(), tvModeSelect);
    // Select chosen in Select stays Select.
    EXPECT_EQ(m.SetMode(tvModeSelect), tvModeSelect);

    // Flag 0 sets the mode and keeps it when repeated; flag 1 toggles as SetMode does. Probe after
    // Rotate is a change of mode, so only its second call leads back to Select.
    EXPECT_EQ(m.SetModeIf(tvModeRotate, 0), tvModeRotate);
    EXPECT_EQ(m.SetModeIf(tvModeRotate, 0), tvModeRotate);
    EXPECT_EQ(m.SetModeIf(tvModeProbe, 1), tvModeProbe);
    EXPECT_EQ(m.SetModeIf(tvModeProbe, 1), tvModeSelect);
}

TEST(tvCadSysBase, CommandsShowTheCommandModeChecked) {
    ModesOnly m;
    m.SetMode(tvModeZoomWindow);
    uiCommandState zoom(4), pan(2);
    m.UpdateModeCommand(zoom, tvModeZoomWindow);
    m.UpdateModeCommand(pan, tvModePan);
    EXPECT_EQ(zoom.Checked(), true);
    EXPECT_EQ(pan.Checked(), false);
    EXPECT_TRUE(Checked(m, tvModeZoomWindow, 1));
    // The mode is in force here too; flag 0 alone makes the command show unchecked.
    EXPECT_FALSE(Checked(m, tvModeZoomWindow, 0));

    EXPECT_EQ(m.EnterProbeMode(), tvModeProbe);
    EXPECT_EQ(m.GetCommandMode(), tvModeProbe);
    EXPECT_TRUE(Checked(m, tvModeProbe));
    EXPECT_EQ(m.EnterSelectMode(), tvModeSelect);
    EXPECT_EQ(m.GetCommandMode(), tvModeSelect);
}

TEST(tvEvents, HeldInputsInOrderWithoutDuplicates) {
    tvEvents e;
    EXPECT_EQ(e.Front(), 0);
    EXPECT_EQ(e.Count(), 0);
    EXPECT_EQ(e.LastReleased(), -1);
    // Middle and left go down and left comes up, which leaves middle as the one held code and left
    // as the last release.
    e.Press(tvInputMiddleButton);
    e.Press(tvInputLeftButton);
    e.Release(tvInputLeftButton);
    EXPECT_EQ(e.LastReleased(), tvInputLeftButton);
    // A code already held changes nothing but the last released code.
    e.Press(tvInputMiddleButton);
    EXPECT_EQ(e.Codes(), std::vector<int>{tvInputMiddleButton});
    // Even a repeated press sets the last release back to -1, so an older release cannot pass for
    // the latest input.
    EXPECT_EQ(e.LastReleased(), -1);
    e.Press(tvInputCtrlKey);
    EXPECT_EQ(e.Front(), tvInputMiddleButton);
    // Removing the front moves the next oldest up: middle, Ctrl becomes Ctrl.
    e.Release(tvInputMiddleButton);
    EXPECT_EQ(e.Front(), tvInputCtrlKey);
    EXPECT_EQ(e.Count(), 1);
    // Releasing what is not held still records it.
    e.Release(tvInputShiftKey);
    EXPECT_EQ(e.Count(), 1);
    EXPECT_EQ(e.LastReleased(), tvInputShiftKey);
    e.Clear();
    EXPECT_EQ(e.Count(), 0);
    EXPECT_EQ(e.LastReleased(), -1);
}

TEST(tvModeCursor, ModesMapToCursors) {
    struct Case {
        int mode;
        tvCursorShape shape;
        int bitmap;
    };
    // The bitmap number is 0 wherever the shape is not a bitmap. The rows for -1 and 99 check that
    // a number outside the modes gives the arrow.
    const Case cases[] = {{0, tvCursorShape::Cross, 0},    {1, tvCursorShape::Bitmap, 188},
                          {2, tvCursorShape::SizeAll, 0},  {3, tvCursorShape::SizeVertical, 0},
                          {4, tvCursorShape::Bitmap, 219}, {5, tvCursorShape::Arrow, 0},
                          {6, tvCursorShape::Bitmap, 320}, {7, tvCursorShape::Bitmap, 321},
                          {-1, tvCursorShape::Arrow, 0},   {99, tvCursorShape::Arrow, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        tvModeCursorChoice got = tvModeCursorFor(c.mode);
        EXPECT_EQ(got.shape, c.shape);
        EXPECT_EQ(got.bitmapId, c.bitmap);
    }
}

TEST(tvModeCursor, WhiteBecomesTransparent) {
    // This format carries no alpha of its own, so any transparency in the result comes from
    // tvCursorImage.
    QImage bitmap(3, 1, QImage::Format_RGB32);
    bitmap.setPixel(0, 0, qRgb(255, 255, 255));
    bitmap.setPixel(1, 0, qRgb(0, 0, 0));
    // One step short of white in blue: it must stay opaque, which shows that the match is exact
    // and has no tolerance.
    bitmap.setPixel(2, 0, qRgb(255, 255, 254));
    QImage cursor = tvCursorImage(bitmap);
    EXPECT_EQ(qAlpha(cursor.pixel(0, 0)), 0);
    EXPECT_EQ(cursor.pixel(1, 0), qRgba(0, 0, 0, 255));
    EXPECT_EQ(cursor.pixel(2, 0), qRgba(255, 255, 254, 255));
}

TEST(tvModeCursor, BitmapCursorsHaveTheirHotSpotTopLeft) {
    QWidget window;
    tvModeCursorHolder holder;
    EXPECT_FALSE(holder.Current().has_value());
    // These are the four modes that the table in ModesMapToCursors gives a bitmap.
    for (int mode : {1, 4, 6, 7}) {
        SCOPED_TRACE(mode);
        ASSERT_TRUE(holder.Set(&window, mode));
        ASSERT_TRUE(holder.Current().has_value());
        EXPECT_EQ(window.cursor().shape(), Qt::BitmapCursor);
        EXPECT_EQ(window.cursor().hotSpot(), QPoint(0, 0));
        QImage image = window.cursor().pixmap().toImage();
        EXPECT_EQ(image.size(), QSize(32, 32));
        EXPECT_EQ(qAlpha(image.pixel(31, 0)), 0); // the white corner is see-through
    }
    ASSERT_TRUE(holder.Set(&window, tvModePan));
    EXPECT_EQ(window.cursor().shape(), Qt::SizeAllCursor);
    EXPECT_TRUE(holder.Current().has_value()); // the last bitmap cursor is kept
}

} // namespace
