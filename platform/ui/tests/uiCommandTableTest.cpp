#include "uiCommandActions.h"
#include "uiCommandTable.h"

#include <QAction>
#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

// The route of one frame: the view handles 10 and decides 11's state; the application handles 11 and
// 12 and disables 12; 13 is in no table.
struct RouteFixture : ::testing::Test {
    uiCommandTable view, app;
    uiCommandRoute route;
    std::vector<std::string> ran;
    bool viewAllows11 = true;

    void SetUp() override {
        view.Add(
            10, [this] { ran.push_back("view 10"); }, [](uiCommandState& s) { s.SetCheck(1); });
        view.Add(11, {}, [this](uiCommandState& s) { s.Enable(viewAllows11); });
        app.Add(10, [this] { ran.push_back("app 10"); });
        app.Add(11, [this] { ran.push_back("app 11"); });
        app.Add(
            12, [this] { ran.push_back("app 12"); },
            [](uiCommandState& s) {
                s.Enable(false);
                s.SetText("Twelve");
            });
        route.Push(&view);
        route.Push(&app);
    }
};

TEST_F(RouteFixture, FirstTableOnTheRouteHandlesAndUpdates) {
    struct Case {
        int id;
        bool enabled;
        std::optional<bool> checked;
    };
    const Case cases[] = {
        {10, true, true}, {11, true, std::nullopt}, {12, false, std::nullopt}, {13, false, std::nullopt}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        uiCommandState s = route.Update(c.id);
        EXPECT_EQ(s.IsEnabled(), c.enabled);
        EXPECT_EQ(s.Checked(), c.checked);
    }
    EXPECT_EQ(route.Update(12).Text(), std::optional<std::string>("Twelve"));
    EXPECT_TRUE(route.Execute(10));
    EXPECT_TRUE(route.Execute(11)); // the view only decides 11's state; the application runs it
    EXPECT_FALSE(route.Execute(13));
    EXPECT_EQ(ran, (std::vector<std::string>{"view 10", "app 11"}));
}

TEST_F(RouteFixture, ActionsFollowTheUpdateHandlers) {
    uiCommandActions actions(&route);
    QAction* a10 = actions.Action(10, "Ten", QKeySequence("Ctrl+T"));
    QAction* a11 = actions.Action(11, "Eleven");
    QAction* a12 = actions.Action(12, "12");
    EXPECT_EQ(actions.Action(10, "other"), a10);
    EXPECT_EQ(actions.Find(99), nullptr);
    EXPECT_TRUE(a10->isCheckable() && a10->isChecked());
    EXPECT_EQ(a10->shortcut(), QKeySequence("Ctrl+T"));
    EXPECT_TRUE(a11->isEnabled());
    EXPECT_FALSE(a12->isEnabled());
    EXPECT_EQ(a12->text(), "Twelve");

    // A menu about to show refreshes its items.
    QMenu menu;
    menu.addAction(a11);
    actions.WatchMenu(&menu);
    viewAllows11 = false;
    EXPECT_TRUE(a11->isEnabled());
    emit menu.aboutToShow();
    EXPECT_FALSE(a11->isEnabled());

    // The idle timer refreshes everything else.
    viewAllows11 = true;
    actions.SetIdleInterval(5);
    EXPECT_TRUE(QTest::qWaitFor([&] { return a11->isEnabled(); }, 2000));
    actions.SetIdleInterval(0);

    // A command disabled since the last refresh does not run.
    viewAllows11 = false;
    a11->trigger();
    a10->trigger();
    EXPECT_EQ(ran, (std::vector<std::string>{"view 10"}));
}
