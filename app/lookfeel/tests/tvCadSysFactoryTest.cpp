/*
 * Checks that a CAD name leads to the right look-and-feel on the right view. tvCreateCadSystem
 * either keeps the object its host already has or puts a new one there, bound to that host's
 * camera. Further tests cover the exit routine, which empties the hosts, and the active view
 * source, which is shared by the whole program and has to be cleared again. The others compare the
 * colour sets and look at navigation and cursors, where the neutral look-and-feel leaves the
 * cursor alone and the emulations set it by mode.
 */
#include "tvCadSysFactory.h"
#include "tvCadViewHost.h"
#include "tvCatiaSys.h"
#include "tvDefaultSys.h"
#include "tvICadUIParameters.h"
#include "tvProESys.h"
#include "uiInput.h"

#include "lmoCamera.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace {

// A 3D view as the factory sees it: its own camera (no GL context needed for the camera's values).
struct FakeView {
    // Members are built in the order of their declaration and destroyed in reverse, so camera must
    // stay declared before host: the host then never holds the address of a camera that is already
    // gone.
    FakeView() : camera(nullptr, 640, 480), host(tvCadViewBinding{nullptr, &camera, nullptr}) {}
    lmoCamera camera;
    tvCadViewHost host;
};

// GetTransformations is called on the concrete classes, so each is tried in turn. A look-and-feel
// of another class gives null and fails the camera comparisons until it is added here.
lmoCamera* BoundCamera(const tvICadSys* cadSys) {
    if (auto* d = dynamic_cast<const tvDefaultSys*>(cadSys)) return d->GetTransformations().GetCamera();
    if (auto* c = dynamic_cast<const tvCatiaSys*>(cadSys)) return c->GetTransformations().GetCamera();
    if (auto* p = dynamic_cast<const tvProESys*>(cadSys)) return p->GetTransformations().GetCamera();
    return nullptr;
}

