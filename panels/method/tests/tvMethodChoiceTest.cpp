/*
 * Tests the choice of a thickness method at three levels: the rules that need no window, the modal
 * window driven through its real controls, and the side panel that shows the outcome. The rule
 * tests call the functions directly. The window tests queue a callback first and then start the
 * modal loop, which runs the callback against the open window. The fixture installs a recording
 * message sink, so refusals are checked by message id, and the stored edge choice is read back as
 * raw text.
 */
#include "tvMethodChoice.h"
#include "tvMethodDialog.h"
#include "tvMethodDialogWnd.h"
#include "tvPanelDlgCalculateMethod.h"

#include "qmMetaDoc.h"
#include "tvDisplayPrecision.h"
#include "uiMessageSink.h"
#include "uiSettings.h"
#include "uiTempConfig.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {
class MethodTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Expected texts such as "5.00" and "1234567890.13" depend on two decimal places.
        tvSetDecimalPlaces(2);
        auto sink = std::make_unique<uiScriptedMessageSink>();
        // The raw pointer is taken before ownership moves to uiSetMessageSink. It may be used
        // until TearDown puts the previous sink back.
        m_sink = sink.get();
        m_previous = uiSetMessageSink(std::move(sink));
    }
    void TearDown() override { uiSetMessageSink(std::move(m_previous)); }
    std::string Stored() const {
        std::string value;
        uiSettings().ReadString({}, kIgnoreEdgesValue, &value);
        return value;
    }
    uiTempConfig m_config;
    uiScriptedMessageSink* m_sink = nullptr;
    std::unique_ptr<uiMessageSink> m_previous;
};

// Runs check on the open method window as soon as the modal loop runs.
void WhenOpen(tvMethodDialog& dialog, std::function<void(tvMethodDialogWnd&)> check) {
    // A zero-delay timer fires only once an event loop runs, so this has to be called before the
    // modal call. GetWindow is set by then, because DoModalWithCaption stores the window before
    // exec. The check is copied, but the dialog is held by reference and must outlive the timer.
    // The check must also lead to the window closing, or the modal call does not return.
    QTimer::singleShot(0, [&dialog, check] { check(*dialog.GetWindow()); });
}
} // namespace

TEST(tvSelectMethodDlg, OperationCodeOfEveryMethodIndexIncludingTheHiddenOne) {
    struct Case {
        int index, code;
    };
    // Indices 1 and 2 map to codes 2 and 1, so an index cannot stand in for an operation code. The
    // indices -1 and 4, just outside the known range, give -1.
    const Case cases[] = {{0, 0}, {1, 2}, {2, 1}, {3, 3}, {-1, -1}, {4, -1}};
    tvSelectMethodDlg dialog;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        dialog.m_method = c.index;
        EXPECT_EQ(dialog.GetMethod(), c.code);
    }
}

TEST(tvMethodChoice, ControlStatesByCaptionMethodAndFlag) {
    struct Case {
        const char* caption;
        int method;
        bool ignore;
        tvMethodControlStates expected;
    };
    // The expected triples are edge option, threshold and display option. The second and third
    // rows differ only in the ignore flag, which changes the threshold alone. Under the section
    // caption the flag is set but opens nothing.
    const Case cases[] = {
        {"Thickness Checker", 0, true, {false, false, false}},
        {"Thickness Checker", 1, false, {true, false, true}},
        {"Thickness Checker", 1, true, {true, true, true}},
        {"Thickness Checker", 2, true, {false, false, true}},
        {"2D Thickness at Section", 1, true, {false, false, true}},
        {"2D Thickness at Section", 0, true, {false, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.caption) + " " + std::to_string(c.method));
        EXPECT_EQ(tvMethodControlsFor(c.caption, c.method, c.ignore), c.expected);
    }
}

TEST(tvMethodChoice, PanelCaptionByMethodAndDisplayOption) {
    // The ray method's text has no display option in it, even when the option is 1. Index 3 has an
    // operation code but no caption, so it yields empty text.
    EXPECT_EQ(tvMethodCaption(0, 1), "Ray Method");
    EXPECT_EQ(tvMethodCaption(1, 0), "Sphere Method (Diameter)");
    EXPECT_EQ(tvMethodCaption(1, 1), "Sphere Method (Contact Distance)");
    EXPECT_EQ(tvMethodCaption(2, 0), "Multi-Ray");
    EXPECT_EQ(tvMethodCaption(3, 0), "");
}

