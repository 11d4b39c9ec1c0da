/*
 * Starts the whole program through ProgramFixture with given arguments and checks the main window
 * from outside: menus, bars, route, hot keys and dialogs. Commands are run by number, as a menu
 * would run them, and the results are read back from the widgets. ScopedSink records message boxes
 * and gives scripted answers, while RunWithModal hands a dialog to a callback. The tests of one
 * run share a settings folder and an environment, so a test that changes docking or a variable
 * puts it back at its end.
 */
#include "CMainFrame.h"
#include "CNativeFormView.h"
#include "CNativeTVDoc.h"
#include "CNativeTVView.h"
#include "qmMetaDoc.h"
#include "qmMetaTool.h"
#include "pexVoxelDialogs.h"
#include "tvExportResults.h"
#include "tvImageCtrl.h"
#include "tvThicknessAtCoordDlg.h"
#include "tvReportAddAnalysisDlg.h"
#include "tvReportManagerDlg.h"
#include "tvSplitterWnd.h"
#include "uiMessageSink.h"
#include "tvMainResources.h"
#include "tvMainTestSupport.h"
#include "tvProgram.h"

#include "tv3DView.h"
#include "tvStatusBar.h"
#include "tvToolBar.h"
#include "uiCommandActions.h"
#include "uiTempConfig.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <unistd.h>

namespace {
// Start-up writes the settings file: every test of this program, and every run of the binary they make,
// keeps it in a folder of its own.
const uiTempConfig kConfig;

// Separators become "-", so one comparison covers the texts, their order and the dividing lines.
// The ampersands of the access keys stay in the text.
std::vector<std::string> Texts(const QList<QAction*>& actions) {
    std::vector<std::string> texts;
    for (QAction* a : actions)
        texts.push_back(a->isSeparator() ? "-" : a->text().toStdString());
    return texts;
}

} // namespace

TEST(CMainFrame, WithoutAFileTheShortMenuShows) {
    ProgramFixture p({});
    QMenuBar* bar = p.frame->menuBar();
    // A fatal check, because the lines below index the first entry, which an empty menu bar would
    // not have.
    ASSERT_EQ(bar->actions().size(), 1);
    EXPECT_EQ(bar->actions()[0]->text().toStdString(), "&File");
    EXPECT_EQ(Texts(bar->actions()[0]->menu()->actions()),
              (std::vector<std::string>{"&Import Results...", "-", "E&xit"}));
    EXPECT_TRUE(p.frame->isVisible());
    // The five tools are there from the start, before any model is open.
    EXPECT_EQ(p.app->GetToolCount(), 5);
}

TEST(CMainFrame, NoMenuBarStripsTheMenuToWhatIsLeft) {
    // The short menu has one popup: the positions 5, 4, 2 and 1 do not exist and are skipped.
    ProgramFixture p({"-nomenubar"});
    EXPECT_EQ(p.frame->menuBar()->actions().size(), 1);
}

TEST(CMainFrame, NineBarsAreMadeAndHiddenUntilADocumentOpens) {
    ProgramFixture p({});
    // Nine is the sum of the frame's three lists: six bars, two and one.
    ASSERT_EQ(p.frame->GetToolBars().size(), 9u);
    for (tvToolBar* bar : p.frame->GetToolBars()) {
        SCOPED_TRACE(bar->windowTitle().toStdString());
        EXPECT_FALSE(bar->isVisible());
        for (int id : bar->Buttons()) {
            // An entry of 0 is passed over. For the others Find must give an action, as its result
            // is used without a test.
            if (id == 0) continue;
            EXPECT_FALSE(p.frame->GetActions()->Find(id)->icon().isNull());
        }
    }
    EXPECT_EQ(p.frame->toolBarArea(p.frame->GetToolBar(59429)), Qt::RightToolBarArea);
    EXPECT_EQ(p.frame->GetToolBar(59428)->ToolMark(), 9);

    // The View menu's toggles show and hide the bars.
    p.frame->GetRoute().Execute(32981);
    // The frame's toggle table pairs 32981 with bar 59392. The bar was hidden, so one run shows
    // it, and the command's state must then be checked.
    EXPECT_TRUE(p.frame->GetToolBar(59392)->isVisible());
    EXPECT_EQ(p.frame->GetRoute().Update(32981).Checked(), std::optional<bool>(true));
    p.frame->GetRoute().Execute(32992);
    // Bar 59430 was not toggled before, so Show All must have brought it up with the rest of the
    // first list.
    EXPECT_TRUE(p.frame->GetToolBar(59430)->isVisible());

    tvStatusBar* status = p.frame->GetStatusBar();
    // The pane count is taken from the list of indicators, so it changes when that list does.
    EXPECT_EQ(status->PaneCount(), 9);
    EXPECT_EQ(status->GetBackgroundColor(), tvRGB(207, 207, 230));
}

