/*
 * Runs scripted inputs through tvProESys and compares its mode, flags, marker, camera and redraw
 * count with the expected ones, then checks that tvDefaultSys meets similar input by doing
 * nothing. A press alone leaves the mode as it was; the first move of a middle drag picks it from
 * the flags and the direction of the step, and the choice lasts until the release. The tests
 * therefore send press, move and release in that order, and start each case on a new TestView.
 */
#include "tvDefaultSys.h"
#include "tvProESys.h"

#include "tvLookFeelTestView.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using K = uiInputKind;
constexpr unsigned M = uiMiddleButton, L = uiLeftButton, R = uiRightButton, C = uiCtrlKey, S = uiShiftKey;

struct Step {
    Input input;
    int mode;
    // Rotation and spin share tvModeRotate, so this flag is what tells them apart.
    bool spin;
    // Becomes true with the first move and not with the press.
    bool moved; // IsNavigating
};

struct Sequence {
    const char* name;
    int commandMode;
    std::vector<Step> steps;
};

TEST(tvProESys, InputSequencesGiveTheirModes) {
    // With Ctrl the first step decides. From (100, 100) to (103, 103) is 3 by 3, a tie, so it
    // zooms; to (104, 103) is 4 by 3, wider than high, so it spins, with or without Shift. Later
    // steps do not count: the zoom row then moves 17 pixels sideways and still zooms, and Shift
    // added to a running rotation does not make it a pan. A second mouse button held with the
    // middle one leaves the command mode in force.
    const Sequence sequences[] = {
        {"middle drag rotates",
         tvModeSelect,
         {{MouseAt(K::MButtonDown, M, 100, 100), tvModeSelect, false, false},
          {MouseAt(K::MouseMove, M, 110, 100), tvModeRotate, false, true},
          {MouseAt(K::MButtonUp, 0, 110, 100), tvModeSelect, false, false}}},
        {"Shift + middle pans",
         tvModeSelect,
         {{MouseAt(K::MButtonDown, M | S, 100, 100), tvModeSelect, false, false},
          {MouseAt(K::MouseMove, M | S, 110, 100), tvModePan, false, true},
          {MouseAt(K::MButtonUp, S, 110, 100), tvModeSelect, false, false}}},
        {"Ctrl + middle, first step (3, 3): zoom",
         tvModeSelect,
         {{MouseAt(K::MButtonDown, M | C, 100, 100), tvModeSelect, false, false},
          {MouseAt(K::MouseMove, M | C, 103, 103), tvModeZoomDynamic, false, true},
          // Later steps do not choose again.
          {MouseAt(K::MouseMove, M | C, 120, 103), tvModeZoomDynamic, false, true}}},
        {"Ctrl + middle, first step (4, 3): spin",
         tvModeSelect,
         {{MouseAt(K::MButtonDown, M | C, 100, 100), tvModeSelect, false, false},
          {MouseAt(K::MouseMove, M | C, 104, 103), tvModeRotate, true, true},
          {MouseAt(K::MButtonUp, C, 104, 103), tvModeSelect, false, false}}},
        {"Ctrl + Shift + middle, first step (4, 3): spin",
         tvModeSelect,
         {{MouseAt(K::MButtonDown, M | C | S, 100, 100), tvModeSelect, false, false},
          {MouseAt(K::MouseMove, M | C | S, 104, 103), tvModeRotate, true, true}}},
        {"Shift pressed after the drag started does not pan",
         tvModeSelect,
         {{MouseAt(K::MButtonDown, M, 100, 100), tvModeSelect, false, false},
          {MouseAt(K::MouseMove, M, 110, 100), tvModeRotate, false, true},
          {MouseAt(K::MouseMove, M | S, 120, 100), tvModeRotate, false, true}}},
        {"middle with left or right chooses nothing",
         tvModeSelect,
         {{MouseAt(K::MButtonDown, M | L, 100, 100), tvModeSelect, false, false},
          {MouseAt(K::MouseMove, M | L, 110, 100), tvModeSelect, false, false},
          {MouseAt(K::MouseMove, M | R, 120, 100), tvModeSelect, false, false}}},
        {"left drag in command mode pan",
         tvModePan,
         {{MouseAt(K::LButtonDown, L, 100, 100), tvModePan, false, false},
          {MouseAt(K::MouseMove, L, 110, 100), tvModePan, false, true},
          {MouseAt(K::MouseMove, L | S, 120, 100), tvModePan, false, true},
          {MouseAt(K::LButtonUp, 0, 120, 100), tvModePan, false, false}}},
        {"middle released returns to the command mode",
         tvModeZoomDynamic,
         {{MouseAt(K::MButtonDown, M, 100, 100), tvModeZoomDynamic, false, false},
          {MouseAt(K::MouseMove, M, 110, 100), tvModeRotate, false, true},
          {MouseAt(K::MButtonUp, 0, 110, 100), tvModeZoomDynamic, false, false}}},
    };
    for (const Sequence& s : sequences) {
        SCOPED_TRACE(s.name);
        TestView view;
        tvProESys proe(view.Binding(), "Pro/ENGINEER");
        // Rows in tvModeSelect rely on the start mode of a new object.
        if (s.commandMode != tvModeSelect) proe.SetMode(s.commandMode);
        for (size_t i = 0; i < s.steps.size(); ++i) {
            SCOPED_TRACE("input " + std::to_string(i));
            Send(proe, s.steps[i].input);
            EXPECT_EQ(proe.GetMode(), s.steps[i].mode);
            EXPECT_EQ(proe.IsSpinning(), s.steps[i].spin);
            EXPECT_EQ(proe.IsNavigating(), s.steps[i].moved);
            EXPECT_EQ(proe.GetCommandMode(), s.commandMode);
        }
    }
}

