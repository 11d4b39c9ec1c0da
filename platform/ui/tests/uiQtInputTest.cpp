/*
 * Builds Qt mouse, wheel and key events by hand and checks the plain input record each is turned
 * into. No widget or event loop takes part: an event goes straight into its conversion function
 * and the returned record is compared field by field. Buttons, Shift and Ctrl share one flags
 * word, while Alt has a field of its own for mouse input.
 */
#include "uiQtInput.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>

#include <gtest/gtest.h>

TEST(uiQtInput, MouseEventsGiveKindFlagsAndClientPoint) {
    struct Case {
        const char* name;
        QEvent::Type type;
        Qt::MouseButton button;
        Qt::MouseButtons held; // after the event, as Qt reports it
        Qt::KeyboardModifiers mods;
        uiInputKind kind;
        unsigned flags;
        bool alt;
    };
    // Flags describe the state after the event: a press includes its own button and a release
    // leaves it out. Pressing right while left and Shift are held gives all three bits; releasing
    // left with nothing else held gives 0. In the last row five inputs are held, matching the five
    // set bits of 31.
    const Case cases[] = {
        {"left down", QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier,
         uiInputKind::LButtonDown, uiLeftButton, false},
        {"left up", QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, Qt::NoModifier,
         uiInputKind::LButtonUp, 0u, false},
        {"right down, left held, shift", QEvent::MouseButtonPress, Qt::RightButton,
         Qt::LeftButton | Qt::RightButton, Qt::ShiftModifier, uiInputKind::RButtonDown,
         uiLeftButton | uiRightButton | uiShiftKey, false},
        {"middle down with ctrl", QEvent::MouseButtonPress, Qt::MiddleButton, Qt::MiddleButton,
         Qt::ControlModifier, uiInputKind::MButtonDown, uiMiddleButton | uiCtrlKey, false},
        {"middle up", QEvent::MouseButtonRelease, Qt::MiddleButton, Qt::NoButton, Qt::NoModifier,
         uiInputKind::MButtonUp, 0u, false},
        {"right up with alt", QEvent::MouseButtonRelease, Qt::RightButton, Qt::NoButton, Qt::AltModifier,
         uiInputKind::RButtonUp, 0u, true},
        {"left double click", QEvent::MouseButtonDblClick, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier,
         uiInputKind::LButtonDblClk, uiLeftButton, false},
        {"move, all held", QEvent::MouseMove, Qt::NoButton,
         Qt::LeftButton | Qt::MiddleButton | Qt::RightButton, Qt::ShiftModifier | Qt::ControlModifier,
         uiInputKind::MouseMove, 31u, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The first point is relative to the widget and the second to the screen. They differ by
        // 100 on both axes, so a record built from the wrong one fails.
        QMouseEvent e(c.type, QPointF(12, 34), QPointF(112, 134), c.button, c.held, c.mods);
        uiInputRecord r = uiInputFromMouseEvent(e);
        EXPECT_EQ(r.kind, c.kind);
        EXPECT_EQ(r.flags, c.flags);
        EXPECT_EQ(r.alt, c.alt);
        EXPECT_EQ(r.x, 12);
        EXPECT_EQ(r.y, 34);
        EXPECT_TRUE(r.IsMouse());
    }
}

TEST(uiQtInput, WheelDeltaIs120PerNotch) {
    for (int notches : {1, -1, 3}) {
        SCOPED_TRACE(notches);
        // Qt reports the turn in the angle delta, 120 for one notch of a common wheel, so three
        // notches arrive as 360. The pixel delta stays empty, as it does for wheels that supply
        // none, and the sign has to survive the conversion.
        QWheelEvent e(QPointF(5, 6), QPointF(50, 60), QPoint(), QPoint(0, 120 * notches), Qt::NoButton,
                      Qt::ControlModifier, Qt::NoScrollPhase, false);
        uiInputRecord r = uiInputFromWheelEvent(e);
        EXPECT_EQ(r.kind, uiInputKind::MouseWheel);
        EXPECT_EQ(r.wheelDelta, notches * uiWheelDelta);
        // Wheel events carry the modifier keys in the same flags word as mouse events.
        EXPECT_EQ(r.flags, uiCtrlKey);
        EXPECT_EQ(r.x, 5);
        EXPECT_EQ(r.y, 6);
    }
}

TEST(uiQtInput, KeyEventsGiveCodesRepeatAndFlags) {
    struct Case {
        QEvent::Type type;
        int qtKey;
        Qt::KeyboardModifiers mods;
        bool autoRepeat;
        int key;
        unsigned flags;
        unsigned keyFlags;
    };
    // Letters and digits use their upper-case ASCII codes, and F1 to F12 run without a gap: 0x70 +
    // 11 = 0x7B. Both Enter keys give 13. A key with no code of its own, such as e acute, gives
    // uiKeyNone instead of a wrong code. Alt is reported as a key but sets no flag.
    const Case cases[] = {
        // A modifier key's own bit follows its press or release, whatever state the event carries.
        {QEvent::KeyPress, Qt::Key_Control, Qt::NoModifier, false, uiKeyControl, uiCtrlKey, 0u},
        {QEvent::KeyPress, Qt::Key_Control, Qt::ControlModifier, true, uiKeyControl, uiCtrlKey,
         uiKeyRepeatFlag},
        {QEvent::KeyRelease, Qt::Key_Shift, Qt::ShiftModifier, false, uiKeyShift, 0u, 0u},
        {QEvent::KeyRelease, Qt::Key_Control, Qt::ShiftModifier | Qt::ControlModifier, false, uiKeyControl,
         uiShiftKey, 0u},
        {QEvent::KeyPress, Qt::Key_H, Qt::ControlModifier, false, 'H', uiCtrlKey, 0u},
        {QEvent::KeyPress, Qt::Key_7, Qt::NoModifier, false, '7', 0u, 0u},
        {QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier, false, 0x70, 0u, 0u},
        {QEvent::KeyPress, Qt::Key_F12, Qt::NoModifier, false, 0x7B, 0u, 0u},
        {QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, false, 13, 0u, 0u},
        {QEvent::KeyPress, Qt::Key_Enter, Qt::KeypadModifier, false, 13, 0u, 0u},
        {QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier, false, 27, 0u, 0u},
        {QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, false, 32, 0u, 0u},
        {QEvent::KeyPress, Qt::Key_Alt, Qt::AltModifier, false, uiKeyAlt, 0u, 0u},
        {QEvent::KeyPress, Qt::Key_Eacute, Qt::NoModifier, false, uiKeyNone, 0u, 0u},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.qtKey);
        // The text is left empty, so the code has to come from the Qt key value. The last argument
        // is Qt's own repeat count.
        QKeyEvent e(c.type, c.qtKey, c.mods, QString(), c.autoRepeat, 1);
        uiInputRecord r = uiInputFromKeyEvent(e);
        EXPECT_EQ(r.kind, c.type == QEvent::KeyPress ? uiInputKind::KeyDown : uiInputKind::KeyUp);
        EXPECT_EQ(r.key, c.key);
        EXPECT_EQ(r.flags, c.flags);
        // A repeat shows up twice in the record, as this field and as a bit in keyFlags.
        EXPECT_EQ(r.autoRepeat, c.autoRepeat);
        EXPECT_EQ(r.keyFlags, c.keyFlags);
        // Held keys arrive as separate events, so the count stays 1 even for the auto-repeat row.
        EXPECT_EQ(r.repeatCount, 1);
        EXPECT_TRUE(r.IsKey());
    }
}
