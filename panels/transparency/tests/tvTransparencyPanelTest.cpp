// The transparency panels' starting opacities, their tool tips and what a slider move hands on.
#include "tvPanelDlgTransparency.h"

#include "CNativeTVDoc.h"
#include "CNativeTVView.h"
#include "qmMetaDoc.h"
#include "qmMetaView.h"
#include "tvToolTipCtrl.h"

#include <QSlider>

#include <gtest/gtest.h>

namespace {
// Keeps the last opacities it was handed instead of drawing; -1 means that no call has come yet.
class RecordingView : public qmMetaView {
public:
    using qmMetaView::qmMetaView;
    void SetModelOpacity(float opacity) override { model = opacity; }
    void SetSurfaceTransparency(float r, float c) override {
        reference = r;
        compare = c;
    }
    float model = -1, reference = -1, compare = -1;
};

class ViewDoc : public qmMetaDoc {
public:
    ViewDoc(CNativeTVDoc* document, CNativeTVView* tv) : qmMetaDoc(document, nullptr) {
        // The cast back relies on AdoptView returning the view it was given.
        this->view = static_cast<RecordingView*>(AdoptView(new RecordingView(tv, this)));
    }
    RecordingView* view;
};

// The order matters: doc is built from the addresses of the other two, so they must be constructed
// before it and destroyed after it.
struct Fixture {
    CNativeTVDoc document;
    CNativeTVView tv;
    ViewDoc doc{&document, &tv};
};
} // namespace

// The panel is made through its factory and cast to the concrete dialog only to reach the slider
// and tool tips.
TEST(tvPanelDlgTransparency, StartsOpaqueAndAppliesSliderMoves) {
    Fixture f;
    tvIPanelDlgTransparency* panel = nullptr;
    tvNewPanelDlgTransparency(&f.doc, &panel);
    ASSERT_NE(panel, nullptr);
    auto* dialog = static_cast<tvPanelDlgTransparency*>(panel);
    EXPECT_EQ(dialog->Slider()->value(), 100);
    EXPECT_EQ(dialog->GetOpacity(), 1.0f);
    EXPECT_EQ(f.doc.view->model, 1.0f); // applied at once
    EXPECT_EQ(dialog->GetToolTips()->ToolText(1173), "100%");
    // No event loop runs before the checks, so the move has to reach the view within setValue. 35
    // percent is compared approximately because 0.35 has no exact binary form.
    dialog->Slider()->setValue(35);
    EXPECT_FLOAT_EQ(f.doc.view->model, 0.35f);
    EXPECT_EQ(dialog->GetToolTips()->ToolText(1173), "35%");
    panel->ResetOpacity();
    EXPECT_EQ(f.doc.view->model, 1.0f);
    delete panel;
}

TEST(tvPanelDlgGaTransparency, StartsAtNinetyAndSeventyPercent) {
    Fixture f;
    tvIPanelDlgGaTransparency* panel = nullptr;
    tvNewPanelDlgGaTransparency(&f.doc, &panel);
    ASSERT_NE(panel, nullptr);
    auto* dialog = static_cast<tvPanelDlgGaTransparency*>(panel);
    // A double comparison this tight would fail if the 0.9 had passed through a float on its way.
    EXPECT_DOUBLE_EQ(panel->GetReferenceOpacity(), 0.9);
    EXPECT_DOUBLE_EQ(panel->GetCompareOpacity(), 0.7);
    EXPECT_EQ(dialog->GetToolTips()->ToolText(1109), "90%");
    EXPECT_EQ(dialog->GetToolTips()->ToolText(1110), "70%");
    // Both opacities travel in one call, so moving the reference slider must hand on the compare
    // value unchanged.
    dialog->ReferenceSlider()->setValue(0);
    EXPECT_EQ(f.doc.view->reference, 0.0f);
    EXPECT_FLOAT_EQ(f.doc.view->compare, 0.7f);
    EXPECT_EQ(dialog->GetToolTips()->ToolText(1109), "0%");
    // Deleted while the fixture's document still exists.
    delete panel;
}
