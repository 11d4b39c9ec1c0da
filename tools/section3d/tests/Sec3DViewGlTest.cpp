// The 3D section tool in a real 3D view, off screen: the example part cut on its middle plane, the
// section drawn by the tool's view over the see-through model; and the plane panel as it is shown.
#include "CNativeTVApp.h"
#include "Sec3DDoc.h"
#include "Sec3DTool.h"
#include "Sec3DView.h"
#include "tv3DView.h"
#include "tvModelDoc.h"
#include "tvModelDocument.h"
#include "tvPanelDlgSectionPlane.h"
#include "tvPanelDlgTransparency.h"
#include "tvRecordingParts.h"
#include "tvStandInTools.h"
#include "uiTempConfig.h"

#include "tvDisplayPrecision.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QSlider>
#include <QTest>
#include <gtest/gtest.h>

#include <filesystem>

namespace {
class QuietHost : public tvIOpeningHost {
public:
    bool IsImportMode() const override { return false; }
    void SetImportMode(bool) override {}
    bool IsBatchMode() const override { return true; }
    void SetCadSystem(const std::string&) override {}
    void ShowOpeningDialog(bool) override {}
    bool ShowLoadProgress(int) override { return true; }
    void CreateToolDocs() override {}
    void UpdateAllViews() override {}
    void AddRecentFile(const std::string&) override {}
    void CreateAnimation(int) override {}
    void InitClippingPlane(ILumoScene&) override {}
    void RestoreImportedAnalysis(hvpexImpExpData&) override {}
};

bool IsBackground(QRgb p) {
    return std::abs(qRed(p) - 20) <= 3 && std::abs(qGreen(p) - 60) <= 3 && std::abs(qBlue(p) - 200) <= 3;
}

bool IsGrey(QRgb p) {
    return std::abs(qRed(p) - qGreen(p)) <= 6 && std::abs(qGreen(p) - qBlue(p)) <= 6 && qRed(p) > 120;
}

// Grey pixels of the frame (every other row and column).
int CountGrey(const QImage& image) {
    int grey = 0;
    for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2)
            grey += IsGrey(image.pixel(x, y)) ? 1 : 0;
    return grey;
}
} // namespace

TEST(Sec3DViewGl, TheSectionIsDrawnGreyOverTheSeeThroughModel) {
    tvSetDecimalPlaces(2);
    uiTempConfig config;
    const auto folder =
        std::filesystem::temp_directory_path() / ("sec3dviewgl-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    tvModelDoc doc;
    QuietHost host;
    ASSERT_TRUE(doc.Model().OnOpenDocument(TAVRIN_EXAMPLES "/plate_with_hole.stl", host));
    doc.SetPathName((folder / "plate_with_hole.stl").string());

    QWidget top;
    top.resize(240, 180);
    auto* view = new tv3DView(&doc.Model(), &top);
    view->setGeometry(0, 0, 240, 180);
    top.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&top));
    ASSERT_TRUE(view->InitialUpdate());
    view->SetCustomBackground(tvRGB(20, 60, 200));
    view->SetToolDocument(&doc);
    doc.AddView(view);

    tvStepLog log;
    tvRecordingFrame* frame = nullptr;
    tvAppParts parts = tvRecordingParts(&log, &frame);
    parts.tools = tvStandInToolFactories();
    parts.tools[2] = [](CNativeTVApp* app) { return std::make_unique<Sec3DTool>(app); };
    CNativeTVApp app(std::move(parts));
    ASSERT_TRUE(app.InitInstance({}));
    app.CreateToolDocs(&doc);
    frame->activeDocument = &doc;
    qmMetaTool* tool = app.FindTool("Section Thickness");
    app.StartTool(tool, Sec3DTool::kCmdStart);
    auto* toolDoc = static_cast<Sec3DDoc*>(tool->GetActiveDoc());
    ASSERT_TRUE(toolDoc->IsRunning());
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
    // The section fills the plate's outline with the no-band grey.
    const int greyBefore = CountGrey(before), greyAfter = CountGrey(after);
    EXPECT_GT(greyAfter, greyBefore + 500) << greyBefore << " " << greyAfter << std::hex << " "
                                           << before.pixel(150, 100) << " " << after.pixel(150, 100);
    EXPECT_GT(toolView->GetSectionMesh().TriangleCount(), 0);

    doc.RemoveView(view);
    app.RemoveToolDocs(&doc);
    std::filesystem::remove_all(folder);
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