TEST(CMainFrame, StatusBarCanBeLeftOutAndExitClosesOnlyOnYes) {
    ScopedSink shown;
    ProgramFixture p({"-nostatusbar"});
    EXPECT_FALSE(p.frame->GetStatusBar()->isVisible());
    // No (also the default, as an unattended run answers) keeps the program running.
    shown.sink->Script(uiAnswer::No);
    // The first question uses up the scripted No. The second finds no script and gets the default
    // answer, which has to keep the window open as well.
    p.frame->GetRoute().Execute(57665);
    EXPECT_TRUE(p.frame->isVisible());
    p.frame->GetRoute().Execute(57665);
    EXPECT_TRUE(p.frame->isVisible());
    // Two questions for two runs of the command: neither was skipped, and neither was asked twice.
    ASSERT_EQ(shown.sink->Shown().size(), 2u);
    const uiMessage& asked = shown.sink->Shown()[0];
    EXPECT_EQ(asked.id, 372);
    EXPECT_EQ(asked.text, "Do you really want to exit?");
    EXPECT_EQ(asked.buttons, uiButtons::YesNo);
    EXPECT_EQ(asked.defaultAnswer, uiAnswer::No);
    shown.sink->Script(uiAnswer::Yes);
    p.frame->GetRoute().Execute(57665);
    EXPECT_FALSE(p.frame->isVisible());
}

// With a model open the view's commands come first on the frame's route; printing stays the
// application's to allow, and closing the model takes the view's commands off again.
TEST(CMainFrame, TheOpenModelsViewHandlesItsCommandsFirst) {
    ProgramFixture p({});
    // Without a model the view's table is not on the route, and the command reads as disabled.
    EXPECT_FALSE(p.frame->GetRoute().Update(32993).IsEnabled());
    ASSERT_NE(p.app->OpenDocumentFile(TAVRIN_EXAMPLES "/plate_with_hole.stl"), nullptr);
    auto* view = dynamic_cast<tv3DView*>(p.frame->GetActiveTVView());
    ASSERT_NE(view, nullptr);
    // Comparing with an optional that holds false asks for more than "not checked": a check state
    // must have been given at all, so the view's table has answered.
    EXPECT_EQ(p.frame->GetRoute().Update(32993).Checked(), std::optional<bool>(false));
    EXPECT_TRUE(p.frame->GetRoute().Execute(32993));
    EXPECT_TRUE(view->IsClippingOn());
    EXPECT_EQ(p.frame->GetRoute().Update(32995).IsEnabled(), true);
    EXPECT_TRUE(p.frame->GetRoute().Update(57609).IsEnabled());
    p.app->SetLocateMode(true);
    // Locate mode must refuse print preview even though the model is open. The mode is switched
    // off again before the next opening.
    EXPECT_FALSE(p.frame->GetRoute().Update(57609).IsEnabled());
    p.app->SetLocateMode(false);
    ASSERT_NE(p.app->OpenDocumentFile(TAVRIN_EXAMPLES "/plate_with_hole.stl"), nullptr);
    // Clipping was switched on in the first view, so an unchecked state shows that the route now
    // reaches the newly opened one. The pointer view is not used after this second opening.
    EXPECT_EQ(p.frame->GetRoute().Update(32993).Checked(), std::optional<bool>(false));
}