TEST(tvProESys, StepsMoveTheCameraAndShowTheirMarker) {
    struct Case {
        const char* name;
        unsigned flags;
        tvWindowPoint to;
        tvProEMarker marker;
    };
    // The two Ctrl rows differ in direction alone: 10 right and 1 down spins, 1 right and 10 down
    // zooms.
    const Case cases[] = {{"rotate", M, {110, 100}, tvProEMarker::Rotate},
                          {"spin", M | C, {110, 101}, tvProEMarker::Spin},
                          {"pan", M | S, {110, 100}, tvProEMarker::Pan},
                          {"zoom", M | C, {101, 110}, tvProEMarker::Zoom}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestView view;
        tvProESys proe(view.Binding(), "Creo Parametric");
        const Extents before = view.GetExtents();
        // A copy of the 16 values, since the drag changes the camera's own array in place.
        double modelView[16];
        std::memcpy(modelView, view.camera.m_modelView, sizeof modelView);
        Send(proe, MouseAt(K::MButtonDown, c.flags, 100, 100));
        EXPECT_EQ(proe.GetMarker(), tvProEMarker::None);
        Send(proe, MouseAt(K::MouseMove, c.flags, c.to.x, c.to.y));
        EXPECT_EQ(proe.GetMarker(), c.marker);
        EXPECT_EQ(view.services.Redraws(), 1);
        // Compares bytes, so the slightest change counts, even 0.0 becoming -0.0.
        const bool turned = std::memcmp(modelView, view.camera.m_modelView, sizeof modelView) != 0;
        const bool windowMoved = view.GetExtents() != before;
        const bool turns = c.marker == tvProEMarker::Rotate || c.marker == tvProEMarker::Spin;
        // A drag may touch one of the two: turning leaves the extents alone, while panning or
        // zooming leaves the matrix alone.
        EXPECT_EQ(turned, turns);
        EXPECT_EQ(windowMoved, !turns); // Pro/ENGINEER pans and zooms by the projection window
        EXPECT_FALSE(proe.CanShowContextMenu());
        // The flags are 0 in the Ctrl and Shift rows too; the button's release ends the drag,
        // clears the marker and allows the menu again.
        Send(proe, MouseAt(K::MButtonUp, 0, c.to.x, c.to.y));
        EXPECT_EQ(proe.GetMarker(), tvProEMarker::None);
        EXPECT_TRUE(proe.CanShowContextMenu());
    }
}

