/*
 * Feeds scripted mouse and key inputs to tvCatiaSys and checks the mode, the navigating flag, the
 * camera and the recorded service calls that result. Each test makes a TestView, hands its
 * Binding() to the object and passes inputs through Send, so the object works on the same camera
 * and services that the test reads back. Inputs have to come in a user's order, because the
 * expected mode depends on what was pressed and released before and not on the current flags
 * alone.
 */
#include "tvCatiaSys.h"

#include "tvLookFeelTestView.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using K = uiInputKind;
// Bits to be joined with |, so M | C stands for the middle button held with Ctrl down.
constexpr unsigned M = uiMiddleButton, L = uiLeftButton, R = uiRightButton, C = uiCtrlKey, S = uiShiftKey;

// One input with the state expected straight after it. Since each step is checked, a wrong mode
// halfway through a drag fails the row even when the release ends in the right one.
struct Step {
    Input input;
    int mode;        // current mode after the input
    bool navigating; // IsNavigating after it
};

struct Sequence {
    const char* name;
    int commandMode;
    std::vector<Step> steps;
};

// The mouse mapping, one row per input in the order a user makes them (flags as the adapter fills them
// after the event: buttons held and Shift / Ctrl down).
TEST(tvCatiaSys, InputSequencesGiveTheirModes) {
    // A middle press, or right with Alt, gives tvModeCatiaCentre, and the first move turns that
    // into a pan. A second button or Ctrl added to it gives rotation, and letting that one go
    // gives zoom, not pan again. So the same flags M mean pan at (110, 100) in the first row but
    // zoom at (120, 110), after Ctrl came and went. Shift differs: it pans, and the pan stays
    // after its release. Order counts too, as Ctrl pressed before the middle button zooms at once.
    const Sequence sequences[] = {
        {"middle drag pans, Ctrl rotates, Ctrl released zooms",
         tvModeSelect,
         {{MouseAt(K::MButtonDown, M, 100, 100), tvModeCatiaCentre, true},
          {MouseAt(K::MouseMove, M, 110, 100), tvModePan, true},
          {KeyEvent(K::KeyDown, uiKeyControl, M | C), tvModeRotate, true},
          {MouseAt(K::MouseMove, M | C, 120, 100), tvModeRotate, true},
          {KeyEvent(K::KeyUp, uiKeyControl, M), tvModeZoomDynamic, true},
          {MouseAt(K::MouseMove, M, 120, 110), tvModeZoomDynamic, true},
          {MouseAt(K::MButtonUp, 0, 120, 110), tvModeSelect, false}}},
        {"middle held, then Shift pans",
         tvModeRotate,
         {{MouseAt(K::MButtonDown, M, 100, 100), tvModeCatiaCentre, true},
          {KeyEvent(K::KeyDown, uiKeyShift, M | S), tvModePan, true},
          {KeyEvent(K::KeyUp, uiKeyShift, M), tvModePan, true},
          {MouseAt(K::MButtonUp, 0, 100, 100), tvModeRotate, false}}},
        {"middle + left rotates, left released zooms",
         tvModeSelect,
         {{MouseAt(K::MButtonDown, M, 100, 100), tvModeCatiaCentre, true},
          {MouseAt(K::MouseMove, M, 105, 100), tvModePan, true},
          {MouseAt(K::LButtonDown, M | L, 105, 100), tvModeRotate, true},
          {MouseAt(K::MouseMove, M | L, 115, 100), tvModeRotate, true},
          {MouseAt(K::LButtonUp, M, 115, 100), tvModeZoomDynamic, true},
          // Released inputs keep the drag from going back to panning.
          {MouseAt(K::MouseMove, M, 115, 90), tvModeZoomDynamic, true},
          {MouseAt(K::MButtonUp, 0, 115, 90), tvModeSelect, false}}},
        {"middle + right rotates, right released zooms",
         tvModeSelect,
         {{MouseAt(K::MButtonDown, M, 100, 100), tvModeCatiaCentre, true},
          {MouseAt(K::RButtonDown, M | R, 100, 100), tvModeRotate, true},
          {MouseAt(K::RButtonUp, M, 100, 100), tvModeZoomDynamic, true},
          {MouseAt(K::MButtonUp, 0, 100, 100), tvModeSelect, false}}},
        {"Ctrl held, then middle zooms",
         tvModeSelect,
         {{KeyEvent(K::KeyDown, uiKeyControl, C), tvModeSelect, false},
          {MouseAt(K::MButtonDown, M | C, 100, 100), tvModeZoomDynamic, true},
          {MouseAt(K::MouseMove, M | C, 100, 120), tvModeZoomDynamic, true},
          {MouseAt(K::MButtonUp, C, 100, 120), tvModeSelect, false},
          {KeyEvent(K::KeyUp, uiKeyControl, 0), tvModeSelect, false}}},
        {"Alt + right: centre, pan, left rotates, left released zooms",
         tvModeSelect,
         {{MouseAt(K::RButtonDown, R, 100, 100, true), tvModeCatiaCentre, true},
          {MouseAt(K::MouseMove, R, 110, 100, true), tvModePan, true},
          {MouseAt(K::LButtonDown, R | L, 110, 100), tvModeRotate, true},
          {MouseAt(K::LButtonUp, R, 110, 100), tvModeZoomDynamic, true},
          {MouseAt(K::RButtonUp, 0, 110, 100), tvModeSelect, false}}},
        {"right without Alt navigates nothing",
         tvModeSelect,
         {{MouseAt(K::RButtonDown, R, 100, 100), tvModeSelect, false},
          {MouseAt(K::MouseMove, R, 110, 100), tvModeSelect, false},
          {MouseAt(K::RButtonUp, 0, 110, 100), tvModeSelect, false}}},
        {"left alone drags the command mode",
         tvModeRotate,
         {{MouseAt(K::LButtonDown, L, 100, 100), tvModeRotate, true},
          {MouseAt(K::MouseMove, L, 120, 100), tvModeRotate, true},
          {MouseAt(K::LButtonUp, 0, 120, 100), tvModeRotate, false}}},
        {"an auto-repeat of Ctrl changes nothing",
         tvModeSelect,
         {{MouseAt(K::MButtonDown, M, 100, 100), tvModeCatiaCentre, true},
          {MouseAt(K::MouseMove, M, 110, 100), tvModePan, true},
          {KeyEvent(K::KeyDown, uiKeyControl, M | C), tvModeRotate, true},
          {KeyEvent(K::KeyUp, uiKeyControl, M), tvModeZoomDynamic, true},
          {KeyEvent(K::KeyDown, uiKeyControl, M | C, true), tvModeZoomDynamic, true}}},
    };
    for (const Sequence& s : sequences) {
        SCOPED_TRACE(s.name);
        TestView view;
        // The binding points into view, so view is declared first and is destroyed after catia.
        tvCatiaSys catia(view.Binding());
        // Left out for tvModeSelect, so those rows also check that a new object starts in that
        // mode.
        if (s.commandMode != tvModeSelect) catia.SetMode(s.commandMode);
        for (size_t i = 0; i < s.steps.size(); ++i) {
            SCOPED_TRACE("input " + std::to_string(i));
            Send(catia, s.steps[i].input);
            EXPECT_EQ(catia.GetMode(), s.steps[i].mode);
            EXPECT_EQ(catia.IsNavigating(), s.steps[i].navigating);
            EXPECT_EQ(catia.GetCommandMode(), s.commandMode); // inputs never change the command mode
        }
    }
}