TEST(CMainFrame, AnOpenModelHasItsFrameTheDocumentMenuAndTheBars) {
    ScopedSink shown;
    ProgramFixture p({});
    ASSERT_NE(p.app->OpenDocumentFile(TAVRIN_EXAMPLES "/plate_with_hole.stl"), nullptr);
    CChildFrame* child = p.frame->GetChildFrame();
    ASSERT_NE(child, nullptr);
    // The central widget, the frame shown and the frame commands go to must be one and the same
    // after an opening.
    EXPECT_EQ(p.frame->centralWidget(), child);
    EXPECT_EQ(p.frame->GetActiveFrame(), child);
    // The child frame's title is the file name without its extension, while the main window keeps
    // the program's name.
    EXPECT_EQ(child->windowTitle().toStdString(), "plate_with_hole");
    EXPECT_EQ(p.frame->windowTitle().toStdString(), "Tavrin");
    // The left pane shows the form view, closed; the 3D view takes the rest.
    ASSERT_NE(child->GetNativeFormView(), nullptr);
    EXPECT_EQ(child->GetFormView(), child->GetNativeFormView());
    EXPECT_EQ(child->GetNativeFormView()->GetBackgroundColor(), tvRGB(61, 61, 110));
    EXPECT_EQ(child->GetSplitter()->GetColumnWidth(0), 0);
    EXPECT_EQ(p.app->GetActiveTVView(), child->GetTVView());
    // With the left column at width 0, the 3D view must have more than half of the frame.
    EXPECT_GT(child->GetTVWidget()->width(), child->width() / 2);

    std::vector<std::string> popups;
    for (QAction* a : p.frame->menuBar()->actions())
        popups.push_back(a->text().toStdString());
    // Five popups in place of the single one shown without a model.
    EXPECT_EQ(popups, (std::vector<std::string>{"&File", "&Analyze", "&View", "&Tools", "&Help"}));
    for (int id : {59392, 59424, 59425, 59426, 59427, 59430})
        EXPECT_TRUE(p.frame->GetToolBar(id)->isVisible()) << id;
    // Bars 59428 and 59429 wait for a tool, and 59431 for the QA test mode, so an opening alone
    // must not show them.
    for (int id : {59428, 59429, 59431})
        EXPECT_FALSE(p.frame->GetToolBar(id)->isVisible()) << id;

    // Starting the thickness checker shows Probe and Locate; stopping it hides them.
    RunCalculatingMethod(p.frame, 32790);
    // If the tool did not start, the ids of the messages shown are printed, since a refusal would
    // be seen there.
    ASSERT_EQ(p.app->GetCurrentToolName(), "Thickness Checker")
        << ::testing::PrintToString(shown.sink->ShownIds());
    EXPECT_TRUE(p.frame->GetToolBar(59428)->isVisible());
    EXPECT_TRUE(p.frame->GetToolBar(59429)->isVisible());
    // The command that starts the checker also stops it when it is run again.
    RunCalculatingMethod(p.frame, 32790);
    EXPECT_FALSE(p.frame->GetToolBar(59429)->isVisible());

    // Locate mode switches the splitter's bar on; leaving it switches it off.
    RunCalculatingMethod(p.frame, 32790);
    // 32956 switches locate mode both ways. The splitter is brought up to date by a direct call
    // after switching on; after switching off it is checked without one.
    p.frame->GetRoute().Execute(32956);
    child->SyncLocateMode();
    EXPECT_TRUE(child->GetSplitter()->IsBarEnabled());
    p.frame->GetRoute().Execute(32956);
    EXPECT_FALSE(child->GetSplitter()->IsBarEnabled());
    // Covers the whole test: none of the steps above may have shown a message.
    EXPECT_TRUE(shown.sink->Shown().empty());
}

