// Gap analysis in a real 3D view and panels: a reference sheet under a compare sheet with a near patch,
// read from STL files and measured; the reference drawn in its band colours, recoloured by a new band
// range, and in locate mode the patch listed as a region and drawn selected.
#include "CNativeTVApp.h"
#include "ILumoCamera.h"
#include "gaDoc.h"
#include "gaTestSheets.h"
#include "gaTool.h"
#include "tv3DView.h"
#include "tvCriticalPanelFormView.h"
#include "tvCriticalRegion.h"
#include "tvCriticalRegionListCtrl.h"
#include "tvICriticalRegionList.h"
#include "tvPanelDlgColorBand.h"
#include "tvToolInView.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace {

void WriteStl(const std::filesystem::path& path, const std::vector<hvpexTest::Soup>& parts) {
    std::ofstream out(path);
    out << "solid s\n";
    for (const hvpexTest::Soup& soup : parts)
        for (const auto& t : soup.triangles) {
            out << "facet normal 0 0 0\nouter loop\n";
            for (const hvpexVec3& p : t)
                out << "vertex " << p.x << " " << p.y << " " << p.z << "\n";
            out << "endloop\nendfacet\n";
        }
    out << "endsolid s\n";
}

// Spread between the largest and smallest channel: 0 for greys.
int Chroma(QRgb p) {
    return std::max({qRed(p), qGreen(p), qBlue(p)}) - std::min({qRed(p), qGreen(p), qBlue(p)});
}

bool Reddish(QRgb p) {
    return qRed(p) > qGreen(p) + 40;
}
} // namespace

TEST(gaCriticalGui, BandColoursOnScreenAndThePatchListedAndDrawnSelected) {
    tvToolInView shown("gacriticalgui");
    WriteStl(shown.folder / "compare.stl",
             {gaTestSheet(0, 0, 10, 8, 2.0, false), gaTestSheet(2.5, 2.5, 2.5, 2, 0.5, false)});
    WriteStl(shown.folder / "reference.stl", {gaTestSheet(0, 0, 10, 8, 0.0, true)});
    ASSERT_TRUE(shown.Show({.slot = tvToolSlot::Gap,
                            .tool = tvToolOf<gaTool>(),
                            .model = (shown.folder / "compare.stl").string(),
                            .reference = (shown.folder / "reference.stl").string(),
                            .background = tvRGB(255, 255, 255)}))
        << shown.failure;
    tv3DView* view = shown.view;
    CNativeTVApp& app = *shown.app;
    qmMetaTool* tool = shown.tool;
    auto* gap = static_cast<gaDoc*>(tool->FindDoc(&shown.doc));
    ASSERT_NE(gap, nullptr);
    ASSERT_TRUE(gap->StartAnalysis());
    app.StartTool(tool, gaTool::kCmdStart); // already running: the tool only becomes the current one
    ASSERT_EQ(app.GetCurrentTool(), tool);

    view->ResetView();
    QApplication::processEvents();
    ILumoCamera* camera = view->GetCamera();
    ASSERT_NE(camera, nullptr);
    auto windowOf = [&](float x, float y) {
        const float p[3] = {x, y, 0.0f};
        float at[3];
        EXPECT_EQ(camera->Project(p, at), 0);
        return QPoint(static_cast<int>(at[0]), static_cast<int>(at[1]));
    };
    const QPoint patch = windowOf(3.75f, 3.75f), far = windowOf(8.0f, 8.0f);
    ASSERT_TRUE(QRect(0, 0, 320, 240).contains(patch) && QRect(0, 0, 320, 240).contains(far));

    // The bands over [0, 2]: the patch (gap 0.5) and the rest (gap 2) in two different band colours.
    view->Render();
    const QImage bands = view->GrabFrame();
    if (const char* keep = std::getenv("TV_KEEP_FRAME")) bands.save(keep);
    EXPECT_GT(Chroma(bands.pixel(patch)), 40) << std::hex << bands.pixel(patch);
    EXPECT_GT(Chroma(bands.pixel(far)), 40) << std::hex << bands.pixel(far);
    EXPECT_NE(bands.pixel(patch), bands.pixel(far));

    // The first boundary typed as 0.6 leaves the patch out of it: grey there, the rest as it was.
    tvIPanelDlgColorBand* band = gap->GetColorBandPanel();
    ASSERT_NE(band, nullptr);
    auto* bandPanel = dynamic_cast<tvPanelDlgColorBand*>(band);
    ASSERT_NE(bandPanel, nullptr);
    bandPanel->BeginEdit(0);
    ASSERT_NE(bandPanel->Editor(), nullptr);
    bandPanel->Editor()->setText("0.6");
    ASSERT_TRUE(bandPanel->CommitEdit());
    view->Render();
    const QImage narrowed = view->GrabFrame();
    EXPECT_LT(Chroma(narrowed.pixel(patch)), 12) << std::hex << narrowed.pixel(patch);
    EXPECT_GT(Chroma(narrowed.pixel(far)), 40) << std::hex << narrowed.pixel(far);

    // Locate mode: the patch below 0.6 is the one region; selected, it is drawn in the emphasis colour.
    auto* panel = dynamic_cast<tvCriticalPanelFormView*>(tool->GetCriticalPanel(nullptr));
    ASSERT_NE(panel, nullptr);
    panel->resize(640, 420);
    panel->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(panel));
    app.OnLocateCriticalRegions();
    ASSERT_TRUE(tool->IsLocateMode());
    panel->GetFirstEdit()->setText("0.6");
    panel->OnApply();
    tvCriticalRegionListCtrl& list = *panel->GetListCtrl();
    ASSERT_EQ(list.rowCount(), 1);
    EXPECT_EQ(list.GetCellText(0, tvCriticalRegionListCtrl::ColSize), " 6.25 ");
    EXPECT_EQ(panel->GetCountLabel()->text(), "1");
    view->Render();
    const QImage unselected = view->GrabFrame();
    list.selectRow(0);
    list.OnRowClicked(0, Qt::NoModifier);
    tvICriticalRegionList* regions = tool->GetCriticalRegionList();
    ASSERT_NE(regions->GetSelected(), nullptr);
    view->Render();
    const QImage selected = view->GrabFrame();
    if (const char* keep = std::getenv("TV_KEEP_SELECTED")) selected.save(keep);
    EXPECT_FALSE(Reddish(unselected.pixel(patch))) << std::hex << unselected.pixel(patch);
    EXPECT_TRUE(Reddish(selected.pixel(patch))) << std::hex << selected.pixel(patch);
    EXPECT_EQ(selected.pixel(far), unselected.pixel(far));

    app.SetLocateMode(false);
    tool->SetLocateMode(false);
}

int main(int argc, char** argv) {
    // The 3D view renders into the off-screen context, which reads back the same under Xvfb or not.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
