// The 3D section tool in a real 3D view, off screen: the example part cut on its middle plane, the
// section drawn by the tool's view in its colour band over the see-through model, the side panel's
// sections; and the plane panel as it is shown.
#include "Sec3DExampleInView.h"
#include "ILumoCamera.h"
#include "Sec3DDoc.h"
#include "Sec3DTool.h"
#include "Sec3DView.h"
#include "tv3DView.h"
#include "tvModelDoc.h"
#include "tvCollapsiblePanel.h"
#include "tvCriticalPanelFormView.h"
#include "tvCriticalRegion.h"
#include "tvCriticalRegionListCtrl.h"
#include "tvICriticalRegionList.h"
#include "tvModelDocument.h"
#include "tvPanelDlgColorBand.h"
#include "tvPanelDlgSectionPlane.h"
#include "tvPanelDlgTransparency.h"
#include "uiTempConfig.h"

#include "hvpexLibFacet.h"
#include "hvpexLibVertex.h"
#include "tvDisplayPrecision.h"

#include <QApplication>
#include <QColor>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <QTest>
#include <gtest/gtest.h>

#include <filesystem>

namespace {
bool IsBackground(QRgb p) {
    return std::abs(qRed(p) - 20) <= 3 && std::abs(qGreen(p) - 60) <= 3 && std::abs(qBlue(p) - 200) <= 3;
}

bool IsGrey(QRgb p) {
    return std::abs(qRed(p) - qGreen(p)) <= 6 && std::abs(qGreen(p) - qBlue(p)) <= 6 && qRed(p) > 120;
}

// Pixels of the frame (every other row and column) that pass the test.
template <class Test> int CountPixels(const QImage& image, Test test) {
    int count = 0;
    for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2)
            count += test(image.pixel(x, y)) ? 1 : 0;
    return count;
}

int CountGrey(const QImage& image) {
    return CountPixels(image, IsGrey);
}

// The blinking selection's magenta or red, not the section's grey or blue.
bool Reddish(QRgb p) {
    return qRed(p) > qGreen(p) + 60;
}

// The name of the section holding the dialog in the side panel's layout; empty when none.
std::string SectionCaptionOf(const tvCollapsiblePanel& side, const void* dialog) {
    for (int i = 0; i < side.Layout().GetSectionCount(); ++i)
        if (side.Layout().GetSection(i).dialog == dialog) return side.Layout().GetSection(i).caption;
    return {};
}
} // namespace