TEST(CMainFrame, PrintHotKeysReachTheViewsPrintCommands) {
    ProgramFixture p({});
    ASSERT_NE(p.app->OpenDocumentFile(TAVRIN_EXAMPLES "/plate_with_hole.stl"), nullptr);
    CNativeTVView* view = p.app->GetActiveTVView();
    ASSERT_NE(view, nullptr);
    std::vector<int> ran;
    // Recording handlers take the print commands in the view's own table, so the test sees which
    // command a key reached and nothing is printed.
    for (int id : {57607, 57609})
        view->GetCommands().Add(id, [&ran, id] { ran.push_back(id); });
    p.frame->OnHotKey(tvHotKey::Print);
    p.frame->OnHotKey(tvHotKey::PrintPreview);
    // The list is compared in order, so each key must have reached its own command, and just once.
    EXPECT_EQ(ran, (std::vector<int>{57607, 57609}));
    // Not while critical regions are being located.
    p.app->SetLocateMode(true);
    p.frame->OnHotKey(tvHotKey::Print);
    // Still the two entries from before, so the key pressed in locate mode ran nothing.
    EXPECT_EQ(ran.size(), 2u);
}

TEST(CMainFrame, PrintPreviewTakesMenuAndBarsAwayAndGivesThemBack) {
    ProgramFixture p({});
    ASSERT_NE(p.app->OpenDocumentFile(TAVRIN_EXAMPLES "/plate_with_hole.stl"), nullptr);
    // The starting values are the opposite of what is expected later, so the checks fail if the
    // timer never fires.
    int menusDuring = -1;
    bool barsDuring = true, previewFlag = false;
    // OnHotKey returns after the preview is closed, so the state during the preview is read by a
    // timer inside the dialog's own event loop. The timer also closes the dialog; without that the
    // test would wait forever.
    QTimer::singleShot(200, [&] {
        menusDuring = static_cast<int>(p.frame->menuBar()->actions().size());
        barsDuring = p.frame->GetToolBar(59392)->isVisible();
        previewFlag = p.app->GetActiveTVView()->IsPrintPreview();
        if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
    });
    p.frame->OnHotKey(tvHotKey::PrintPreview);
    EXPECT_EQ(menusDuring, 0);
    EXPECT_FALSE(barsDuring);
    EXPECT_TRUE(previewFlag);
    EXPECT_FALSE(p.app->GetActiveTVView()->IsPrintPreview());
    // Five popups again: the document menu has come back, not the short one with its single popup.
    EXPECT_EQ(p.frame->menuBar()->actions().size(), 5);
    EXPECT_TRUE(p.frame->GetToolBar(59392)->isVisible());
}

TEST(CMainFrame, AFailedOpeningKeepsTheModelThatIsOpen) {
    ScopedSink shown;
    ProgramFixture p({});
    ASSERT_NE(p.app->OpenDocumentFile(TAVRIN_EXAMPLES "/plate_with_hole.stl"), nullptr);
    CChildFrame* child = p.frame->GetChildFrame();
    EXPECT_EQ(p.app->OpenDocumentFile("/nowhere/part.stl"), nullptr);
    // The same pointer as before, so the frame was kept and not replaced by another on the same
    // model.
    EXPECT_EQ(p.frame->GetChildFrame(), child);
    EXPECT_EQ(p.frame->GetActiveFrame(), child);
    EXPECT_TRUE(p.frame->GetToolBar(59392)->isVisible());
}