// Ctrl arrives three times, once as a press and twice as an auto-repeat, yet the list must hold
// two codes and not four. The vector comparison also fixes the order: middle first, since it was
// pressed first.
TEST(tvCatiaSys, HeldInputsHaveNoDuplicates) {
    TestView view;
    tvCatiaSys catia(view.Binding());
    Send(catia, MouseAt(K::MButtonDown, M, 100, 100));
    Send(catia, KeyEvent(K::KeyDown, uiKeyControl, M | C));
    Send(catia, KeyEvent(K::KeyDown, uiKeyControl, M | C, true));
    Send(catia, KeyEvent(K::KeyDown, uiKeyControl, M | C, true));
    EXPECT_EQ(catia.GetEvents().Codes(), (std::vector<int>{tvInputMiddleButton, tvInputCtrlKey}));
    EXPECT_EQ(catia.GetMode(), tvModeRotate);
}

// The two moves use one axis each, so their effects can be told apart: 10 pixels right change
// element 12, then 10 pixels down change element 13.
TEST(tvCatiaSys, DragStepsMoveTheCameraAndTheAnchor) {
    TestView view;
    tvCatiaSys catia(view.Binding());
    Send(catia, MouseAt(K::MButtonDown, M, 100, 100));
    Send(catia, MouseAt(K::MouseMove, M, 110, 100)); // pan: 10 pixels of 0.025 each
    EXPECT_NEAR(view.camera.m_modelView[12], 0.25, 1e-12);
    EXPECT_EQ(catia.GetAnchor(), (tvWindowPoint{110, 100}));
    Send(catia, MouseAt(K::MouseMove, M, 110, 110));
    // Ten pixels down give -0.4, which is 0.04 per pixel with the sign opposite to the window's y.
    EXPECT_NEAR(view.camera.m_modelView[13], -0.4, 1e-12);
    EXPECT_EQ(view.services.Redraws(), 2);
    // Released without motion elsewhere: no rotation centre is set after a drag.
    view.services.hasTool = true;
    // hasTool has to be on here: without it the recording service returns before it stores a
    // centre, and the empty list would prove nothing.
    Send(catia, MouseAt(K::MButtonUp, 0, 110, 110));
    EXPECT_TRUE(view.services.toolCentres.empty());
}

