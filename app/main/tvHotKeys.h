#pragma once
// The main window's Ctrl hot keys as a plain decision: what one key press does in the window's present
// state. A busy flag guards against a second key while the first one's command runs a modal loop.

#include <string>
#include <vector>

enum class tvHotKey {
    ChangeAlgo,
    ThicknessChecker,
    Section2D,
    Section3D,
    PrintPreview,
    Print,
    AddToReport,
    Reset,
    StandardOrientation
};

enum class tvHotKeyAction {
    ClearPressedInputs, // the view's look-and-feel forgets its pressed buttons and keys
    ChangeMethod,       // command 32806 to the current tool's document
    ThicknessChecker,
    Section2D,
    Section3D,
    AddToReport,
    PrintPreview,
    Print,
    ResetView,
};

struct tvHotKeyContext {
    bool hasView = false;
    bool noHotKeys = false; // the gap option "nohotkeys"
    bool printPreview = false;
    std::string currentTool; // empty when no tool is current
    bool hasResults = false; // the current tool's document of the active model
    bool locateMode = false;
    bool acceptsOrientation = false; // the look-and-feel takes Ctrl+D
};

struct tvHotKeyState {
    bool busy = false;
    bool hasLast = false;
    tvHotKey last = tvHotKey::ChangeAlgo;
};

// The key's Ctrl letter: H T M N I P A R D.
char tvHotKeyLetter(tvHotKey key);

// The actions in order. The caller carries them out and then calls tvEndHotKey.
std::vector<tvHotKeyAction> tvDispatchHotKey(tvHotKeyState& state, tvHotKey key,
                                             const tvHotKeyContext& context);

// After the actions: the key is no longer busy.
void tvEndHotKey(tvHotKeyState& state);
