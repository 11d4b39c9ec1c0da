// The thickness checker's critical regions in a real 3D view and panel: a grooved plate opened from an
// STL file and measured, its groove located and listed, picked in the view, and drawn selected.
#include "CNativeTVApp.h"
#include "ILumoCamera.h"
#include "tckCriticalPanelFormView.h"
#include "tckDoc.h"
#include "tckGroovePlate.h"
#include "tckTool.h"
#include "tv3DView.h"
#include "tvCriticalRegion.h"
#include "tvCriticalRegionListCtrl.h"
#include "tvEditRegionDlg.h"
#include "tvICriticalRegionList.h"
#include "tvToolInView.h"

#include "hvpexLibrary.h"
#include "tvButton.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>

namespace {

void WriteStl(const std::filesystem::path& path, const hvpexTest::Soup& soup) {
    std::ofstream out(path);
    out << "solid groove\n";
    for (const auto& t : soup.triangles) {
        out << " facet normal 0 0 0\n  outer loop\n";
        for (const hvpexVec3& p : t)
            out << "   vertex " << p.x << " " << p.y << " " << p.z << "\n";
        out << "  endloop\n endfacet\n";
    }
    out << "endsolid groove\n";
}

bool Reddish(QRgb p) {
    return qRed(p) > qGreen(p) + 40;
}
} // namespace

TEST(tckCriticalGui, TheGrooveIsListedPickedAndDrawnSelected) {
    tvToolInView shown("tckcriticalgui");
    WriteStl(shown.folder / "groove.stl", GroovePlate());
    ASSERT_TRUE(shown.Show({.slot = tvToolSlot::Thickness,
                            .tool = tvToolOf<tckTool>(),
                            .model = (shown.folder / "groove.stl").string()}))
        << shown.failure;
    tv3DView* view = shown.view;
    CNativeTVApp& app = *shown.app;
    qmMetaTool* tool = shown.tool;
    app.StartTool(tool, tckTool::kCmdRun);
    ASSERT_TRUE(static_cast<tckDoc*>(tool->GetActiveDoc())->AreResultsValid());

    auto* panel = dynamic_cast<tvCriticalPanelFormView*>(tool->GetCriticalPanel(nullptr));
    ASSERT_NE(panel, nullptr);
    panel->resize(640, 420);
    panel->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(panel));
    app.SetLocateMode(true);
    panel->Refresh();
    panel->GetFirstEdit()->setText("1.5");
    panel->OnApply();
    tvCriticalRegionListCtrl& list = *panel->GetListCtrl();
    ASSERT_EQ(list.rowCount(), 1);
    EXPECT_EQ(list.GetCellText(0, tvCriticalRegionListCtrl::ColSize), " 40.00");
    EXPECT_EQ(panel->GetCountLabel()->text(), "1");

    view->ResetView();
    QApplication::processEvents();
    // The groove floor's middle in the window.
    ILumoCamera* camera = view->GetCamera();
    ASSERT_NE(camera, nullptr);
    const float middle[3] = {20.0f, 5.0f, 1.0f};
    float at[3];
    ASSERT_EQ(camera->Project(middle, at), 0);
    const int x = static_cast<int>(at[0]), y = static_cast<int>(at[1]);
    ASSERT_TRUE(x > 0 && x < 320 && y > 0 && y < 240) << x << " " << y;

    view->Render();
    const QImage unselected = view->GrabFrame();
    panel->PickRegion(x, y);
    tvICriticalRegionList* regions = tool->GetCriticalRegionList();
    ASSERT_NE(regions->GetSelected(), nullptr);
    ASSERT_EQ(list.selectionModel()->selectedRows().size(), 1);
    // A pick selects the row; a click on it makes the region the shown, blinking one, and the camera
    // turns to look at the floor along its normal, the floor's middle in the window's middle.
    EXPECT_FALSE(Reddish(unselected.pixel(x, y))) << std::hex << unselected.pixel(x, y);
    list.OnRowClicked(0, Qt::NoModifier);
    EXPECT_TRUE(regions->GetAt(0)->IsSelected());
    double m[16];
    camera->GetModelView(m);
    EXPECT_NEAR(m[2], 0.0, 1e-6);
    EXPECT_NEAR(m[6], 0.0, 1e-6);
    EXPECT_NEAR(m[10], 1.0, 1e-6);
    view->Render();
    const QImage selected = view->GrabFrame();
    if (const char* keep = std::getenv("TV_KEEP_FRAME")) selected.save(keep);
    EXPECT_TRUE(Reddish(selected.pixel(160, 120))) << std::hex << selected.pixel(160, 120);

    // The list shows the selected row in white on blue.
    QApplication::processEvents();
    const QImage rows = list.viewport()->grab().toImage();
    const QRect cell = list.visualItemRect(list.item(0, tvCriticalRegionListCtrl::ColStatus));
    EXPECT_EQ(QColor(rows.pixel(cell.right() - 2, cell.center().y())), QColor(49, 105, 198));
    const QRect swatch = list.visualItemRect(list.item(0, tvCriticalRegionListCtrl::ColColor));
    EXPECT_EQ(QColor(rows.pixel(swatch.center())), QColor(0x80, 0x80, 0x0A));

    panel->OnDeselect();
    EXPECT_EQ(regions->GetSelected(), nullptr);

    // The context menu's Edit opens the region editor in a window: a colour is picked and the status set.
    list.selectRow(0);
    std::unique_ptr<QMenu> menu = list.MakeContextMenu();
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->actions().size(), 1);
    QImage button;
    auto previousChooser = tvSetRegionColorChooser([](tvColorRef, QWidget*) { return tvRGB(30, 160, 90); });
    auto previousRunner = tvSetEditRegionRunner([&button](tvEditRegionDlg& dialog) {
        dialog.show();
        if (!QTest::qWaitForWindowExposed(&dialog)) return false;
        dialog.OnChooseColor();
        dialog.GetStatusCombo()->setCurrentIndex(2);
        dialog.GetCommentEdit()->setText("wall too thin");
        QApplication::processEvents();
        button = dialog.GetColorButton()->grab().toImage();
        dialog.accept();
        return dialog.result() == QDialog::Accepted;
    });
    menu->actions().first()->trigger();
    tvSetEditRegionRunner(std::move(previousRunner));
    tvSetRegionColorChooser(std::move(previousChooser));
    ASSERT_FALSE(button.isNull());
    EXPECT_EQ(QColor(button.pixel(button.rect().center())), QColor(30, 160, 90));
    EXPECT_EQ(regions->GetAt(0)->GetStatus(), "Relevant");
    EXPECT_EQ(regions->GetAt(0)->GetComment(), "wall too thin");
    // Unselected again, the row shows the "Relevant" background, the new swatch and the comment.
    list.Deselect();
    list.clearSelection();
    QApplication::processEvents();
    const QImage edited = list.viewport()->grab().toImage();
    EXPECT_EQ(QColor(edited.pixel(cell.right() - 2, cell.center().y())), QColor(236, 255, 236));
    EXPECT_EQ(QColor(edited.pixel(swatch.center())), QColor(30, 160, 90));
    EXPECT_EQ(list.GetCellText(0, tvCriticalRegionListCtrl::ColComment), "wall too thin");
    app.SetLocateMode(false);
}

int main(int argc, char** argv) {
    // The 3D view renders into the off-screen context, which reads back the same under Xvfb or not.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