TEST(tvProESys, WheelZoomsOnlyOutsideAMiddleDrag) {
    TestView view;
    tvProESys proe(view.Binding(), "Pro/ENGINEER");
    Input wheel = MouseAt(K::MouseWheel, 0, 500, 250);
    // Set by hand because MouseAt leaves the wheel at 0.
    wheel.wheel = uiWheelDelta;
    Send(proe, wheel);
    EXPECT_EQ(view.GetExtents(), (Extents{-12, 12, -12, 12}));

    Send(proe, MouseAt(K::MButtonDown, M, 100, 100));
    Send(proe, MouseAt(K::MouseMove, M, 110, 100));
    const Extents during = view.GetExtents();
    const int redraws = view.services.Redraws();
    // Marks the middle button as still held at the time of the wheel event.
    wheel.flags = M;
    Send(proe, wheel);
    EXPECT_EQ(view.GetExtents(), during);
    EXPECT_EQ(view.services.Redraws(), redraws);
}

TEST(tvProESys, ZoomWindowAnimatesToTheBand) {
    TestView view;
    tvProESys proe(view.Binding(), "Pro/ENGINEER");
    proe.SetMode(tvModeZoomWindow);
    Send(proe, MouseAt(K::LButtonDown, L, 100, 100));
    Send(proe, MouseAt(K::MouseMove, L, 200, 150));
    EXPECT_TRUE(proe.GetDecorations().IsRubberBandShown());
    EXPECT_EQ(view.services.Redraws(), 1);
    Send(proe, MouseAt(K::LButtonUp, 0, 200, 150));
    EXPECT_FALSE(proe.GetDecorations().IsRubberBandShown());
    // The count runs from the start of the test: 1 for the band drawn by the move, then
    // kProEMaxZoomSteps more for the release.
    EXPECT_EQ(view.services.Redraws(), 1 + kProEMaxZoomSteps);
    EXPECT_FALSE(proe.IsNavigating());
}

TEST(tvDefaultSys, IgnoresEveryInput) {
    TestView view;
    tvDefaultSys neutral(view.Binding());
    const Extents before = view.GetExtents();
    double modelView[16];
    std::memcpy(modelView, view.camera.m_modelView, sizeof modelView);
    Input wheel = MouseAt(K::MouseWheel, 0, 300, 200);
    wheel.wheel = -uiWheelDelta;
    // Whole gestures in order, so each move has its press before it: a middle drag that Ctrl
    // joins, an Alt + right drag, a left drag and a turn of the wheel.
    const Input inputs[] = {
        MouseAt(K::MButtonDown, M, 100, 100),      MouseAt(K::MouseMove, M, 150, 120),
        KeyEvent(K::KeyDown, uiKeyControl, M | C), MouseAt(K::MouseMove, M | C, 180, 150),
        MouseAt(K::MButtonUp, C, 180, 150),        MouseAt(K::RButtonDown, R, 100, 100, true),
        MouseAt(K::MouseMove, R, 150, 150, true),  MouseAt(K::RButtonUp, 0, 150, 150, true),
        MouseAt(K::LButtonDown, L, 10, 10),        MouseAt(K::MouseMove, L, 90, 90),
        MouseAt(K::LButtonUp, 0, 90, 90),          wheel};
    for (const Input& in : inputs) {
        Send(neutral, in);
        EXPECT_FALSE(neutral.IsNavigating());
        EXPECT_TRUE(neutral.CanShowContextMenu());
    }
    // Called directly because Dispatch drops the return value; 1 is expected even for a record
    // with default fields.
    EXPECT_EQ(neutral.OnMouseWheel(uiInputRecord{}), 1);
    // Not an input, but it too has to leave the camera alone and cause no redraw.
    neutral.AnimatedFitAll();
    EXPECT_EQ(view.GetExtents(), before);
    EXPECT_EQ(std::memcmp(modelView, view.camera.m_modelView, sizeof modelView), 0);
    EXPECT_EQ(view.services.Redraws(), 0);
    EXPECT_EQ(neutral.GetMode(), tvModeSelect);
}

} // namespace