TEST(CMainFrame, AnImportedExchangeFileMakesItsToolCurrentOnTheNewModel) {
    ScopedSink shown;
    ProgramFixture p({});
    ASSERT_NE(p.app->OpenDocumentFile(TAVRIN_EXAMPLES "/plate_with_hole.stl"), nullptr);
    RunCalculatingMethod(p.frame, 32790);
    ASSERT_EQ(p.app->GetCurrentToolName(), "Thickness Checker");
    // The process id in the name keeps test runs at the same time from writing each other's file.
    const std::string path =
        (std::filesystem::temp_directory_path() / ("cm_import_" + std::to_string(getpid()) + ".tvx"))
            .string();
    // Exported while the checker is still current, so that the file has an analysis to bring back.
    ASSERT_TRUE(tvExportResults(*p.app, path));
    RunCalculatingMethod(p.frame, 32790); // stopped: the import alone makes it current again
    ASSERT_FALSE(p.app->HasCurrentTool());

    CChildFrame* before = p.frame->GetChildFrame();
    ASSERT_NE(p.app->OpenDocumentFile(path), nullptr);
    // ShowFrame receives the new frame while the old one still exists, so the two addresses differ
    // even though the old one is deleted afterwards.
    EXPECT_NE(p.frame->GetChildFrame(), before);
    EXPECT_EQ(p.frame->GetChildFrame()->windowTitle().toStdString(), "cm_import_" + std::to_string(getpid()));
    ASSERT_EQ(p.app->GetCurrentToolName(), "Thickness Checker");
    qmMetaDoc* doc = p.app->GetCurrentTool()->GetActiveDoc();
    ASSERT_NE(doc, nullptr);
    EXPECT_TRUE(doc->HasResults());
    // The restored results must belong to the model opened from the file, not to the one that was
    // open at the export.
    EXPECT_EQ(doc->GetDocument(), p.app->GetActiveDocument());
    EXPECT_TRUE(p.frame->GetToolBar(59429)->isVisible()); // Locate, shown for the restored tool
    EXPECT_TRUE(shown.sink->Shown().empty());
    std::filesystem::remove(path);
}

TEST(CMainFrame, QaTestModeShowsTheQaBarWithAModel) {
    // Set before the model is opened, because ShowFrame reads the variable at that moment. The
    // inner scope ends this program before the value changes.
    setenv("QA_TESTING", "QUINT906", 1);
    {
        ProgramFixture p({});
        ASSERT_NE(p.app->OpenDocumentFile(TAVRIN_EXAMPLES "/plate_with_hole.stl"), nullptr);
        EXPECT_TRUE(p.frame->GetToolBar(59431)->isVisible());
    }
    // Differs from the code in its last digit, which shows that the whole string is compared.
    setenv("QA_TESTING", "QUINT907", 1);
    {
        ProgramFixture p({});
        ASSERT_NE(p.app->OpenDocumentFile(TAVRIN_EXAMPLES "/plate_with_hole.stl"), nullptr);
        EXPECT_FALSE(p.frame->GetToolBar(59431)->isVisible());
    }
    // The environment belongs to the process, so a value left here would reach the tests that
    // follow.
    unsetenv("QA_TESTING");
}

TEST(CMainFrame, TheDockAreasPopupTogglesTheBars) {
    ProgramFixture p({});
    // The frame is the menu's parent, yet the caller owns the menu. As popup is declared after p,
    // it is deleted first and takes itself off the frame's children.
    std::unique_ptr<QMenu> popup(p.frame->createPopupMenu());
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(Texts(popup->actions()), (std::vector<std::string>{"Standard", "Report", "Analyze", "View",
                                                                 "Standard Views", "Clip", "-", "Show All"}));
    // The third entry, "Analyze", is the action of the toggle for bar 59425, which starts hidden
    // and so must be visible afterwards.
    popup->actions()[2]->trigger();
    EXPECT_TRUE(p.frame->GetToolBar(59425)->isVisible());
}

TEST(CMainFrame, TheBarsDockingIsKeptForTheNextRun) {
    {
        // When this scope ends the frame is destroyed, and its destructor stores the docking that
        // the second program reads.
        ProgramFixture p({});
        p.frame->removeToolBar(p.frame->GetToolBar(59426));
        p.frame->addToolBar(Qt::BottomToolBarArea, p.frame->GetToolBar(59426));
        // removeToolBar also hides the bar. It is shown again so that the stored state has it
        // visible, which gives the later check for a hidden bar its meaning.
        p.frame->GetToolBar(59426)->show();
    }
    ProgramFixture again({});
    EXPECT_EQ(again.frame->toolBarArea(again.frame->GetToolBar(59426)), Qt::BottomToolBarArea);
    EXPECT_FALSE(again.frame->GetToolBar(59426)->isVisible()); // bars still wait for a model
    // The later tests of this run find the bars where they start.
    again.frame->removeToolBar(again.frame->GetToolBar(59426));
    // Back to the top area, which is stored in turn when this second program ends.
    again.frame->addToolBar(Qt::TopToolBarArea, again.frame->GetToolBar(59426));
}

