// The 3D section's critical regions on several section planes: the plane stepped by the offset step and
// the range located again on every step, the rules that show and reset the stepping, the stepping state
// through the exchange file, and the Reset warning that can be turned off.
#include "Sec3DFixture.h"
#include "Sec3DSectionFacets.h"
#include "Sec3DView.h"

#include "hvpexImpExp.h"
#include "hvpexLibFacet.h"
#include "sec3dCriticalPanelFormView.h"
#include "tckCriticalPanelFormView.h"
#include "tvCriticalRegion.h"
#include "tvCriticalRegionListCtrl.h"
#include "tvCriticalStrings.h"
#include "tvExportResults.h"
#include "tvICriticalRegionList.h"
#include "tvIPanelDlgSectionPlane.h"
#include "tvShowWarningsDlg.h"
#include "tvWarnings.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <cmath>
#include <filesystem>
#include <functional>

namespace {
// The x of every facet of every region; the plate is cut across x, so they all lie in the plane.
std::vector<double> RegionFacetXs(tvICriticalRegionList& list) {
    std::vector<double> xs;
    for (int i = 0; i < list.GetCount(); ++i)
        for (hvpexLibFacet* f : list.GetAt(i)->Facets())
            xs.push_back(f->Centroid().x);
    return xs;
}

bool NavigationShown(const tvCriticalPanelFormView& panel) {
    return !panel.GetPlaneDownButton()->isHidden() && !panel.GetPlaneUpButton()->isHidden() &&
           !panel.GetPlaneCounterLabel()->isHidden();
}

// Answers the next warning dialogs as told while the object lives; counts how many were shown.
class WarningAnswerer {
public:
    explicit WarningAnswerer(std::function<void(tvShowWarningsDlg&)> answer) : m_answer(std::move(answer)) {
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            if (auto* dialog = dynamic_cast<tvShowWarningsDlg*>(QApplication::activeModalWidget())) {
                ++shown;
                m_answer(*dialog);
            }
        });
        m_timer.start();
    }
    int shown = 0;

private:
    std::function<void(tvShowWarningsDlg&)> m_answer;
    QTimer m_timer;
};
} // namespace

class Sec3DCriticalPlanes : public Sec3DFixture {
protected:
    // The box plate 10 x 10 x 2 cut across x at its middle, listed below a limit above every value.
    void Locate() {
        AddBody(hvpexTest::BoxPlate(10, 10, 2, 2, 2));
        doc = Open();
        Start();
        ASSERT_TRUE(doc->IsRunning());
        plane = doc->GetSectionPlanePanel();
        plane->SelectPlaneKind(tvCmdPlaneYZ);
        plane->Calculate();
        ASSERT_TRUE(doc->HasResults());
        m_app->SetLocateMode(true);
        panel = dynamic_cast<sec3dCriticalPanelFormView*>(Tool()->GetCriticalPanel(nullptr));
        ASSERT_NE(panel, nullptr);
        panel->Refresh();
        list = Tool()->GetCriticalRegionList();
        ASSERT_NE(list, nullptr);
        panel->GetFirstEdit()->setText("5");
        panel->OnMultiplePlanes(true);
        panel->GetOffsetStepEdit()->setText("1.5");
        panel->OnApply();
        ASSERT_GT(list->GetCount(), 0) << testing::PrintToString(Ids());
    }
    double PlaneX() {
        hvpexVec3 p;
        EXPECT_TRUE(plane->GetPlanePoint(p));
        return p.x;
    }

    Sec3DDoc* doc = nullptr;
    tvIPanelDlgSectionPlane* plane = nullptr;
    sec3dCriticalPanelFormView* panel = nullptr;
    tvICriticalRegionList* list = nullptr;
};

TEST_F(Sec3DCriticalPlanes, SteppingUpTwiceAndDownOnceLocatesOnThePlaneOneStepOn) {
    Locate();
    EXPECT_EQ(panel->GetOffsetStepEdit()->text(), "1.50");
    EXPECT_TRUE(NavigationShown(*panel));
    for (double x : RegionFacetXs(*list))
        ASSERT_NEAR(x, 5.0, 1e-6);
    const double start = PlaneX();
    panel->OnStepPlane(1);
    panel->OnStepPlane(1);
    EXPECT_EQ(panel->GetPlaneCounter(), 2);
    EXPECT_NEAR(std::fabs(PlaneX() - start), 3.0, 1e-6);
    panel->OnStepPlane(-1);
    EXPECT_EQ(panel->GetPlaneCounter(), 1);
    EXPECT_EQ(panel->GetPlaneCounterLabel()->text(), "1");
    EXPECT_NEAR(std::fabs(PlaneX() - start), 1.5, 1e-6);
    EXPECT_NEAR(plane->GetOffset(), 1.5f, 1e-6f);
    // The same range located again on the moved section: the regions lie in the new plane.
    ASSERT_TRUE(doc->HasResults());
    ASSERT_GT(list->GetCount(), 0);
    EXPECT_EQ(panel->GetListCtrl()->rowCount(), list->GetCount());
    EXPECT_EQ(panel->GetCountLabel()->text(), QString::number(list->GetCount()));
    for (double x : RegionFacetXs(*list))
        ASSERT_NEAR(x, PlaneX(), 1e-6);
    EXPECT_TRUE(NavigationShown(*panel));
    EXPECT_TRUE(Ids().empty()) << testing::PrintToString(Ids());
}