TEST_F(MethodTest, CalculateRefusesBadThresholdsAndStoresFlagAndNormalisedText) {
    tvMethodDialog dialog(0, 0);
    dialog.m_ignoreEdges = 1;
    // The four texts fail in different ways: no number, a negative one, nothing at all, and a
    // number followed by another character.
    for (const char* bad : {"abc", "-1", "", "5x"}) {
        SCOPED_TRACE(bad);
        m_sink->Clear();
        EXPECT_EQ(tvAcceptMethodChoice(dialog, bad), tvMethodAccept::InvalidThreshold);
        EXPECT_EQ(m_sink->ShownIds(), std::vector<int>{61637});
        // A refusal leaves the "0" the constructor put there.
        EXPECT_EQ(dialog.m_thresholdText, "0");
    }
    m_sink->Clear();
    EXPECT_EQ(tvAcceptMethodChoice(dialog, "5"), tvMethodAccept::Accepted);
    EXPECT_TRUE(m_sink->ShownIds().empty());
    EXPECT_EQ(dialog.m_thresholdText, "5.00");
    // The flag character and the threshold are joined without a separator: "1" and "5.00" give
    // "15.00", which does not mean fifteen. With the flag cleared, "10.5" is stored as "0" and
    // "10.50".
    EXPECT_EQ(Stored(), "15.00");
    dialog.m_ignoreEdges = 0;
    EXPECT_EQ(tvAcceptMethodChoice(dialog, "10.5"), tvMethodAccept::Accepted);
    EXPECT_EQ(Stored(), "010.50");
}

TEST_F(MethodTest, StoredEdgeChoiceIsReadBackAtAnyLength) {
    tvMethodDialog dialog(0, 0);
    EXPECT_FALSE(tvReadIgnoreEdges(dialog)); // nothing stored: the fields stay
    EXPECT_EQ(dialog.m_ignoreEdges, 0);
    EXPECT_EQ(dialog.m_thresholdText, "0");
    // Only the first "1" is the flag. The rest is taken over as it stands, so the third decimal
    // survives the read and is rounded away only by tvPrepareMethodDialog.
    ASSERT_TRUE(uiSettings().WriteString({}, kIgnoreEdgesValue, "11234567890.126"));
    EXPECT_TRUE(tvReadIgnoreEdges(dialog));
    EXPECT_EQ(dialog.m_ignoreEdges, 1);
    EXPECT_EQ(dialog.m_thresholdText, "1234567890.126");
    // The opening shows it with the current decimal places; a cleared read flag keeps the fields.
    tvPrepareMethodDialog(dialog);
    EXPECT_EQ(dialog.m_thresholdText, "1234567890.13");
    ASSERT_TRUE(uiSettings().WriteString({}, kIgnoreEdgesValue, "03"));
    // With reading switched off, the newly stored "03" must not show, so the flag stays 1. Once
    // reading is on again it splits into flag 0 and "3", which is formatted as "3.00".
    dialog.m_readRegistry = false;
    tvPrepareMethodDialog(dialog);
    EXPECT_EQ(dialog.m_ignoreEdges, 1);
    dialog.m_readRegistry = true;
    tvPrepareMethodDialog(dialog);
    EXPECT_EQ(dialog.m_ignoreEdges, 0);
    EXPECT_EQ(dialog.m_thresholdText, "3.00");
}

