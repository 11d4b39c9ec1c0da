/*
 * Turns one key press into an ordered list of actions and updates the busy and last-key marks the
 * caller keeps between presses. A few gates run before the switch: without a view nothing happens,
 * and past that the list starts with ClearPressedInputs even when the key itself is then refused.
 * Busy stays set until tvEndHotKey.
 */
#include "tvHotKeys.h"

// The enumerator's value is the index, so the letters must keep tvHotKey's order: Section2D is 2
// and gives M.
char tvHotKeyLetter(tvHotKey key) {
    static const char kLetters[] = "HTMNIPARD";
    return kLetters[static_cast<int>(key)];
}

std::vector<tvHotKeyAction> tvDispatchHotKey(tvHotKeyState& state, tvHotKey key,
                                             const tvHotKeyContext& context) {
    std::vector<tvHotKeyAction> actions;
    if (!context.hasView) return actions;
    actions.push_back(tvHotKeyAction::ClearPressedInputs);
    if (context.noHotKeys) return actions;
    // A key whose command is still running (a modal loop) blocks every other key.
    if (state.busy && !(state.hasLast && state.last == key)) return actions;
    // The key that is already running gets this far too; its mark is dropped here and comes back
    // only where a branch calls setLast.
    state.hasLast = false;
    if (context.printPreview) return actions;
    auto setLast = [&] {
        state.hasLast = true;
        state.last = key;
    };
    switch (key) {
    case tvHotKey::ChangeAlgo:
        state.busy = true;
        if (!context.currentTool.empty()) {
            setLast();
            if (context.currentTool == "Thickness Checker" || context.currentTool == "Section 2D")
                actions.push_back(tvHotKeyAction::ChangeMethod);
        }
        break;
    case tvHotKey::ThicknessChecker:
        setLast();
        state.busy = true;
        actions.push_back(tvHotKeyAction::ThicknessChecker);
        break;
    case tvHotKey::Section2D:
        setLast();
        actions.push_back(tvHotKeyAction::Section2D);
        break;
    case tvHotKey::Section3D:
        setLast();
        actions.push_back(tvHotKeyAction::Section3D);
        break;
    // Without setLast, hasLast stays false, so while this command is busy even a second press of
    // its own key is blocked.
    case tvHotKey::AddToReport:
        state.busy = true;
        if (!context.currentTool.empty() && context.hasResults)
            actions.push_back(tvHotKeyAction::AddToReport);
        break;
    case tvHotKey::PrintPreview:
        if (!context.locateMode) {
            state.busy = true;
            actions.push_back(tvHotKeyAction::PrintPreview);
        }
        break;
    case tvHotKey::Print:
        if (!context.locateMode) {
            state.busy = true;
            actions.push_back(tvHotKeyAction::Print);
        }
        break;
    case tvHotKey::Reset:
        actions.push_back(tvHotKeyAction::ResetView);
        break;
    case tvHotKey::StandardOrientation:
        if (context.acceptsOrientation) {
            setLast();
            actions.push_back(tvHotKeyAction::ResetView);
        }
        break;
    }
    return actions;
}

void tvEndHotKey(tvHotKeyState& state) {
    state.busy = false;
}