TEST_F(Sec3DCriticalPlanes, APlaneStepForgetsTheFacetShownOfTheOldSection) {
    Locate();
    auto* toolView = static_cast<Sec3DView*>(doc->GetView(0));
    toolView->SetHighlightedRegion(list->GetAt(0));
    hvpexVec3 point;
    double value = 0, second = 0;
    ASSERT_TRUE(toolView->GetProbedPoint(point, value, second));
    // The old section's facets are freed by the step; the view must not paint one of them.
    ASSERT_TRUE(plane->StepPlane(1));
    EXPECT_FALSE(toolView->GetProbedPoint(point, value, second));
}

TEST_F(Sec3DCriticalPlanes, NavigationAndResetRules) {
    Locate();
    panel->OnStepPlane(1);
    ASSERT_EQ(panel->GetPlaneCounter(), 1);
    // A new text makes Apply the next step: no stepping until it has run.
    panel->GetFirstEdit()->setText("4");
    panel->GetFirstEdit()->textEdited("4");
    EXPECT_TRUE(panel->GetApplyButton()->isEnabled());
    EXPECT_FALSE(NavigationShown(*panel));
    // An empty offset step keeps Apply off while the planes are stepped; unchecked it does not count.
    panel->GetOffsetStepEdit()->setText("");
    panel->GetOffsetStepEdit()->textEdited("");
    EXPECT_FALSE(panel->GetApplyButton()->isEnabled());
    EXPECT_FALSE(NavigationShown(*panel));
    panel->OnMultiplePlanes(false);
    EXPECT_TRUE(panel->GetApplyButton()->isEnabled());
    EXPECT_FALSE(panel->GetOffsetStepEdit()->isEnabled());
    EXPECT_FALSE(NavigationShown(*panel));
    // A refused step puts the last good one back and leaves Apply off.
    panel->OnMultiplePlanes(true);
    panel->GetOffsetStepEdit()->setText("1000.01");
    panel->OnApply();
    EXPECT_EQ(Ids().back(), tvStrStepTooLarge);
    EXPECT_EQ(panel->GetOffsetStepEdit()->text(), "1.50");
    EXPECT_FALSE(panel->GetApplyButton()->isEnabled());
    EXPECT_TRUE(NavigationShown(*panel));
    // Re-applied inside locate mode the stepping state stays; outside it is reset.
    panel->Reapply();
    EXPECT_TRUE(panel->GetMultiplePlanesBox()->isChecked());
    EXPECT_EQ(panel->GetPlaneCounter(), 1);
    m_app->SetLocateMode(false);
    panel->Reapply();
    EXPECT_FALSE(panel->GetMultiplePlanesBox()->isChecked());
    EXPECT_EQ(panel->GetPlaneCounter(), 0);
    EXPECT_EQ(panel->GetPlaneCounterLabel()->text(), "0");
    EXPECT_FALSE(panel->GetOffsetStepEdit()->isEnabled());
    EXPECT_FALSE(NavigationShown(*panel));
    EXPECT_GT(list->GetCount(), 0);
    // ResetInputs resets it too.
    m_app->SetLocateMode(true);
    panel->OnMultiplePlanes(true);
    panel->OnApply();
    panel->OnStepPlane(-1);
    ASSERT_EQ(panel->GetPlaneCounter(), -1);
    panel->ResetInputs();
    EXPECT_FALSE(panel->GetMultiplePlanesBox()->isChecked());
    EXPECT_EQ(panel->GetPlaneCounter(), 0);
    EXPECT_EQ(list->GetCount(), 0);
    // The checker's panel has no multiple-planes controls at all.
    tckCriticalPanelFormView checker(nullptr);
    checker.Refresh();
    for (QWidget* w : std::initializer_list<QWidget*>{
             checker.GetMultiplePlanesBox(), checker.GetOffsetStepEdit(), checker.GetPlaneDownButton(),
             checker.GetPlaneUpButton(), checker.GetPlaneCounterLabel()})
        EXPECT_TRUE(w->isHidden());
    // The 3D section's offers them.
    EXPECT_FALSE(panel->GetMultiplePlanesBox()->isHidden());
    EXPECT_FALSE(panel->GetOffsetStepEdit()->isHidden());
}