TEST(tvCadSysFactory, NamesGiveTheirLookAndFeel) {
    struct Case {
        const char* name;
        const char* display;
        const char* install;
        const char* help;
        const char* tutorials;
        int orientationHotKey;
        bool style;
    };
    // The spellings mix upper and lower case because the lookup must not depend on it. NX expects
    // the same values as DEFAULT: a name without an emulation gets the neutral look-and-feel.
    const Case cases[] = {
        {"DEFAULT", "", "", "", "", 0, false},
        {"catia", "CATIA", "ENV_PEX_CATIA", "ENV_PEX_HELP", "ENV_PEX_TUTORIALS", 0, false},
        {"ProE", "Pro/ENGINEER", "ENV_TV_PROE", "ENV_TV_HELP_PROE", "ENV_TV_HELP_PROE", 1, true},
        {"creo", "Creo Parametric", "ENV_TV_PROE", "ENV_TV_HELP_PROE", "ENV_TV_HELP_PROE", 1, true},
        {"NX", "", "", "", "", 0, false},
        {"", "", "", "", "", 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A host remembers its look-and-feel, so each row gets a new view and cannot inherit the
        // object or mode of the row before.
        FakeView view;
        tvICadSys* cadSys = tvCreateCadSystem(c.name, view.host);
        ASSERT_NE(cadSys, nullptr);
        EXPECT_EQ(cadSys->GetDisplayName(), c.display);
        EXPECT_EQ(cadSys->GetInstallEnvName(), c.install);
        EXPECT_EQ(cadSys->GetHelpEnvName(), c.help);
        EXPECT_EQ(cadSys->GetTutorialsEnvName(), c.tutorials);
        EXPECT_EQ(cadSys->AcceptsOrientationHotKey(), c.orientationHotKey);
        EXPECT_EQ(cadSys->GetStyleFlag(), c.style);
        EXPECT_EQ(cadSys->GetMode(), tvModeSelect);
        EXPECT_EQ(BoundCamera(cadSys), &view.camera);
        // The returned pointer is the very object the host holds; the tests use it but do not
        // delete it.
        EXPECT_EQ(view.host.GetCadSys(), cadSys);
    }
}

TEST(tvCadSysFactory, SameNameInAnyCaseKeepsTheObject) {
    FakeView view;
    tvICadSys* first = tvCreateCadSystem("catia", view.host);
    // Rotate serves as a mark: a new object would start in Select, so finding Rotate later proves
    // that the object was kept, which an equal address alone would not.
    first->SetMode(tvModeRotate);
    EXPECT_EQ(tvCreateCadSystem("Catia", view.host), first);
    EXPECT_EQ(tvCreateCadSystem("CATIA", view.host), first);
    EXPECT_EQ(first->GetMode(), tvModeRotate); // kept, not made again
    EXPECT_EQ(view.host.GetCadName(), "CATIA");

    // Another CAD system replaces it; PROE and CREO are different names with one implementation.
    tvICadSys* proe = tvCreateCadSystem("PROE", view.host);
    // Checked before CREO is created, because that call replaces the object and proe must not be
    // used afterwards. The same holds for first once PROE is created.
    EXPECT_EQ(proe->GetDisplayName(), "Pro/ENGINEER");
    tvICadSys* creo = tvCreateCadSystem("CREO", view.host);
    EXPECT_EQ(creo->GetDisplayName(), "Creo Parametric");
    EXPECT_EQ(view.host.GetCadSys(), creo);
}

TEST(tvCadSysFactory, EachViewGetsItsOwnObjectOnItsOwnCamera) {
    FakeView a, b;
    tvICadSys* onA = tvCreateCadSystem("CATIA", a.host);
    tvICadSys* onB = tvCreateCadSystem("CATIA", b.host);
    EXPECT_NE(onA, onB);
    EXPECT_EQ(BoundCamera(onA), &a.camera);
    EXPECT_EQ(BoundCamera(onB), &b.camera);
    // The mode belongs to the object, not to the CAD name, so Pan in one view leaves the other in
    // Select.
    onA->SetMode(tvModePan);
    EXPECT_EQ(onB->GetMode(), tvModeSelect);
}

TEST(tvCadSysFactory, ExitResetsEveryViewOnce) {
    // Held by pointer so that the test can choose when a view dies, here after the exit routine
    // has run.
    auto a = std::make_unique<FakeView>();
    auto b = std::make_unique<FakeView>();
    tvCreateCadSystem("CATIA", a->host);
    tvCreateCadSystem("NX", b->host);
    tvDeleteCadSystem();
    EXPECT_EQ(a->host.GetCadSys(), nullptr);
    EXPECT_EQ(b->host.GetCadSys(), nullptr);
    EXPECT_EQ(a->host.GetCadName(), "");
    // The views die after the exit routine: nothing is deleted twice (checked under ASan).
    b.reset();
    // The second call meets one host that is already empty and one view that is gone, and has to
    // cope with both.
    tvDeleteCadSystem();
    // Destroying b took it off the list, while a is still on it: the exit routine empties a view's
    // host but does not unregister it. The list spans the whole process, so the count also relies
    // on earlier tests having destroyed their views.
    EXPECT_EQ(tvCadViewHost::AllViews().size(), 1u);
}

TEST(tvCadSysFactory, NameIsCutToTheModelFileField) {
    EXPECT_EQ(tvNormalizeCadName("catia"), "CATIA");
    // Forty characters come back as 29, in upper case.
    EXPECT_EQ(tvNormalizeCadName(std::string(40, 'x')), std::string(29, 'X'));
    FakeView view;
    // Equal in the first 29 characters: one look-and-feel.
    tvICadSys* first = tvCreateCadSystem(std::string(29, 'a') + "1", view.host);
    EXPECT_EQ(tvCreateCadSystem(std::string(29, 'A') + "2", view.host), first);
}

TEST(tvCadSysFactory, ActiveViewGivesTheColourSet) {
    // Start without a source, whatever ran before; both getters then have to answer null.
    tvSetActiveCadViewSource({});
    EXPECT_EQ(tvGetActiveCadSys(), nullptr);
    EXPECT_EQ(tvGetActiveUIParameters(), nullptr);
    FakeView view;
    tvSetActiveCadViewSource([&view] { return &view.host; });
    EXPECT_EQ(tvGetActiveUIParameters(), nullptr); // no model opened yet
    // No value, rather than some default colour, lets a caller tell a missing look-and-feel from
    // one whose background is black.
    EXPECT_EQ(tvActiveDialogBackground(), std::nullopt);
    EXPECT_EQ(tvActiveInstallEnvName(), "");
    tvCreateCadSystem("CATIA", view.host);
    ASSERT_NE(tvGetActiveUIParameters(), nullptr);
    EXPECT_EQ(tvGetActiveUIParameters()->GetDialogBackgroundColor(), tvRGB(247, 231, 198));
    EXPECT_EQ(tvActiveDialogBackground(), tvRGB(247, 231, 198));
    EXPECT_EQ(tvActiveInstallEnvName(), "ENV_PEX_CATIA");
    // The source refers to the local view, so it must be cleared before view goes out of scope; a
    // later query would otherwise reach a dead object.
    tvSetActiveCadViewSource({});
}

TEST(tvCadUIParameters, EachSetHoldsItsColours) {
    struct Case {
        const char* cadName;
        tvColorRef values[10];
        int bitmaps[2];
    };
    // The ten colours follow the order of the got array below, so a getter added or moved there
    // needs the same change in every row.
    const Case cases[] = {
        {"CATIA",
         {tvRGB(247, 231, 198), tvRGB(255, 255, 255), tvRGB(207, 207, 230), tvRGB(0, 0, 0), tvRGB(0, 0, 0),
          tvRGB(0, 0, 0), tvRGB(104, 127, 217), tvRGB(200, 215, 245), tvRGB(0, 0, 128), tvRGB(255, 0, 128)},
         {190, 193}},
        {"DEFAULT",
         {tvRGB(236, 233, 216), tvRGB(255, 255, 255), tvRGB(243, 243, 238), tvRGB(0, 0, 0), tvRGB(0, 0, 0),
          tvRGB(0, 0, 0), tvRGB(100, 149, 237), tvRGB(200, 215, 245), tvRGB(0, 0, 128), tvRGB(255, 0, 128)},
         {192, 195}},
        {"PROE",
         {tvRGB(236, 233, 216), tvRGB(255, 255, 255), tvRGB(242, 242, 237), tvRGB(0, 0, 0), tvRGB(0, 0, 0),
          tvRGB(0, 0, 0), tvRGB(128, 128, 128), tvRGB(206, 206, 213), tvRGB(10, 10, 10), tvRGB(255, 0, 128)},
         {191, 194}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cadName);
        FakeView view;
        // The host keeps the look-and-feel, so the colour set can be read through p although the
        // object's own pointer is not stored.
        const tvICadUIParameters* p = tvCreateCadSystem(c.cadName, view.host)->GetUIParameters();
        ASSERT_NE(p, nullptr);
        const tvColorRef got[10] = {p->GetDialogBackgroundColor(),
                                    p->GetColor1(),
                                    p->GetColor2(),
                                    p->GetTextColor(),
                                    p->GetColor4(),
                                    p->GetColor5(),
                                    p->GetPanelColor1(),
                                    p->GetPanelColor2(),
                                    p->GetPanelColor3(),
                                    p->GetColor9()};
        // The index in a failure message counts from 0 in the order of got: getter 6 is
        // GetPanelColor1.
        for (int i = 0; i < 10; ++i)
            EXPECT_EQ(got[i], c.values[i]) << "getter " << i;
        EXPECT_EQ(p->GetPanelBitmap1(), c.bitmaps[0]);
        EXPECT_EQ(p->GetPanelBitmap2(), c.bitmaps[1]);
    }
}

TEST(tvDefaultSys, LeavesNavigationToTheCommands) {
    FakeView view;
    tvICadSys* cadSys = tvCreateCadSystem("DEFAULT", view.host);
    uiInputRecord drag;
    drag.kind = uiInputKind::MouseMove;
    // The handlers are called directly, so one record with the middle button held serves for the
    // press, the move and the wheel.
    drag.flags = uiMiddleButton;
    cadSys->OnMButtonDown(drag);
    cadSys->OnMouseMove(drag);
    EXPECT_FALSE(cadSys->IsNavigating());
    EXPECT_TRUE(cadSys->CanShowContextMenu());
    EXPECT_EQ(cadSys->OnMouseWheel(drag), 1);
    // No window is needed here, because the neutral look-and-feel does not set a cursor.
    EXPECT_EQ(cadSys->SetModeCursor(nullptr, 1, 0), 1);
    EXPECT_EQ(cadSys->GetMode(), tvModeSelect);
}

} // namespace