TEST(CMainFrame, AcceleratorsLeaveTheHotKeysAndEditKeysToTheirOwners) {
    // Collects the commands with the same condition as AddAccelerators, so the list is what the
    // frame makes shortcuts for.
    std::vector<int> made;
    for (const tvAccelerator& a : tvMainAccelerators())
        if (!tvIsMainHotKey(QKeySequence(QString::fromLatin1(a.keys))) && !tvIsEditCommand(a.command))
            made.push_back(a.command);
    EXPECT_EQ(made, (std::vector<int>{57601, 32796, 57669, 57680, 57681}));
    // Of the 21 entries five get a shortcut, and the other 16 stay with the hot keys or the edit
    // controls.
    EXPECT_EQ(tvMainAccelerators().size(), 21u);
}

// The menus' report commands and the voxel comparator's command open their dialogs on the open model.
TEST(CMainFrame, TheReportAndComparatorCommandsOpenTheirDialogs) {
    ScopedSink shown;
    ProgramFixture p({});
    ASSERT_NE(p.app->OpenDocumentFile(TAVRIN_EXAMPLES "/plate_with_hole.stl"), nullptr);
    // The store belongs to the open document, so the reference is good as long as this test opens
    // no other model.
    tvReportStore& store = p.app->GetActiveDocument()->GetReportStore();

    // Report Manager of an empty store only says so.
    RunWithModal<tvReportManagerDlg>(p.frame, 33011,
                                     [](tvReportManagerDlg* dlg) { EXPECT_EQ(dlg, nullptr); });
    // The callback got null because no dialog came up. The message is the whole answer to an empty
    // store.
    EXPECT_EQ(shown.sink->ShownIds(), std::vector<int>{tvStrNoReportData});

    // Add to Report shows the view's picture; OK adds the entry.
    RunWithModal<tvReportAddAnalysisDlg>(p.frame, 33010, [](tvReportAddAnalysisDlg* dlg) {
        ASSERT_NE(dlg, nullptr);
        EXPECT_TRUE(dlg->Image()->HasImage());
        dlg->TitleEdit()->setText("Plate");
        dlg->accept();
    });
    // Fatal if the entry is missing, since the next step expects the manager to open on a store
    // that has one.
    ASSERT_EQ(store.Count(), 1);
    RunWithModal<tvReportManagerDlg>(p.frame, 33011,
                                     [](tvReportManagerDlg* dlg) { EXPECT_NE(dlg, nullptr); });

    // Thickness at Coordinates reads the checker's value at the typed point.
    RunCalculatingMethod(p.frame, 32790);
    RunWithModal<tvThicknessAtCoordDlg>(p.frame, 33007, [](tvThicknessAtCoordDlg* dlg) {
        ASSERT_NE(dlg, nullptr);
        dlg->CoordinatesEdit()->setText("0, 0, 0");
        // Accepting reads the typed point and fills in the result, so both checks below come after
        // it, while the dialog is still there.
        dlg->accept();
        EXPECT_FALSE(dlg->ResultEdit()->text().isEmpty());
        EXPECT_TRUE(dlg->isVisible()); // OK keeps it open for the next point
    });
    RunCalculatingMethod(p.frame, 32790); // the checker stops again

    // Voxel Comparator asks for its two files first.
    RunWithModal<pexVoxelComparatorDlg>(p.frame, 32795,
                                        [](pexVoxelComparatorDlg* dlg) { EXPECT_NE(dlg, nullptr); });
    // Still the single message from the beginning, so none of the later dialogs added one.
    EXPECT_EQ(shown.sink->ShownIds(), std::vector<int>{tvStrNoReportData});
}
