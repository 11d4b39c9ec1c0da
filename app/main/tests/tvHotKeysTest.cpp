/*
 * Checks which actions tvDispatchHotKey returns for a key under a given window context. With a
 * view, the list starts with ClearPressedInputs, and the key's own action follows only if the
 * context allows it. Most checks go through Press, which gives each key a fresh state; the
 * busy-key test keeps one state over several calls to show what tvEndHotKey releases.
 */
#include "tvHotKeys.h"

#include <gtest/gtest.h>

namespace {
using A = tvHotKeyAction;
using K = tvHotKey;

std::vector<A> Press(K key, const tvHotKeyContext& c) {
    // The state lives for one key only, so no key is still busy when the next case is dispatched.
    tvHotKeyState state;
    auto actions = tvDispatchHotKey(state, key, c);
    tvEndHotKey(state);
    return actions;
}
} // namespace

TEST(tvHotKeys, EachKeyByTheWindowsState) {
    tvHotKeyContext c;
    c.hasView = true;
    c.currentTool = "Thickness Checker";
    c.hasResults = true;
    struct Case {
        K key;
        std::vector<A> actions;
    };
    const Case cases[] = {
        {K::ChangeAlgo, {A::ClearPressedInputs, A::ChangeMethod}},
        {K::ThicknessChecker, {A::ClearPressedInputs, A::ThicknessChecker}},
        {K::Section2D, {A::ClearPressedInputs, A::Section2D}},
        {K::Section3D, {A::ClearPressedInputs, A::Section3D}},
        {K::AddToReport, {A::ClearPressedInputs, A::AddToReport}},
        {K::PrintPreview, {A::ClearPressedInputs, A::PrintPreview}},
        {K::Print, {A::ClearPressedInputs, A::Print}},
        {K::Reset, {A::ClearPressedInputs, A::ResetView}},
        // Only the Pro/ENGINEER look-and-feel takes Ctrl+D.
        {K::StandardOrientation, {A::ClearPressedInputs}},
    };
    for (const Case& k : cases)
        EXPECT_EQ(Press(k.key, c), k.actions) << tvHotKeyLetter(k.key);

    // The context is changed step by step from here on, so each later check also runs with the
    // settings made before it.
    c.acceptsOrientation = true;
    EXPECT_EQ(Press(K::StandardOrientation, c), (std::vector<A>{A::ClearPressedInputs, A::ResetView}));
    c.locateMode = true;
    EXPECT_EQ(Press(K::Print, c), std::vector<A>{A::ClearPressedInputs});
    EXPECT_EQ(Press(K::PrintPreview, c), std::vector<A>{A::ClearPressedInputs});
    c.currentTool = "Section Thickness";
    EXPECT_EQ(Press(K::ChangeAlgo, c), std::vector<A>{A::ClearPressedInputs});
    c.currentTool.clear();
    EXPECT_EQ(Press(K::AddToReport, c), std::vector<A>{A::ClearPressedInputs});
}

TEST(tvHotKeys, NothingWithoutAViewWithNoHotKeysOrInPrintPreview) {
    tvHotKeyContext c;
    // A default context has no view, and then even ClearPressedInputs is left out.
    EXPECT_TRUE(Press(K::ThicknessChecker, c).empty());
    c.hasView = true;
    c.noHotKeys = true;
    EXPECT_EQ(Press(K::ThicknessChecker, c), std::vector<A>{A::ClearPressedInputs});
    c.noHotKeys = false;
    c.printPreview = true;
    EXPECT_EQ(Press(K::Reset, c), std::vector<A>{A::ClearPressedInputs});
}

TEST(tvHotKeys, ABusyKeyBlocksOtherKeysUntilItEnds) {
    tvHotKeyContext c;
    c.hasView = true;
    tvHotKeyState state;
    // ClearPressedInputs comes first in the list, so back() reads the key's own action. It needs a
    // non-empty list, hence hasView above.
    EXPECT_EQ(tvDispatchHotKey(state, K::ThicknessChecker, c).back(), A::ThicknessChecker);
    // The thickness checker's modal loop runs: another key is ignored, the same one is not.
    EXPECT_EQ(tvDispatchHotKey(state, K::Section2D, c), std::vector<A>{A::ClearPressedInputs});
    EXPECT_EQ(tvDispatchHotKey(state, K::ThicknessChecker, c).back(), A::ThicknessChecker);
    tvEndHotKey(state);
    EXPECT_EQ(tvDispatchHotKey(state, K::Section2D, c).back(), A::Section2D);
}