TEST_F(MethodTest, DialogOffersTheEdgeOptionForTheCheckersSphereOnlyAndTakesTheChoice) {
    tvMethodDialog dialog(0, 0);
    // The disabled start counts for one opening. The window's constructor uses it and sets
    // m_calculateEnabled back to 1, which is checked after the run.
    dialog.SetCalculateEnabled(false);
    WhenOpen(dialog, [](tvMethodDialogWnd& w) {
        EXPECT_FALSE(w.CalculateButton()->isEnabled());
        EXPECT_TRUE(w.RayButton()->isChecked());
        EXPECT_FALSE(w.IgnoreEdgesBox()->isEnabled());
        EXPECT_FALSE(w.DisplayGroup()->isEnabled());
        EXPECT_TRUE(w.findChild<QRadioButton*>("1137")->isHidden());
        EXPECT_EQ(w.windowTitle(), "Thickness Checker");
        // Choosing a method enables Calculate again and opens the edge option, but the threshold
        // waits for the check box.
        w.SphereButton()->click();
        EXPECT_TRUE(w.CalculateButton()->isEnabled());
        EXPECT_TRUE(w.IgnoreEdgesBox()->isEnabled());
        EXPECT_FALSE(w.ThresholdEdit()->isEnabled());
        w.IgnoreEdgesBox()->click();
        EXPECT_TRUE(w.ThresholdEdit()->isEnabled());
        // This is the "Contact Distance" button, which gives display option 1.
        w.findChild<QRadioButton*>("1326")->click();
        w.ThresholdEdit()->setText("0.5");
        w.CalculateButton()->click();
    });
    EXPECT_EQ(dialog.DoModalWithCaption("Thickness Checker"), kMethodDlgOk);
    EXPECT_FALSE(dialog.IsOpen());
    EXPECT_EQ(dialog.m_method, 1);
    EXPECT_EQ(dialog.GetMethod(), 2);
    EXPECT_EQ(dialog.m_displayOption, 1);
    EXPECT_EQ(dialog.m_ignoreEdges, 1);
    EXPECT_EQ(dialog.m_thresholdText, "0.50");
    EXPECT_EQ(dialog.m_calculateEnabled, 1);
    // Flag 1 followed by the normalised "0.50".
    EXPECT_EQ(Stored(), "10.50");

    // The 2D section's caption: no edge option for either method; a bad threshold keeps the dialog open.
    WhenOpen(dialog, [this](tvMethodDialogWnd& w) {
        EXPECT_FALSE(w.IgnoreEdgesBox()->isEnabled());
        w.RayButton()->click();
        EXPECT_FALSE(w.IgnoreEdgesBox()->isEnabled());
        // The edit is disabled under this caption, yet accept still checks its text, so Calculate
        // is refused.
        w.ThresholdEdit()->setText("abc");
        w.CalculateButton()->click();
        EXPECT_TRUE(w.isVisible());
        EXPECT_EQ(m_sink->ShownIds(), std::vector<int>{61637});
        // The refused Calculate left the modal loop running, so the check has to end it.
        w.reject();
    });
    EXPECT_EQ(dialog.DoModalWithCaption("2D Thickness at Section"), kMethodDlgCancel);
    EXPECT_EQ(dialog.m_method, 1); // Cancel takes nothing
}

namespace {
// A tool document whose method dialog is the program's, counting the dialog runs.
class MethodDoc : public qmMetaDoc {
public:
    MethodDoc() : qmMetaDoc(nullptr, nullptr) {}
    tvSelectMethodDlg* GetMethodDialog() override { return &dialog; }
    void ShowMethodDialog() override {
        ++shown;
        dialog.DoModalWithCaption("Thickness Checker");
    }
    // Starts with the ray method and display option 0, which gives the first caption "Ray Method".
    tvMethodDialog dialog{0, 0};
    int shown = 0;
};
} // namespace

TEST_F(MethodTest, PanelCaptionFollowsTheDialogAndTheHotKeyCancelsAnOpenDialog) {
    MethodDoc doc;
    tvPanelDlgCalculateMethod panel(&doc);
    EXPECT_EQ(panel.CaptionLabel()->text(), "Ray Method");
    EXPECT_EQ(panel.ChangeButton()->toolTip(), "Click here to change method");
    WhenOpen(doc.dialog, [&panel](tvMethodDialogWnd& w) {
        w.SphereButton()->click();
        panel.ChangeMethod(); // the hot key while the dialog is open: Cancel, nothing else
    });
    // This outer call is still inside ShowMethodDialog when the queued check calls ChangeMethod
    // again. The inner call finds the dialog open and cancels it, so the run count stays 1 and the
    // click on the sphere method is dropped.
    panel.ChangeMethod();
    EXPECT_EQ(doc.shown, 1);
    EXPECT_EQ(doc.dialog.m_method, 0);
    EXPECT_EQ(panel.CaptionLabel()->text(), "Ray Method");

    WhenOpen(doc.dialog, [](tvMethodDialogWnd& w) {
        w.SphereButton()->click();
        w.findChild<QRadioButton*>("1326")->click();
        w.CalculateButton()->click();
    });
    // The button takes the same route through ShowMethodDialog and refreshes the caption
    // afterwards.
    panel.ChangeButton()->click();
    EXPECT_EQ(doc.shown, 2);
    EXPECT_EQ(panel.CaptionLabel()->text(), "Sphere Method (Contact Distance)");
}
