#include "CMainFrame.h"
#include "tvMainResources.h"
#include "tvProgram.h"

#include "tv3DView.h"
#include "tvStatusBar.h"
#include "tvToolBar.h"
#include "uiCommandActions.h"
#include "uiTempConfig.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>

#include <gtest/gtest.h>

namespace {
// Start-up writes the settings file: every test of this program, and every run of the binary they make,
// keeps it in a folder of its own.
const uiTempConfig kConfig;

std::vector<std::string> Texts(const QList<QAction*>& actions) {
    std::vector<std::string> texts;
    for (QAction* a : actions)
        texts.push_back(a->isSeparator() ? "-" : a->text().toStdString());
    return texts;
}

// Start-up with the real main frame and the program's other parts, without splash or batch job.
struct ProgramFixture {
    std::unique_ptr<CNativeTVApp> app;
    CMainFrame* frame = nullptr;
    explicit ProgramFixture(const std::vector<std::string>& args) {
        tvAppParts parts = tvMakeProgramParts();
        parts.showSplash = {};
        parts.mainFrame = [this](CNativeTVApp& a) {
            auto f = std::make_unique<CMainFrame>();
            f->AddCommandTable(&a.GetCommands());
            frame = f.get();
            return f;
        };
        app = std::make_unique<CNativeTVApp>(std::move(parts));
        EXPECT_TRUE(app->InitInstance(args));
    }
};
} // namespace

TEST(CMainFrame, WithoutAFileTheShortMenuShows) {
    ProgramFixture p({});
    QMenuBar* bar = p.frame->menuBar();
    ASSERT_EQ(bar->actions().size(), 1);
    EXPECT_EQ(bar->actions()[0]->text().toStdString(), "&File");
    EXPECT_EQ(Texts(bar->actions()[0]->menu()->actions()),
              (std::vector<std::string>{"&Import Results...", "-", "E&xit"}));
    EXPECT_TRUE(p.frame->isVisible());
    EXPECT_EQ(p.app->GetToolCount(), 5);
}

TEST(CMainFrame, NoMenuBarStripsTheMenuToWhatIsLeft) {
    // The short menu has one popup: the positions 5, 4, 2 and 1 do not exist and are skipped.
    ProgramFixture p({"-nomenubar"});
    EXPECT_EQ(p.frame->menuBar()->actions().size(), 1);
}

TEST(CMainFrame, NineBarsAreMadeAndHiddenUntilADocumentOpens) {
    ProgramFixture p({});
    ASSERT_EQ(p.frame->GetToolBars().size(), 9u);
    for (tvToolBar* bar : p.frame->GetToolBars()) {
        SCOPED_TRACE(bar->windowTitle().toStdString());
        EXPECT_FALSE(bar->isVisible());
        for (int id : bar->Buttons()) {
            if (id == 0) continue;
            EXPECT_FALSE(p.frame->GetActions()->Find(id)->icon().isNull());
        }
    }
    EXPECT_EQ(p.frame->toolBarArea(p.frame->GetToolBar(59429)), Qt::RightToolBarArea);
    EXPECT_EQ(p.frame->GetToolBar(59428)->ToolMark(), 9);

    // The View menu's toggles show and hide the bars.
    p.frame->GetRoute().Execute(32981);
    EXPECT_TRUE(p.frame->GetToolBar(59392)->isVisible());
    EXPECT_EQ(p.frame->GetRoute().Update(32981).Checked(), std::optional<bool>(true));
    p.frame->GetRoute().Execute(32992);
    EXPECT_TRUE(p.frame->GetToolBar(59430)->isVisible());

    tvStatusBar* status = p.frame->GetStatusBar();
    EXPECT_EQ(status->PaneCount(), 9);
    EXPECT_EQ(status->GetBackgroundColor(), tvRGB(207, 207, 230));
}

TEST(CMainFrame, StatusBarCanBeLeftOutAndExitCloses) {
    ProgramFixture p({"-nostatusbar"});
    EXPECT_FALSE(p.frame->GetStatusBar()->isVisible());
    p.frame->GetRoute().Execute(57665);
    EXPECT_FALSE(p.frame->isVisible());
}

// With a model open the view's commands come first on the frame's route; printing stays the
// application's to allow, and closing the model takes the view's commands off again.
TEST(CMainFrame, TheOpenModelsViewHandlesItsCommandsFirst) {
    ProgramFixture p({});
    EXPECT_FALSE(p.frame->GetRoute().Update(32993).IsEnabled());
    ASSERT_NE(p.app->OpenDocumentFile(TAVRIN_EXAMPLES "/plate_with_hole.stl"), nullptr);
    auto* view = dynamic_cast<tv3DView*>(p.frame->GetActiveTVView());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(p.frame->GetRoute().Update(32993).Checked(), std::optional<bool>(false));
    EXPECT_TRUE(p.frame->GetRoute().Execute(32993));
    EXPECT_TRUE(view->IsClippingOn());
    EXPECT_EQ(p.frame->GetRoute().Update(32995).IsEnabled(), true);
    EXPECT_TRUE(p.frame->GetRoute().Update(57609).IsEnabled());
    p.app->SetLocateMode(true);
    EXPECT_FALSE(p.frame->GetRoute().Update(57609).IsEnabled());
    p.app->SetLocateMode(false);
    ASSERT_NE(p.app->OpenDocumentFile(TAVRIN_EXAMPLES "/plate_with_hole.stl"), nullptr);
    EXPECT_EQ(p.frame->GetRoute().Update(32993).Checked(), std::optional<bool>(false));
}
