#pragma once
// Stands in for the window messages of mouse and keyboard input: one plain record per event, with the
// button and modifier bits, key codes and key flags that the navigation code tests.

enum uiInputFlag : unsigned {
    uiLeftButton = 1u,
    uiRightButton = 2u,
    uiShiftKey = 4u,
    uiCtrlKey = 8u,
    uiMiddleButton = 16u,
};

// Key flags bit of a key press that repeats a key already down.
constexpr unsigned uiKeyRepeatFlag = 0x4000u;
// Wheel delta of one notch.
constexpr int uiWheelDelta = 120;

// Key codes (the values of the system's virtual keys; letters and digits are their capital ASCII codes).
enum uiKeyCode : int {
    uiKeyNone = 0,
    uiKeyBack = 0x08,
    uiKeyTab = 0x09,
    uiKeyReturn = 0x0D,
    uiKeyShift = 0x10,
    uiKeyControl = 0x11,
    uiKeyAlt = 0x12,
    uiKeyPause = 0x13,
    uiKeyEscape = 0x1B,
    uiKeySpace = 0x20,
    uiKeyPageUp = 0x21,
    uiKeyPageDown = 0x22,
    uiKeyEnd = 0x23,
    uiKeyHome = 0x24,
    uiKeyLeft = 0x25,
    uiKeyUp = 0x26,
    uiKeyRight = 0x27,
    uiKeyDown = 0x28,
    uiKeyInsert = 0x2D,
    uiKeyDelete = 0x2E,
    uiKeyAdd = 0x6B,
    uiKeySubtract = 0x6D,
    uiKeyF1 = 0x70, // F2..F24 follow
};

enum class uiInputKind {
    None,
    LButtonDown,
    LButtonUp,
    LButtonDblClk,
    MButtonDown,
    MButtonUp,
    MButtonDblClk,
    RButtonDown,
    RButtonUp,
    RButtonDblClk,
    MouseMove,
    MouseWheel,
    KeyDown,
    KeyUp,
};

struct uiInputRecord {
    uiInputKind kind = uiInputKind::None;
    unsigned flags = 0;  // uiInputFlag bits: buttons held and Shift / Ctrl down, after the event
    bool alt = false;    // Alt down (the navigation reads it from the key state)
    int x = 0, y = 0;    // client coordinates, origin top left
    int wheelDelta = 0;  // multiples of uiWheelDelta, positive away from the user
    int key = uiKeyNone; // uiKeyCode of a key event
    int repeatCount = 0; // key events: presses folded into this one (at least 1)
    bool autoRepeat = false;
    unsigned keyFlags = 0; // uiKeyRepeatFlag on an auto-repeat

    bool IsMouse() const {
        return kind != uiInputKind::None && kind != uiInputKind::KeyDown && kind != uiInputKind::KeyUp;
    }
    bool IsKey() const { return kind == uiInputKind::KeyDown || kind == uiInputKind::KeyUp; }
};
