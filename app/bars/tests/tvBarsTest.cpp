/*
 * Drives the bars and small controls through real widgets and checks what they hold afterwards:
 * pane texts, geometry, visibility, actions and colours. Each resource-based test first registers
 * its own strings, menus or tool-bar layouts under ids made up for it, then builds the control
 * from those ids. Registrations, the decimal places and the bitmap source are set through free
 * functions and not on the control, so the tests use separate ids and set the last two again
 * before they end. Window tests show their window and run the event loop before they read any
 * geometry.
 */
#include "tvEdit.h"
#include "tvLabel.h"
#include "tvMenu.h"
#include "tvStatusBar.h"
#include "tvTabCtrl.h"
#include "tvToolBar.h"
#include "tvToolTipCtrl.h"

#include "tvDisplayPrecision.h"
#include "uiCommandActions.h"
#include "uiStringTable.h"

#include <QAction>
#include <QApplication>
#include <QKeySequence>
#include <QMainWindow>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QTabBar>

#include <gtest/gtest.h>

namespace {
// Blank texts serve purely as rulers: the bar measures each one in its font to fix the width of a
// pane, so a longer run gives a wider pane.
const uiStringEntry kIndicators[] = {
    {9901, "            "},
    {9902, "                "},
    {9903, "                    "},
};

// A bar of nine panes as the main frame makes it: message pane, then label / value panes.
std::unique_ptr<tvStatusBar> MakeBar(QWidget* host) {
    // The texts must be registered before SetIndicators, which looks each id up and gives up at
    // the first one with an empty text.
    uiRegisterStrings(kIndicators);
    auto bar = std::make_unique<tvStatusBar>(host);
    EXPECT_TRUE(bar->SetIndicators({0, 9902, 9901, 9902, 9901, 9902, 9903, 9903, 9903}));
    // The pane count bounds the loop in SetPanesStyle and starts at 0, so without this call the
    // next one would leave the panes bordered.
    bar->SetPaneCount(9);
    bar->SetPanesStyle(tvPaneStyle::NoBorders);
    // The value edits copy this colour when they are created, so it has to be set before the first
    // read-out.
    bar->SetBackgroundColor(tvRGB(207, 207, 230));
    return bar;
}
} // namespace

TEST(tvStatusBar, FirstReadoutCreatesTheValueEditsThenOnlyTheirTextsChange) {
    QMainWindow window;
    auto owned = MakeBar(&window);
    // The main window takes ownership of its status bar, so the unique pointer has to let go of it
    // first.
    tvStatusBar* bar = owned.release();
    window.setStatusBar(bar);
    window.resize(900, 300);
    window.show();
    QApplication::processEvents();
    // Three places make 2.5 read "2.500"; the read-out takes the setting each time it formats a
    // value.
    tvSetDecimalPlaces(3);

    EXPECT_FALSE(bar->HasValueEdits());
    bar->ClearReadout(); // before the first read-out: panes only, no edits made
    EXPECT_FALSE(bar->HasValueEdits());

    // A thickness read-out has no contact distance, so edit 0 over pane 2 stays blank while edits
    // 1 to 4 take the thickness and the three coordinates.
    bar->ShowThicknessReadout(2.5, {1.0, -2.0, 3.25});
    ASSERT_TRUE(bar->HasValueEdits());
    tvEdit* first[5];
    for (int i = 0; i < 5; ++i)
        first[i] = bar->ValueEdit(i);
    EXPECT_EQ(bar->GetPaneText(3), "Thickness: ");
    EXPECT_EQ(bar->GetPaneText(5), "Coordinates: ");
    EXPECT_EQ(first[1]->text().toStdString(), "2.500");
    // The coordinates go through another formatter than the thickness, so they are compared
    // without surrounding blanks.
    EXPECT_EQ(first[2]->text().trimmed().toStdString(), "1.000");
    EXPECT_EQ(first[3]->text().trimmed().toStdString(), "-2.000");
    EXPECT_EQ(first[4]->text().trimmed().toStdString(), "3.250");
    EXPECT_EQ(first[0]->GetBackgroundColor(), tvRGB(207, 207, 230));

    // The second read-out must reuse the same five edits: a changed pointer here would mean that
    // they were created again on top of the old ones.
    bar->ShowSphereReadout(1.25, 4.0, {0, 0, 0});
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(bar->ValueEdit(i), first[i]);
    EXPECT_EQ(bar->GetPaneText(1), "Contact Distance: ");
    EXPECT_EQ(bar->GetPaneText(3), "Diameter:");
    EXPECT_EQ(first[0]->text().toStdString(), "1.250");
    EXPECT_EQ(first[1]->text().toStdString(), "4.000");

    // Clearing empties labels and edits but keeps the edit objects, so the pointers in first stay
    // valid.
    bar->ClearReadout();
    EXPECT_EQ(bar->GetPaneText(1), "");
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(first[i]->text().isEmpty());
    // Later tests should not run with this test's three places.
    tvSetDecimalPlaces(2);
}

