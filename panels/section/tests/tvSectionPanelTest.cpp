// The section-plane panel and its create-plane dialog driven through their widgets, headless: plane
// kinds, coordinate texts, picked points, the step rules, the resolution and the state block.
#include "tvCoordinateText.h"
#include "tvCreateSectionPlaneDlg.h"
#include "tvPanelDlgSectionPlane.h"
#include "tvSectionPanelStrings.h"
#include "tvSectionPlane.h"
#include "tvSectionStrings.h"
#include "tvStepRules.h"

#include "CNativeTVDoc.h"
#include "hvpexImpExp.h"
#include "hvpexLibBody.h"
#include "hvpexLibrary.h"
#include "hvpexTestSolids.h"
#include "qmMetaDoc.h"
#include "tvDisplayPrecision.h"
#include "tvToolTipCtrl.h"
#include "uiMessageSink.h"
#include "uiSettings.h"
#include "uiTempConfig.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {
// Replaces the result handling of the document with a flag and two counters, so the tests can tell
// whether the panel cleared results or asked for a computation.
class PanelDoc : public qmMetaDoc {
public:
    using qmMetaDoc::qmMetaDoc;
    bool HasResults() override { return results; }
    void SetHasResults(bool on) override { results = on; }
    void ClearResults() override {
        ++clears;
        results = false;
    }
    // Setting results here is what lets a second Calculate find them and compute nothing.
    bool ComputeOnSection() override {
        ++computes;
        results = true;
        return true;
    }
    void GetResolutionLabel(std::string& out) override { out = "Section Resolution"; }
    bool results = false;
    int clears = 0, computes = 0;
};

class tvSectionPanel : public ::testing::Test {
protected:
    // Two decimal places are fixed first because expected step texts such as "10.00" depend on
    // them. The sink is handed over to uiSetMessageSink, and m_sink only borrows it, so it must
    // not be used after TearDown has put the previous sink back.
    void SetUp() override {
        tvSetDecimalPlaces(2);
        auto sink = std::make_unique<uiScriptedMessageSink>();
        m_sink = sink.get();
        m_previous = uiSetMessageSink(std::move(sink));
        // A box 0..10 x 0..20 x 0..4: centre (5, 10, 2).
        hvpexLibBody* body = m_document.GetLibrary()->AddBody(0, nullptr, nullptr, 1.0);
        hvpexTest::FillBody(*body, hvpexTest::BoxPlate(10, 20, 4));
    }
    void TearDown() override { uiSetMessageSink(std::move(m_previous)); }

    // The factory hands out an interface pointer; the cast gives the tests the concrete class, and
    // the unique_ptr takes over deletion. Tests call this again whenever they need a panel that
    // starts from the current settings.
    std::unique_ptr<tvPanelDlgSectionPlane> MakePanel() {
        tvIPanelDlgSectionPlane* panel = nullptr;
        tvNewPanelDlgSectionPlane(&m_doc, &panel);
        return std::unique_ptr<tvPanelDlgSectionPlane>(static_cast<tvPanelDlgSectionPlane*>(panel));
    }
    std::vector<int> Ids() const { return m_sink->ShownIds(); }
    // EXPECT is used because ASSERT returns without a value and so can't stand in a function that
    // returns one; on a failure the test goes on with the point as it is.
    static hvpexVec3 Point(tvIPanelDlgSectionPlane& panel) {
        hvpexVec3 p;
        EXPECT_TRUE(panel.GetPlanePoint(p));
        return p;
    }
    static hvpexVec3 Normal(tvIPanelDlgSectionPlane& panel) {
        hvpexVec3 n;
        EXPECT_TRUE(panel.GetPlaneNormal(n));
        return n;
    }

    // The order of these members matters: m_doc is given the address of m_document and so must be
    // declared after it, and m_config is constructed before both and destroyed after them.
    uiTempConfig m_config;
    CNativeTVDoc m_document;
    PanelDoc m_doc{&m_document, nullptr};
    uiScriptedMessageSink* m_sink = nullptr;
    std::unique_ptr<uiMessageSink> m_previous;
};