TEST(Sec3DViewGl, TheSectionIsDrawnInItsBandColourOverTheSeeThroughModel) {
    Sec3DExampleInView shown("sec3dviewgl");
    ASSERT_TRUE(shown.ok) << shown.failure;
    tv3DView* view = shown.view;
    tvRecordingFrame* frame = shown.frame;
    CNativeTVApp& app = *shown.app;
    qmMetaTool* tool = shown.tool;
    Sec3DDoc* toolDoc = shown.toolDoc;
    // The side panel holds plane definition, results and visibility, in that order; editing the plane
    // keeps the results collapsed.
    auto* side = dynamic_cast<tvCollapsiblePanel*>(toolDoc->GetSidePanel());
    ASSERT_NE(side, nullptr);
    ASSERT_EQ(side->Layout().GetSectionCount(), 3);
    auto* bandPanel = dynamic_cast<tvPanelDlgColorBand*>(toolDoc->GetColorBandPanel());
    ASSERT_NE(bandPanel, nullptr);
    const QWidget* planeWidget = dynamic_cast<QWidget*>(toolDoc->GetSectionPlanePanel());
    const QWidget* visibilityWidget = dynamic_cast<QWidget*>(toolDoc->GetTransparencyPanel());
    EXPECT_EQ(SectionCaptionOf(*side, planeWidget), "Plane Definition");
    EXPECT_EQ(side->Layout().GetSection(0).dialog, planeWidget);
    EXPECT_EQ(SectionCaptionOf(*side, static_cast<QWidget*>(bandPanel)), "Results");
    EXPECT_EQ(side->Layout().GetSection(1).dialog, static_cast<QWidget*>(bandPanel));
    EXPECT_EQ(SectionCaptionOf(*side, visibilityWidget), "Model Visibility");
    EXPECT_TRUE(side->Layout().GetSection(0).expanded);
    EXPECT_FALSE(side->Layout().GetSection(1).expanded);
    // Half see-through, so that the section inside shows.
    auto* visibility = dynamic_cast<tvPanelDlgTransparency*>(toolDoc->GetTransparencyPanel());
    ASSERT_NE(visibility, nullptr);
    visibility->Slider()->setValue(30);
    view->ResetView();

    QApplication::processEvents();
    view->Render();
    const QImage before = view->GrabFrame();
    toolDoc->GetSectionPlanePanel()->SelectPlaneKind(tvCmdPlaneXY);
    toolDoc->GetSectionPlanePanel()->Calculate();
    ASSERT_TRUE(toolDoc->HasResults());
    auto* toolView = static_cast<Sec3DView*>(toolDoc->GetView(0));
    EXPECT_TRUE(toolView->HasResultsFlag());
    EXPECT_FLOAT_EQ(toolView->GetModelOpacity(), 0.3f);
    view->Render();
    const QImage after = view->GrabFrame();
    if (const char* keep = std::getenv("TV_KEEP_FRAME")) after.save(keep);
    EXPECT_TRUE(IsBackground(after.pixel(3, 3)));
    // Results shown: the plane section collapses, the colour band expands over the section's range.
    EXPECT_FALSE(side->Layout().GetSection(0).expanded);
    EXPECT_TRUE(side->Layout().GetSection(1).expanded);
    ASSERT_GT(bandPanel->GetBandCount(), 0);
    double lo = 0.0, hi = 0.0, min = 0.0, max = 0.0;
    toolDoc->GetRange(min, max);
    bandPanel->GetMin(lo);
    bandPanel->GetMax(hi);
    EXPECT_NEAR(lo, min, 0.01);
    EXPECT_NEAR(hi, max, 0.01);
    // The band areas come from the section facets.
    EXPECT_GT(bandPanel->GetTotalArea(), 0.0);
    // Nearly every section facet has the plate's thickness: the section fills the outline in the colour
    // of the band holding it (lighting changes brightness, not hue).
    double rgb[3];
    bool found = false;
    bandPanel->ColorOfValue(toolDoc->GetAverage(), rgb, found);
    ASSERT_TRUE(found);
    const int bandHue = QColor(int(rgb[0]), int(rgb[1]), int(rgb[2])).hsvHue();
    const auto inBand = [&](QRgb p) {
        const QColor c(p);
        const int d = std::abs(c.hsvHue() - bandHue);
        return !IsBackground(p) && c.hsvSaturation() > 100 && std::min(d, 360 - d) <= 12;
    };
    const int bandBefore = CountPixels(before, inBand), bandAfter = CountPixels(after, inBand);
    EXPECT_GT(bandAfter, bandBefore + 500)
        << bandBefore << " " << bandAfter << std::hex << " " << after.pixel(150, 100) << " " << rgb[0] << ","
        << rgb[1] << "," << rgb[2];
    // And no longer in the grey of a section without colours.
    EXPECT_LT(CountGrey(after), CountGrey(before) + 500);
    EXPECT_GT(toolView->GetSectionMesh().TriangleCount(), 0);

    // Critical regions: every measured facet lies below a limit above the thickest, so the section is
    // listed; a pick on it selects its row and the region is drawn in the selection's colour.
    frame->activeView = view;
    auto* critical = dynamic_cast<tvCriticalPanelFormView*>(tool->GetCriticalPanel(nullptr));
    ASSERT_NE(critical, nullptr);
    critical->resize(640, 420);
    critical->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(critical));
    app.SetLocateMode(true);
    critical->Refresh();
    // See-through again, so that the section inside the plate shows.
    critical->GetVisibilitySlider()->setValue(30);
    critical->GetFirstEdit()->setText(QString::number(max + 1.0, 'f', 2));
    critical->OnApply();
    tvICriticalRegionList* regions = tool->GetCriticalRegionList();
    ASSERT_NE(regions, nullptr);
    ASSERT_GT(regions->GetCount(), 0);
    tvCriticalRegionListCtrl& rows = *critical->GetListCtrl();
    EXPECT_EQ(rows.rowCount(), regions->GetCount());
    // A point of the plate's section between its hole and its right edge (window coordinates).
    const int x = 150, y = 100;
    view->Render();
    const QImage unselected = view->GrabFrame();
    critical->PickRegion(x, y);
    ASSERT_NE(regions->GetSelected(), nullptr);
    ASSERT_EQ(rows.selectionModel()->selectedRows().size(), 1);
    EXPECT_FALSE(Reddish(unselected.pixel(x, y))) << std::hex << unselected.pixel(x, y);
    // A click on the picked row makes its region the shown one: the camera turns to it, and its
    // representative facet is drawn in the selection's colour where it now lies in the window.
    rows.OnRowClicked(rows.selectionModel()->selectedRows().front().row(), Qt::NoModifier);
    EXPECT_TRUE(regions->GetSelected()->IsSelected());
    const hvpexVec3 c = regions->GetSelected()->GetRepresentative()->Centroid();
    const float point[3] = {float(c.x), float(c.y), float(c.z)};
    float at[3];
    ASSERT_EQ(view->GetCamera()->Project(point, at), 0);
    const int sx = int(at[0]), sy = int(at[1]);
    ASSERT_TRUE(sx > 0 && sx < 240 && sy > 0 && sy < 180) << sx << " " << sy;
    view->Render();
    const QImage selected = view->GrabFrame();
    EXPECT_TRUE(Reddish(selected.pixel(sx, sy))) << std::hex << selected.pixel(sx, sy);
    critical->OnDeselect();
    app.SetLocateMode(false);

    // Ended and started again, the section is cut anew and the regions follow it by reference.
    const int count = regions->GetCount();
    std::vector<size_t> sizes;
    for (int i = 0; i < count; ++i)
        sizes.push_back(regions->GetAt(i)->Facets().size());
    toolDoc->EndAnalysis();
    EXPECT_FALSE(toolDoc->HasResults());
    app.StartTool(tool, Sec3DTool::kCmdStart);
    ASSERT_TRUE(toolDoc->HasResults());
    ASSERT_EQ(regions->GetCount(), count);
    for (int i = 0; i < count; ++i) {
        tvCriticalRegion* region = regions->GetAt(i);
        EXPECT_EQ(region->Facets().size(), sizes[size_t(i)]);
        ASSERT_NE(region->GetRepresentative(), nullptr);
        EXPECT_EQ(toolDoc->FindFacetById(region->GetRepresentative()->Id()), region->GetRepresentative());
    }
    critical->hide();
}

TEST(Sec3DViewGl, ThePlanePanelShowsItsPlaneKindAndControls) {
    tvSetDecimalPlaces(2);
    uiTempConfig config;
    tvPanelDlgSectionPlane panel(nullptr);
    panel.InitDialog();
    panel.resize(220, 260);
    panel.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    const QImage shown = panel.grab().toImage();
    auto* kind = panel.findChild<QLabel*>("1234");
    ASSERT_NE(kind, nullptr);
    EXPECT_EQ(kind->text(), "XY Plane");
    // The kind's label is drawn: its area holds dark text pixels on the dialog's light background.
    const QRect r = kind->geometry();
    int dark = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            dark += qGray(shown.pixel(x, y)) < 100 ? 1 : 0;
    EXPECT_GT(dark, 10);
    EXPECT_TRUE(panel.IsCalculateShown());
}

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