TEST(tvStatusBar, ValueEditsMoveWithTheirPanes) {
    QMainWindow window;
    tvStatusBar* bar = MakeBar(&window).release();
    window.setStatusBar(bar);
    window.resize(900, 300);
    window.show();
    QApplication::processEvents();
    bar->ShowThicknessReadout(1.0, {0, 0, 0});
    // The bar is narrowed and then widened, so the edits have to follow their panes in both
    // directions.
    for (int width : {900, 700, 1100}) {
        SCOPED_TRACE(width);
        window.resize(width, 300);
        // Lets the resize reach the bar, whose resizeEvent places the edits anew.
        QApplication::processEvents();
        // Edit 1 is the one over pane 4, so these two rectangles belong together.
        const QRect pane = bar->PaneRect(4);
        const QRect edit = bar->ValueEdit(1)->geometry();
        // Borderless pane: inset by the edge sideways and by one pixel up and down.
        EXPECT_EQ(edit.left(), pane.left() + 2);
        // QRect::right() is inclusive on both sides: a pane at 100 with width 80 ends at 179, and
        // its edit at 102 with width 76 ends at 177.
        EXPECT_EQ(edit.right(), pane.right() - 2);
        EXPECT_EQ(edit.top(), pane.top() + 1);
        EXPECT_TRUE(bar->ValueEdit(1)->isVisible());
    }
}

TEST(tvTabCtrl, PagesShowOneAtATimeAndRemovingFallsBackToTheLast) {
    QWidget form;
    form.resize(400, 400);
    tvTabCtrl tabs(&form);
    tabs.move(10, 10);
    QWidget* a = new QWidget;
    a->resize(100, 80);
    QWidget* b = new QWidget;
    b->resize(150, 60);
    form.show();
    ASSERT_TRUE(tabs.AddPage(a, 11, "Method"));
    ASSERT_TRUE(tabs.AddPage(b, 12, "Colour"));
    EXPECT_EQ(a->parentWidget(), &form); // the form's child, not the tab control's
    EXPECT_FALSE(a->isVisible());
    EXPECT_TRUE(b->isVisible());
    // The area takes the largest width and the largest height separately: 100 x 80 and 150 x 60
    // give 150 x 80, which is the size of neither page.
    EXPECT_EQ(tabs.DisplayArea().size(), QSize(150, 80));
    EXPECT_EQ(b->geometry(), tabs.DisplayArea());

    // Changing the tab bar directly takes the path of a user's click, through currentChanged,
    // which AddPage and RemovePage block.
    tabs.TabBar()->setCurrentIndex(0);
    EXPECT_TRUE(a->isVisible() && a->isEnabled());
    EXPECT_FALSE(b->isVisible() || b->isEnabled());

    // An id never added: the current page is hidden and the last one shown.
    EXPECT_TRUE(tabs.RemovePage(99));
    // Both pages are still there; page 12 shows because it is the last one, although page 11 was
    // current.
    EXPECT_EQ(tabs.CurrentPageId(), 12);
    EXPECT_TRUE(b->isVisible());
    EXPECT_FALSE(a->isVisible());

    EXPECT_TRUE(tabs.RemovePage(12));
    EXPECT_TRUE(tabs.RemovePage(11));
    EXPECT_EQ(tabs.PageCount(), 0);
    // Removed pages are hidden but not deleted, as the form still owns them, so both pointers can
    // still be used.
    EXPECT_FALSE(a->isVisible() || b->isVisible());
    EXPECT_FALSE(tabs.AddPage(nullptr, 13, "None"));
}

TEST(tvToolBar, ImagesComeFromTheStripWithTheGreyRecoloured) {
    const int buttons = 3;
    tvSetToolBarBitmapSource([&](int id) {
        // Id 404 plays the bitmap that cannot be loaded.
        if (id == 404) return QImage();
        QImage strip(kToolBarImageWidth * buttons, kToolBarImageHeight, QImage::Format_RGB888);
        strip.fill(QColor(192, 192, 192));
        QPainter p(&strip);
        // Four by four pixels in the first image are one step of blue off the button grey, so an
        // exact comparison has to leave them alone.
        p.fillRect(2, 2, 4, 4, QColor(192, 192, 193));
        return strip;
    });
    // The 0 among the command ids makes a separator, which is why the bar has four actions but the
    // strip has three images.
    tvRegisterToolBarResources({{7001, {101, 0, 102, 103}}});
    uiRegisterStrings(std::initializer_list<uiStringEntry>{{9910, "Tests"}});
    uiCommandRoute route;
    uiCommandActions actions(&route);
    QMainWindow window;
    auto* bar = new tvToolBar(&actions);
    ASSERT_TRUE(bar->CreateBar(&window, 7001, 59500, 9910));
    EXPECT_EQ(bar->windowTitle().toStdString(), "Tests");
    EXPECT_EQ(bar->actions().size(), 4); // three buttons and a separator

    std::vector<QPixmap> list;
    ASSERT_TRUE(tvToolBar::LoadImageList(1, &list));
    ASSERT_EQ(list.size(), 3u);
    const QImage image = list[0].toImage();
    const QColor face = QApplication::palette().color(QPalette::Button);
    EXPECT_EQ(image.pixelColor(10, 10), face);
    EXPECT_EQ(image.pixelColor(3, 3), QColor(192, 192, 193));
    EXPECT_TRUE(bar->SetImages(1, 2, 3));
    // The icon is read from the shared command action and not from the bar: setting a bar's images
    // changes the action itself.
    EXPECT_FALSE(actions.Find(102)->icon().isNull());
    // One missing bitmap among the three ids is enough to fail.
    EXPECT_FALSE(bar->SetImages(1, 404, 3));

    tvToolBar unknown(&actions);
    EXPECT_FALSE(unknown.CreateBar(&window, 7999, 59501, 9910));
    // Replaces the lambda by an empty source, so that it does not serve later tests.
    tvSetToolBarBitmapSource({});
}