// The tolerance leaves room for coordinates that passed through float on their way to the double
// vector.
void ExpectVec(const hvpexVec3& got, const hvpexVec3& want) {
    EXPECT_NEAR(got.x, want.x, 1e-6);
    EXPECT_NEAR(got.y, want.y, 1e-6);
    EXPECT_NEAR(got.z, want.z, 1e-6);
}
} // namespace

// Runs the strict reading over accepted and refused texts, then the lenient one, then the writing.
// "1e3" is refused because the letter remains once full stops, hyphens and blanks are removed,
// although strtod could read it.
TEST(tvCoordinateText, ParseTable) {
    struct Case {
        const char* text;
        bool ok;
        float want[3];
    } cases[] = {
        {"1, 2, 3", true, {1, 2, 3}},
        {"-1.5,2.25,-0.125", true, {-1.5f, 2.25f, -0.125f}},
        {"1,,2,3", true, {1, 2, 3}}, // doubled commas are one separator
        {" 4 , 5 , 6 ", true, {4, 5, 6}},
        {"1e3, 2, 3", false, {}},
        {"1, 2", false, {}},
        {"1, 2, 3, 4", false, {}},
        {"a, 2, 3", false, {}},
        {"1, 2x, 3", false, {}},
        {"", false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The sevens show whether a value was written: after a refusal all three must still be
        // there.
        float out[3] = {7, 7, 7};
        EXPECT_EQ(tvParseCoordinates(c.text, true, out), c.ok);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(out[i], c.ok ? c.want[i] : 7.0f);
    }
    // Two pieces replace two values, so the third keeps its 7 and the call still succeeds.
    float lenient[3] = {7, 7, 7};
    EXPECT_TRUE(tvParseCoordinates("1, 2", false, lenient));
    EXPECT_EQ(lenient[2], 7.0f);
    const float p[3] = {1.5f, -2, 0};
    EXPECT_EQ(tvCoordinateText(p), "1.500000, -2.000000, 0.000000");
}

// A numeric text is rewritten to two places even when it is refused, while a text that is no
// number stays as typed. 0.004 is positive as typed but becomes "0.00" and is refused as not
// positive; 1000 is the largest step accepted.
TEST(tvStepRules, CheckTable) {
    tvSetDecimalPlaces(2);
    struct Case {
        const char* text;
        int refusal;
        const char* rewritten;
    } cases[] = {
        {"5", 0, "5.00"},
        {"1000", 0, "1000.00"},
        {"0.004", tvStrStepNotPositive, "0.00"},
        {"0", tvStrStepNotPositive, "0.00"},
        {"-3", tvStrStepNotPositive, "-3.00"},
        {"1000.5", tvStrStepTooLarge, "1000.50"},
        {"abc", tvStrStepNotNumeric, "abc"},
        {"5 6", tvStrStepNotNumeric, "5 6"},
        {"", tvStrStepNotNumeric, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string text = c.text;
        double value = -1;
        EXPECT_EQ(tvCheckStepText(text, &value), c.refusal);
        EXPECT_EQ(text, c.rewritten);
        if (c.refusal == 0) {
            // The value handed back must agree with the rewritten text, which is what the user
            // then sees.
            EXPECT_EQ(value, std::strtod(c.rewritten, nullptr));
        }
    }
    // A stored step is held to the same limits but reports nothing: trailing letters, zero, 1001,
    // an empty text and a missing setting all give 10.
    const std::string stored[] = {"2.5", "2.5x", "0", "1001", ""};
    const double want[] = {2.5, 10, 10, 10, 10};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(tvStoredStep(&stored[i]), want[i]) << stored[i];
    EXPECT_EQ(tvStoredStep(nullptr), 10.0);
}

// Covers the starting state other tests build on: the centre (5, 10, 2) of the box, normal +z,
// step 10 and the middle resolution. No step has been stored in this test's settings, hence the
// default of 10.
TEST_F(tvSectionPanel, NewPanelIsAnXYPlaneAtTheCentreWithStepTenAndOffsetZero) {
    auto panel = MakePanel();
    ExpectVec(Point(*panel), {5, 10, 2});
    ExpectVec(Normal(*panel), {0, 0, 1});
    EXPECT_EQ(panel->GetPlaneKindText(), "XY Plane");
    EXPECT_EQ(panel->GetStep(), 10.0);
    EXPECT_EQ(panel->GetOffset(), 0.0f);
    EXPECT_EQ(panel->GetResolutionText(), "Medium");
    EXPECT_EQ(panel->GetToolTips()->ToolText(1114), "Enter Step Size");
    EXPECT_EQ(panel->GetToolTips()->ToolText(1019), "Increment Plane");
    EXPECT_EQ(panel->GetToolTips()->ToolText(1020), "Decrement Plane");
}

// A new panel is made after each write, so the step is seen as a panel starts with it. 5000 is a
// number but lies above the limit of 1000, so the default returns.
TEST_F(tvSectionPanel, StoredStepIsTakenOnlyWhenTheRulesAcceptIt) {
    uiSettings settings;
    settings.WriteString("", "OffSet", "2.5");
    EXPECT_EQ(MakePanel()->GetStep(), 2.5);
    settings.WriteString("", "OffSet", "5000");
    EXPECT_EQ(MakePanel()->GetStep(), 10.0);
}

TEST_F(tvSectionPanel, RepeatedPlusMovesUntilTheBoxLimitAndTheOffsetSumsTheAcceptedSteps) {
    auto panel = MakePanel();
    panel->SetStepText("3");
    // The cube's half side is 10 x 1.01, enlarged 2.5 times: z may reach 2 + 25.25.
    int moves = 0;
    // The loop ends at the first refused step. That ninth step would reach 29; it must add nothing
    // to the offset, which stays at 8 x 3 = 24.
    while (panel->StepPlane(1))
        ++moves;
    EXPECT_EQ(moves, 8); // 2 + 8 x 3 = 26 <= 27.25 < 29
    EXPECT_EQ(panel->GetOffset(), 24.0f);
    ExpectVec(Point(*panel), {5, 10, 26});
    EXPECT_EQ(Ids().back(), tvStrBoxLimitReached);
    // Reaching the limit blocks only the outward direction: one step back is accepted and takes
    // the offset from 24 to 21.
    EXPECT_TRUE(panel->StepPlane(-1));
    EXPECT_EQ(panel->GetOffset(), 21.0f);
    // The setting holds "3", not the two-place "3.00" that the rules produce for display.
    std::string stored;
    EXPECT_TRUE(uiSettings().ReadString("", "OffSet", &stored));
    EXPECT_EQ(stored, "3");
    // Results belong to the plane's old position, so moving it has to clear them.
    EXPECT_GT(m_doc.clears, 0);
}

// Each text breaks a different rule. After each refusal the plane, the step value and the text in
// the edit must all be as before, so the next row starts from 10 again.
TEST_F(tvSectionPanel, StepRefusalsLeaveThePlaneAndRestoreTheOldStep) {
    auto panel = MakePanel();
    struct Case {
        const char* text;
        int message;
    } cases[] = {{"0", tvStrStepNotPositive}, {"1000.5", tvStrStepTooLarge}, {"x", tvStrStepNotNumeric}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        panel->SetStepText(c.text);
        EXPECT_FALSE(panel->StepPlane(1));
        EXPECT_EQ(Ids().back(), c.message);
        EXPECT_EQ(panel->GetStep(), 10.0);
        // Widgets carry their control id as object name, which is how the step edit is found here.
        EXPECT_EQ(panel->findChild<QLineEdit*>("1114")->text(), "10.00");
        ExpectVec(Point(*panel), {5, 10, 2});
    }
    // 1000 is allowed as a step, but not past the model.
    panel->SetStepText("1000");
    EXPECT_FALSE(panel->StepPlane(1));
    EXPECT_EQ(Ids().back(), tvStrBoxLimitReached);
    // The step itself passed the rules, so it is kept although the move failed; compare the loop
    // above, where a refused text brings 10 back.
    EXPECT_EQ(panel->GetStep(), 1000.0);
}

TEST_F(tvSectionPanel, ResolutionIsAShareOfTheCameraRadius) {
    auto panel = MakePanel();
    const double radius = std::sqrt(100.0 + 400.0 + 16.0) / 2.0;
    panel->SetResolutionPosition(3);
    EXPECT_NEAR(panel->GetResolution(), 0.02 / 100 * radius, 1e-12);
    EXPECT_EQ(panel->GetResolutionText(), "Fine");
    panel->SetResolutionPosition(1);
    EXPECT_NEAR(panel->GetResolution(), 4 * 0.02 / 100 * radius, 1e-12);
    EXPECT_EQ(panel->GetResolutionText(), "Coarse");
}

// Normal and point are checked before OnOK because choosing an axis kind already asks the panel
// for its plane. OK is disabled on opening and becomes enabled once the kind differs from the one
// shown.
TEST_F(tvSectionPanel, AxisKindsMakeTheirPlaneAtOnceAtTheModelCentre) {
    auto panel = MakePanel();
    tvCreateSectionPlaneDlg* dialog = panel->GetCreateDialog();
    panel->OnChange();
    EXPECT_FALSE(dialog->OkButton()->isEnabled());
    dialog->SelectKind(tvPlaneYZ);
    ExpectVec(Normal(*panel), {1, 0, 0});
    ExpectVec(Point(*panel), {5, 10, 2});
    EXPECT_TRUE(dialog->OkButton()->isEnabled());
    dialog->SelectKind(tvPlaneXZ);
    ExpectVec(Normal(*panel), {0, 1, 0});
    // OnOK reads the text of point 1, which the change of kind filled with the model centre, so
    // nothing has to be typed.
    ASSERT_TRUE(dialog->OnOK());
    EXPECT_EQ(panel->GetPlaneKindText(), "XZ Plane");
    EXPECT_TRUE(panel->IsPlaneDefined());
}

// The expected normal follows from the points: (1, 0, 0) x (0, 1, 0) = (0, 0, 1), with the first
// point as the plane's point.
TEST_F(tvSectionPanel, ThreeTypedPointsGiveTheirPlaneAndCollinearOnesAreRefused) {
    auto panel = MakePanel();
    tvCreateSectionPlaneDlg* dialog = panel->GetCreateDialog();
    panel->OnChange();
    dialog->SelectKind(tvPlaneThreePoint);
    dialog->PointEdit(0)->setText("0, 0, 1");
    dialog->PointEdit(1)->setText("1, 0, 1");
    dialog->PointEdit(2)->setText("0, 1, 1");
    ASSERT_TRUE(dialog->OnOK());
    ExpectVec(Normal(*panel), {0, 0, 1});
    ExpectVec(Point(*panel), {0, 0, 1});
    EXPECT_EQ(panel->GetPlaneKindText(), "Three Point");
    EXPECT_EQ(dialog->GetMarkers().size(), 3u);

    // The second set is three distinct points on one line. Their texts parse, so the dialog takes
    // them, and the refusal comes when the plane is made; that is why the result of OnOK isn't
    // asserted here.
    panel->OnChange();
    dialog->PointEdit(0)->setText("0, 0, 0");
    dialog->PointEdit(1)->setText("1, 1, 1");
    dialog->PointEdit(2)->setText("2, 2, 2");
    dialog->OnOK();
    EXPECT_EQ(Ids().back(), tvStrFailedToDrawPlane);
    ExpectVec(Normal(*panel), {0, 0, 1}); // the last plane stays
}

// Two good points and a third with an exponent: the strict reading refuses "1e1", and the dialog
// must then keep its applied kind and its first point.
TEST_F(tvSectionPanel, AnUnparsablePointAppliesNothing) {
    auto panel = MakePanel();
    tvCreateSectionPlaneDlg* dialog = panel->GetCreateDialog();
    panel->OnChange();
    dialog->SelectKind(tvPlaneThreePoint);
    dialog->PointEdit(0)->setText("0, 0, 3");
    dialog->PointEdit(1)->setText("1, 0, 3");
    dialog->PointEdit(2)->setText("0, 1e1, 3");
    EXPECT_FALSE(dialog->OnOK());
    EXPECT_EQ(Ids().back(), tvStrInvalidCoordinates);
    EXPECT_EQ(dialog->GetAppliedKind(), tvPlaneXY);
    float p1[3];
    dialog->GetPlanePoints(p1, nullptr, nullptr);
    // The typed z was 3; 2 is the model centre from before.
    EXPECT_EQ(p1[2], 2.0f); // point 1 not taken either
}

// The third pick repeats the second, so the entry starts over with no markers, empty edits and
// slot 0. The three picks after it then fill slots 0 to 2 as in a fresh dialog.
TEST_F(tvSectionPanel, PickedPointsAndTheCoincidenceRefusal) {
    auto panel = MakePanel();
    tvCreateSectionPlaneDlg* dialog = panel->GetCreateDialog();
    panel->OnChange();
    dialog->SelectKind(tvPlaneThreePoint);
    panel->OnPointPicked({0, 0, 4}, 10, 10);
    panel->OnPointPicked({10, 0, 4}, 20, 10);
    panel->OnPointPicked({10, 0, 4}, 20, 10); // equal to the second
    EXPECT_EQ(Ids().back(), tvStrFailedToDrawPlane);
    EXPECT_TRUE(dialog->GetMarkers().empty());
    EXPECT_EQ(dialog->GetSlot(), 0);
    EXPECT_TRUE(dialog->PointEdit(0)->text().isEmpty());
    panel->OnPointPicked({0, 0, 4}, 10, 10);
    panel->OnPointPicked({10, 0, 4}, 20, 10);
    panel->OnPointPicked({0, 20, 4}, 10, 30);
    // (10, 0, 0) x (0, 20, 0) points along +z, and the first pick becomes the plane's point.
    ExpectVec(Normal(*panel), {0, 0, 1});
    ExpectVec(Point(*panel), {0, 0, 4});
}

// One pick is enough for this kind: the point becomes the plane's point and the facet gives the
// direction.
TEST_F(tvSectionPanel, FacePickTakesTheNearestFacetsNormal) {
    ASSERT_EQ(m_document.GetLibrary()->BuildSphereGrids(), 0);
    auto panel = MakePanel();
    tvCreateSectionPlaneDlg* dialog = panel->GetCreateDialog();
    panel->OnChange();
    dialog->SelectKind(tvPlaneFace);
    panel->OnPointPicked({10, 5, 2}, 0, 0); // on the x = 10 side
    hvpexVec3 n = Normal(*panel);
    // The sign is left open, so a normal of either direction along x passes.
    EXPECT_NEAR(std::fabs(n.x), 1.0, 1e-9);
    ExpectVec(Point(*panel), {10, 5, 2});
}

// The step after OK moves the plane by the default 10 along x, from (5, 10, 2) to (15, 10, 2).
// Cancelling the second visit has to bring back the YZ kind at the stepped position and not at the
// centre where OK had put it.
TEST_F(tvSectionPanel, CancelAfterOkRestoresThatOk) {
    auto panel = MakePanel();
    tvCreateSectionPlaneDlg* dialog = panel->GetCreateDialog();
    panel->OnChange();
    dialog->SelectKind(tvPlaneYZ);
    ASSERT_TRUE(dialog->OnOK());
    panel->StepPlane(1);
    const hvpexVec3 moved = Point(*panel);
    panel->OnChange();
    dialog->SelectKind(tvPlaneXY); // makes an XY plane at once
    ExpectVec(Normal(*panel), {0, 0, 1});
    dialog->OnCancel();
    EXPECT_EQ(dialog->GetKind(), tvPlaneYZ);
    // The combo is checked apart from the kind because the dialog sets it separately, with its
    // change handling switched off.
    EXPECT_EQ(dialog->KindCombo()->currentIndex(), tvPlaneYZ);
    ExpectVec(Normal(*panel), {1, 0, 0});
    ExpectVec(Point(*panel), moved);
}

// Saves a three-point plane, restores it into a second panel and saves again. The points are not
// in order of size and include a negative and a fractional value, so swapped or cut coordinates
// would show.
TEST_F(tvSectionPanel, StateBlockRoundTrip) {
    auto panel = MakePanel();
    tvCreateSectionPlaneDlg* dialog = panel->GetCreateDialog();
    dialog->SelectKind(tvPlaneThreePoint);
    dialog->PointEdit(0)->setText("1, 2, 3");
    dialog->PointEdit(1)->setText("4, 5.5, 6");
    dialog->PointEdit(2)->setText("-7, 8, 9");
    ASSERT_TRUE(dialog->OnOK());
    panel->SetResolutionPosition(3);
    hvpexImpExpPlane block;
    panel->SaveState(block);
    EXPECT_EQ(sizeof(hvpexImpExpPlane), 44u);
    // Kinds are saved as their zero-based combo index, so a change in the order of kinds would
    // alter the meaning of saved blocks.
    EXPECT_EQ(block.kind, 4);
    EXPECT_EQ(block.point2[1], 5.5f);
    EXPECT_EQ(block.point3[0], -7.0f);
    EXPECT_EQ(block.resolution, 3);

    auto other = MakePanel();
    other->RestoreState(block);
    hvpexImpExpPlane again;
    other->SaveState(again);
    // Comparing the bytes covers the fields not checked one by one above as well.
    EXPECT_EQ(std::memcmp(&block, &again, sizeof(block)), 0);
    // A kind or position out of range from a file changes nothing.
    hvpexImpExpPlane bad = block;
    // 9 lies past the last kind and 0 before the first resolution position. The panel must stay as
    // it was created: XY plane and position 2, the medium one.
    bad.kind = 9;
    bad.resolution = 0;
    auto third = MakePanel();
    third->RestoreState(bad);
    EXPECT_EQ(third->GetCreateDialog()->GetKind(), tvPlaneXY);
    EXPECT_EQ(third->GetResolutionPosition(), 2);
}

// The first call computes and sets the result flag; the second finds it set, so the count stays at
// 1.
TEST_F(tvSectionPanel, CalculateComputesOnlyWithoutResults) {
    auto panel = MakePanel();
    panel->Calculate();
    panel->Calculate();
    EXPECT_EQ(m_doc.computes, 1);
    panel->ShowCalculate(false);
    EXPECT_FALSE(panel->IsCalculateShown());
    panel->ClearPointTexts();
    EXPECT_TRUE(panel->GetCreateDialog()->PointEdit(0)->text().isEmpty());
}

// The kind is selected before OnChange so that it equals the shown kind; only a changed text can
// then enable OK.
TEST_F(tvSectionPanel, OkStaysDisabledUntilATextDiffersFromTheShownState) {
    auto panel = MakePanel();
    tvCreateSectionPlaneDlg* dialog = panel->GetCreateDialog();
    dialog->SelectKind(tvPlaneFace);
    panel->OnChange(); // shown as Face Selection with point 1 (5, 10, 2)
    EXPECT_FALSE(dialog->OkButton()->isEnabled());
    QLineEdit* edit = dialog->PointEdit(0);
    edit->setFocus();
    edit->setText("5, 10, 2");
    // Typed keys are needed for the check: QLineEdit sends textEdited for user input but not for
    // setText, so the setText calls alone don't reach the dialog's handler.
    QTest::keyClicks(edit, " "); // the same point
    EXPECT_FALSE(dialog->OkButton()->isEnabled());
    // Number reading stops at the blank, so " 2 5" still gives 2 and the point equals the shown
    // one.
    QTest::keyClicks(edit, "5"); // now "5, 10, 2 5": z reads 2 still
    EXPECT_FALSE(dialog->OkButton()->isEnabled());
    edit->setText("5, 10, 2");
    // Without the blank the 5 joins the 2, the text reads (5, 10, 25), and the point differs.
    QTest::keyClicks(edit, "5"); // z 25
    EXPECT_TRUE(dialog->OkButton()->isEnabled());
}