// A press and release at one point with no move between them counts as a click, and that point
// goes to the tool.
TEST(tvCatiaSys, MiddleClickSetsTheRotationCentreThroughTheTool) {
    TestView view;
    view.services.hasTool = true;
    tvCatiaSys catia(view.Binding());
    Send(catia, MouseAt(K::MButtonDown, M, 120, 80));
    Send(catia, MouseAt(K::MButtonUp, 0, 120, 80));
    // ASSERT ends the test here if nothing was recorded, before an element is read from an empty
    // vector.
    ASSERT_EQ(view.services.toolCentres.size(), 1u);
    EXPECT_EQ(view.services.toolCentres[0], (std::array<int, 2>{120, 80}));
    EXPECT_EQ(catia.GetMode(), tvModeSelect);
    // Alt + right click does the same.
    Send(catia, MouseAt(K::RButtonDown, R, 30, 40, true));
    Send(catia, MouseAt(K::RButtonUp, 0, 30, 40, true));
    ASSERT_EQ(view.services.toolCentres.size(), 2u);
    EXPECT_EQ(view.services.toolCentres[1], (std::array<int, 2>{30, 40}));
}

// Three rounds on one object: a plain right press, an Alt + right drag, and a right press with a
// left click inside it. The answer is read while the right button is still held.
TEST(tvCatiaSys, ContextMenuOnlyAfterAPlainRightClick) {
    TestView view;
    tvCatiaSys catia(view.Binding());
    // The view asks before it hands the release on.
    Send(catia, MouseAt(K::RButtonDown, R, 100, 100));
    EXPECT_TRUE(catia.CanShowContextMenu());
    Send(catia, MouseAt(K::RButtonUp, 0, 100, 100));
    catia.ResetContextMenuFlag();

    Send(catia, MouseAt(K::RButtonDown, R, 100, 100, true));
    Send(catia, MouseAt(K::MouseMove, R, 130, 100, true));
    EXPECT_FALSE(catia.CanShowContextMenu());
    // The release comes without Alt, as if the key was let go first; right navigation must end all
    // the same.
    Send(catia, MouseAt(K::RButtonUp, 0, 130, 100));
    catia.ResetContextMenuFlag();
    EXPECT_FALSE(catia.IsRightNavigation());

    // A release since the last press (left let go during a right drag) also keeps the menu shut.
    Send(catia, MouseAt(K::RButtonDown, R, 100, 100));
    Send(catia, MouseAt(K::LButtonDown, R | L, 100, 100));
    Send(catia, MouseAt(K::LButtonUp, R, 100, 100));
    EXPECT_FALSE(catia.CanShowContextMenu());
}

// The limit holds for width and height separately: a band 5 pixels wide and 100 high does nothing,
// while 6 by 6 zooms.
TEST(tvCatiaSys, ZoomWindowNeedsMoreThanFivePixelsEachWay) {
    struct Case {
        const char* name;
        tvWindowPoint end;
        bool zooms;
    };
    const Case cases[] = {
        {"5 x 100", {105, 200}, false}, {"100 x 5", {200, 105}, false}, {"6 x 6", {106, 106}, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestView view;
        tvCatiaSys catia(view.Binding());
        catia.SetMode(tvModeZoomWindow);
        const Extents before = view.GetExtents();
        Send(catia, MouseAt(K::LButtonDown, L, 100, 100));
        Send(catia, MouseAt(K::MouseMove, L, c.end.x, c.end.y));
        EXPECT_TRUE(catia.GetDecorations().IsRubberBandShown());
        EXPECT_EQ(catia.GetDecorations().GetRubberBandAnchor(), (tvWindowPoint{100, 100}));
        EXPECT_EQ(catia.GetDecorations().GetRubberBandCorner(), c.end);
        Send(catia, MouseAt(K::LButtonUp, 0, c.end.x, c.end.y));
        EXPECT_FALSE(catia.GetDecorations().IsRubberBandShown());
        EXPECT_EQ(view.GetExtents() != before, c.zooms);
        // ToolZoomWindow records its call even though hasTool is false, so a large enough band
        // shows both one recorded call and changed extents. The service holds the camera as const,
        // so that change comes from the look-and-feel itself.
        EXPECT_EQ(view.services.toolZooms.size(), c.zooms ? 1u : 0u);
        // The band's frame, then the zoom's or the one that takes the band away.
        EXPECT_EQ(view.services.Redraws(), 2);
        // The command stays on after the band is finished, whether or not it zoomed.
        EXPECT_EQ(catia.GetMode(), tvModeZoomWindow);
    }
}

} // namespace