TEST(tvMenu, PositionsAreDeletedFromTheLoadedTree) {
    tvRegisterMenuResources(
        {{7100,
          {tvMenuItem::Popup("&File", {tvMenuItem::Command(1, "&Open...\tCtrl+O"), tvMenuItem::Separator(),
                                       tvMenuItem::Command(2, "E&xit")}),
           tvMenuItem::Popup("&Tools", {tvMenuItem::Command(3, "&Gap")})}}});
    tvMenu menu;
    ASSERT_TRUE(menu.LoadMenu(7100));
    EXPECT_TRUE(menu.DeleteAt(1));
    // The tree had two popups; with the second one gone, position 1 is past the end.
    EXPECT_FALSE(menu.DeleteAt(1));
    // Removes Open from the File popup, which leaves the separator and Exit for the built menu.
    EXPECT_TRUE(menu.PopupAt(0)->DeleteAt(0));
    EXPECT_FALSE(menu.PopupAt(0)->DeleteAt(5));

    uiCommandRoute route;
    uiCommandActions actions(&route);
    QMenuBar bar;
    menu.Build(&bar, &actions);
    ASSERT_EQ(bar.actions().size(), 1);
    const QList<QAction*> items = bar.actions()[0]->menu()->actions();
    ASSERT_EQ(items.size(), 2);
    EXPECT_TRUE(items[0]->isSeparator());
    EXPECT_EQ(items[1]->text().toStdString(), "E&xit");

    tvMenu unknown;
    EXPECT_FALSE(unknown.LoadMenu(7199));
    EXPECT_EQ(unknown.Count(), 0);
}

TEST(tvSmallControls, ColoursCursorAndTips) {
    tvLabel label;
    EXPECT_EQ(label.GetTextColor(), tvRGB(255, 255, 255));
    label.SetHandCursor(true);
    EXPECT_EQ(label.cursor().shape(), Qt::PointingHandCursor);
    label.SetHandCursor(false);
    EXPECT_EQ(label.cursor().shape(), Qt::ArrowCursor);

    tvEdit edit;
    EXPECT_FALSE(edit.HasBrush());
    edit.SetBackgroundColor(tvRGB(1, 2, 3));
    EXPECT_TRUE(edit.HasBrush());
    EXPECT_EQ(edit.palette().color(QPalette::Base), QColor(1, 2, 3));

    QWidget page;
    auto* button = new QPushButton(&page);
    // The tip control is given numeric ids, and the widget carries its id as its object name; 1299
    // names no widget, so adding it fails.
    button->setObjectName("1201");
    tvToolTipCtrl tips(&page);
    static const char kTip[] = "Remembered";
    EXPECT_TRUE(tips.AddTool(1201, kTip, false));
    EXPECT_FALSE(tips.AddTool(1299, "none", true));
    // The relayed text replaces the tip for the moment, and the next plain relay brings the
    // remembered one back.
    tips.RelayEventWithText(nullptr, 1201, "Now");
    EXPECT_EQ(tips.ToolText(1201).toStdString(), "Now");
    tips.RelayEvent(nullptr);
    EXPECT_EQ(tips.ToolText(1201).toStdString(), "Remembered");
}

// Ctrl+T is on the list of main hot keys and Ctrl+O is not, so the two items show both outcomes of
// the same "\t" syntax.
TEST(tvMenu, HotKeysAreShownNotTakenOtherKeysAreShortcuts) {
    tvRegisterMenuResources({{7101,
                              {tvMenuItem::Popup("&File", {tvMenuItem::Command(1, "&Open...\tCtrl+O"),
                                                           tvMenuItem::Command(2, "&Thickness\tCtrl+T")})}}});
    tvMenu menu;
    ASSERT_TRUE(menu.LoadMenu(7101));
    uiCommandRoute route;
    uiCommandActions actions(&route);
    QMenuBar bar;
    menu.Build(&bar, &actions);
    const QList<QAction*> items = bar.actions()[0]->menu()->actions();
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items[0]->shortcut(), QKeySequence("Ctrl+O"));
    EXPECT_TRUE(items[1]->shortcut().isEmpty());
    EXPECT_EQ(items[1]->text().toStdString(), "&Thickness\tCtrl+T");
}