TEST_F(Sec3DCriticalPlanes, TheSteppingStateAndTheRegionsTravelThroughTheExchangeFile) {
    Locate();
    panel->OnStepPlane(1);
    ASSERT_EQ(panel->GetPlaneCounter(), 1);
    const int count = list->GetCount();
    ASSERT_GT(count, 0);
    std::vector<std::string> titles;
    for (int i = 0; i < count; ++i)
        titles.push_back(list->GetAt(i)->GetTitle());
    const auto path =
        std::filesystem::temp_directory_path() / ("sec3dplanes-" + std::to_string(::getpid()) + ".tvx");
    ASSERT_TRUE(tvExportResults(*m_app, path.string()));
    hvpexLibrary reader;
    hvpexImpExpData data;
    ASSERT_EQ(reader.ImportFile(path.string().c_str(), &data), 1);
    std::filesystem::remove(path);
    ASSERT_NE(data.section, nullptr);
    const hvpexImpExpRegionList& block = *data.section->regions;
    EXPECT_EQ(block.multiplePlanes, 1);
    EXPECT_STREQ(block.planeStep, "1.50");
    EXPECT_EQ(block.planeCounter, 1);
    EXPECT_STREQ(block.firstValue, "5.00");
    EXPECT_EQ(block.regionCount, count);

    // Read back into a reset panel on the same section: the stepping state and the same regions.
    panel->ResetInputs();
    ASSERT_EQ(list->GetCount(), 0);
    panel->ReadRegionRecords(data);
    EXPECT_TRUE(panel->GetMultiplePlanesBox()->isChecked());
    EXPECT_TRUE(panel->GetOffsetStepEdit()->isEnabled());
    EXPECT_EQ(panel->GetOffsetStepEdit()->text(), "1.50");
    EXPECT_EQ(panel->GetPlaneCounter(), 1);
    EXPECT_EQ(panel->GetPlaneCounterLabel()->text(), "1");
    ASSERT_EQ(list->GetCount(), count);
    for (int i = 0; i < count; ++i) {
        EXPECT_EQ(list->GetAt(i)->GetTitle(), titles[size_t(i)]);
        EXPECT_NE(list->GetAt(i)->GetRepresentative(), nullptr);
    }
    for (double x : RegionFacetXs(*list))
        ASSERT_NEAR(x, PlaneX(), 1e-6);
    EXPECT_EQ(panel->GetListCtrl()->rowCount(), count);
}

TEST_F(Sec3DCriticalPlanes, ResetAsksUntilTheWarningIsTurnedOff) {
    Locate();
    const int count = list->GetCount();
    {
        // "&No" keeps the regions.
        WarningAnswerer answer([](tvShowWarningsDlg& dialog) {
            EXPECT_NE(
                dialog.findChild<QLabel*>("1189")->text().indexOf("Results of current analysis will be lost"),
                -1);
            dialog.NoButton()->click();
        });
        panel->OnReset();
        EXPECT_EQ(answer.shown, 1);
        EXPECT_EQ(list->GetCount(), count);
    }
    int enabled = 0;
    tvIsWarningEnabled("CriticalReset", enabled);
    EXPECT_EQ(enabled, 1);
    {
        // "Do not show again" and "&Yes": reset, and the warning is off from now on.
        WarningAnswerer answer([](tvShowWarningsDlg& dialog) {
            dialog.DoNotShowBox()->setChecked(true);
            dialog.YesButton()->click();
        });
        panel->OnReset();
        EXPECT_EQ(answer.shown, 1);
        EXPECT_EQ(list->GetCount(), 0);
    }
    tvIsWarningEnabled("CriticalReset", enabled);
    EXPECT_EQ(enabled, 0);
    panel->GetFirstEdit()->setText("5");
    panel->OnApply();
    ASSERT_GT(list->GetCount(), 0);
    WarningAnswerer answer([](tvShowWarningsDlg& dialog) { dialog.NoButton()->click(); });
    panel->OnReset();
    EXPECT_EQ(answer.shown, 0);
    EXPECT_EQ(list->GetCount(), 0);
    EXPECT_EQ(panel->GetFirstEdit()->text(), "");
}
