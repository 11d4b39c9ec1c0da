/*
 * Translates Qt's mouse, wheel and key events into uiInputRecord values, so that code using the
 * records needs no Qt types. Each converter starts from an empty record and fills only the fields
 * its event has. Flags builds the button and modifier bits for all three, while MouseKind and
 * uiKeyCodeFromQt choose the event kind and the key code. Nothing is kept between events.
 */
#include "uiQtInput.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>

namespace {
unsigned Flags(Qt::MouseButtons buttons, Qt::KeyboardModifiers mods) {
    unsigned f = 0;
    if (buttons & Qt::LeftButton) f |= uiLeftButton;
    if (buttons & Qt::RightButton) f |= uiRightButton;
    if (buttons & Qt::MiddleButton) f |= uiMiddleButton;
    if (mods & Qt::ShiftModifier) f |= uiShiftKey;
    if (mods & Qt::ControlModifier) f |= uiCtrlKey;
    return f;
}

uiInputKind MouseKind(QEvent::Type type, Qt::MouseButton button) {
    const bool down = type == QEvent::MouseButtonPress;
    const bool dbl = type == QEvent::MouseButtonDblClick;
    const bool up = type == QEvent::MouseButtonRelease;
    // Decided before the switch, because Qt reports no button for a move and the switch would turn
    // it into None.
    if (type == QEvent::MouseMove) return uiInputKind::MouseMove;
    switch (button) {
    case Qt::LeftButton:
        // Qt sends a double click in place of the second press, so a double click gives
        // LButtonDown, LButtonUp, LButtonDblClk, LButtonUp.
        return down  ? uiInputKind::LButtonDown
               : dbl ? uiInputKind::LButtonDblClk
               : up  ? uiInputKind::LButtonUp
                     : uiInputKind::None;
    case Qt::MiddleButton:
        return down  ? uiInputKind::MButtonDown
               : dbl ? uiInputKind::MButtonDblClk
               : up  ? uiInputKind::MButtonUp
                     : uiInputKind::None;
    case Qt::RightButton:
        return down  ? uiInputKind::RButtonDown
               : dbl ? uiInputKind::RButtonDblClk
               : up  ? uiInputKind::RButtonUp
                     : uiInputKind::None;
    // Other buttons, such as back and forward, have no kind of their own.
    default:
        return uiInputKind::None;
    }
}
} // namespace

uiInputRecord uiInputFromMouseEvent(const QMouseEvent& event) {
    uiInputRecord r;
    // button() is the one that caused the event, buttons() below the ones held after it. Releasing
    // left while right is held gives LButtonUp with only uiRightButton set.
    r.kind = MouseKind(event.type(), event.button());
    r.flags = Flags(event.buttons(), event.modifiers());
    // Alt has no uiInputFlag bit, so it travels in its own field.
    r.alt = event.modifiers() & Qt::AltModifier;
    // Qt gives a fractional position relative to the widget; toPoint rounds it to whole
    // coordinates.
    QPoint p = event.position().toPoint();
    r.x = p.x();
    r.y = p.y();
    return r;
}

uiInputRecord uiInputFromWheelEvent(const QWheelEvent& event) {
    uiInputRecord r;
    r.kind = uiInputKind::MouseWheel;
    r.flags = Flags(event.buttons(), event.modifiers());
    r.alt = event.modifiers() & Qt::AltModifier;
    QPoint p = event.position().toPoint();
    r.x = p.x();
    r.y = p.y();
    // Qt counts eighths of a degree, 120 per notch of a usual wheel: the system's unit.
    QPoint a = event.angleDelta();
    // Falls back to the horizontal delta, because Qt can report a wheel turned with Alt held as
    // horizontal scrolling.
    r.wheelDelta = a.y() != 0 ? a.y() : a.x();
    return r;
}

uiInputRecord uiInputFromKeyEvent(const QKeyEvent& event) {
    uiInputRecord r;
    r.kind = event.type() == QEvent::KeyRelease ? uiInputKind::KeyUp : uiInputKind::KeyDown;
    // No mouse buttons are passed, so a key record's flags hold only Shift and Ctrl.
    r.flags = Flags(Qt::NoButton, event.modifiers());
    r.alt = event.modifiers() & Qt::AltModifier;
    r.key = uiKeyCodeFromQt(event.key());
    // Qt derives a modifier key's own bit from the state before the event, which repeats get wrong; the
    // key's own press or release decides it.
    const bool down = r.kind == uiInputKind::KeyDown;
    if (r.key == uiKeyShift)
        r.flags = down ? r.flags | uiShiftKey : r.flags & ~uiShiftKey;
    else if (r.key == uiKeyControl)
        r.flags = down ? r.flags | uiCtrlKey : r.flags & ~uiCtrlKey;
    else if (r.key == uiKeyAlt)
        r.alt = down;
    // Keeps the count at 1 or more, as the record promises.
    r.repeatCount = event.count() > 0 ? event.count() : 1;
    r.autoRepeat = event.isAutoRepeat();
    r.keyFlags = r.autoRepeat ? uiKeyRepeatFlag : 0u;
    return r;
}

int uiKeyCodeFromQt(int qtKey) {
    if ((qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) || (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9))
        return qtKey; // Qt uses the capital ASCII codes as well
    // Both ranges are consecutive, so the offset carries over: F5 gives 0x70 + 4 = 0x74.
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24) return uiKeyF1 + (qtKey - Qt::Key_F1);
    switch (qtKey) {
    case Qt::Key_Backspace:
        return uiKeyBack;
    case Qt::Key_Tab:
    // Qt reports Shift+Tab as Backtab; here it stays Tab, with uiShiftKey in the record's flags
    // telling the two apart.
    case Qt::Key_Backtab:
        return uiKeyTab;
    case Qt::Key_Return:
    // Key_Enter is the one on the numeric keypad.
    case Qt::Key_Enter:
        return uiKeyReturn;
    case Qt::Key_Shift:
        return uiKeyShift;
    case Qt::Key_Control:
        return uiKeyControl;
    case Qt::Key_Alt:
        return uiKeyAlt;
    case Qt::Key_Pause:
        return uiKeyPause;
    case Qt::Key_Escape:
        return uiKeyEscape;
    case Qt::Key_Space:
        return uiKeySpace;
    case Qt::Key_PageUp:
        return uiKeyPageUp;
    case Qt::Key_PageDown:
        return uiKeyPageDown;
    case Qt::Key_End:
        return uiKeyEnd;
    case Qt::Key_Home:
        return uiKeyHome;
    case Qt::Key_Left:
        return uiKeyLeft;
    case Qt::Key_Up:
        return uiKeyUp;
    case Qt::Key_Right:
        return uiKeyRight;
    case Qt::Key_Down:
        return uiKeyDown;
    case Qt::Key_Insert:
        return uiKeyInsert;
    case Qt::Key_Delete:
        return uiKeyDelete;
    // Qt uses the same code for plus on the main keys and on the keypad, so both give uiKeyAdd;
    // minus works likewise.
    case Qt::Key_Plus:
        return uiKeyAdd;
    case Qt::Key_Minus:
        return uiKeySubtract;
    default:
        return uiKeyNone;
    }
}