namespace {

TEST(tvCadSysFactory, EmulationsShowTheCursorOfTheirModeAndDropHeldInputs) {
    for (const char* name : {"CATIA", "PROE"}) {
        SCOPED_TRACE(name);
        FakeView view;
        QWidget window;
        tvICadSys* cadSys = tvCreateCadSystem(name, view.host);
        cadSys->SetMode(tvModeRotate);
        EXPECT_EQ(cadSys->SetModeCursor(&window, 1, 0), 1);
        EXPECT_EQ(window.cursor().shape(), Qt::BitmapCursor);
        // SetMode is given no window, so the new cursor appears only with the SetModeCursor call
        // that follows; a caller needs both, in this order.
        cadSys->SetMode(tvModeZoomDynamic);
        cadSys->SetModeCursor(&window, 1, 0);
        EXPECT_EQ(window.cursor().shape(), Qt::SizeVerCursor);
    }
    // A global hot key empties CATIA's held inputs.
    FakeView catiaView;
    auto* catia = dynamic_cast<tvCatiaSys*>(tvCreateCadSystem("CATIA", catiaView.host));
    ASSERT_NE(catia, nullptr);
    // Two inputs are held, so a count of 0 shows that the whole list was emptied and not just one
    // entry.
    catia->GetEvents().Press(tvInputCtrlKey);
    catia->GetEvents().Press(tvInputMiddleButton);
    catia->ClearPressedInputs();
    EXPECT_EQ(catia->GetEvents().Count(), 0);

    // The default leaves the cursor alone.
    FakeView view;
    QWidget window;
    // The I-beam is not among the shapes that modes map to, and Pan would give the size-all
    // cursor, so finding the I-beam afterwards proves that the window was left untouched.
    window.setCursor(Qt::IBeamCursor);
    tvICadSys* cadSys = tvCreateCadSystem("DEFAULT", view.host);
    cadSys->SetMode(tvModePan);
    EXPECT_EQ(cadSys->SetModeCursor(&window, 1, 0), 1);
    EXPECT_EQ(window.cursor().shape(), Qt::IBeamCursor);
}

} // namespace
