// The clipping plane and the view's commands as a person sees them: a unit box clipped through its middle
// (the far half is background, the handles are drawn), the plane picked and dragged with the mouse,
// culling and the point cloud in pixels, the probe and section commands, and the animated turn of a
// located region ending on its exact matrix. Read back from the GL window (an X11 child window under
// Xvfb, or the off-screen image without a display).
#include "ILumoCamera.h"
#include "ILumoView.h"
#include "lmoCamera.h"
#include "qmMetaDoc.h"
#include "qmMetaTool.h"
#include "qmMetaView.h"
#include "tv3DView.h"
#include "tvCadModes.h"
#include "tvClippingPlane.h"
#include "tvICadSys.h"
#include "tvModelDoc.h"
#include "uiMessageSink.h"
#include "uiStringTable.h"

#include "../../framework/tests/tvRecordingParts.h"
#include "tvViewTestSupport.h"

#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <cmath>

namespace fs = std::filesystem;

namespace {

constexpr tvColorRef kBackground = tvRGB(20, 60, 200);

bool IsBackground(QRgb p) {
    return Is(p, 20, 60, 200, 6);
}

// The model's grey, lit: red, green and blue alike.
bool IsGrey(QRgb p) {
    return !IsBackground(p) && std::abs(qRed(p) - qGreen(p)) <= 3 && std::abs(qGreen(p) - qBlue(p)) <= 3 &&
           qRed(p) > 20;
}

// A window showing the unit box (0..1 on every axis) in a 240 x 200 view, fitted, clipping plane placed.
struct ShownBox {
    explicit ShownBox(const std::string& cadName = "DEFAULT") {
        top.resize(240, 200);
        view = new tv3DView(box.doc.get(), &top);
        view->setGeometry(0, 0, 240, 200);
        top.show();
        shown = QTest::qWaitForWindowExposed(&top) && box.opened && view->InitialUpdate();
        if (!shown) return;
        view->SetCustomBackground(kBackground);
        view->SetCadSystem(cadName);
        view->ResetView();
        view->InitClippingPlane();
        QApplication::processEvents();
    }
    bool Run(int id) { return view->GetCommands().Execute(id); }
    uiCommandState State(int id) {
        uiCommandState s(id);
        view->GetCommands().Update(s);
        return s;
    }
    // The pixel where the model point is drawn.
    QPoint At(const hvpexVec3& p) {
        const float model[3] = {static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.z)};
        float window[3] = {0, 0, 0};
        view->MakeCurrent();
        view->GetCamera()->Project(model, window);
        return {static_cast<int>(std::lround(window[0])), static_cast<int>(std::lround(window[1]))};
    }
    // Something but the background within a pixel of where the point is drawn.
    bool DrawnNear(const hvpexVec3& p) {
        view->Render();
        const QImage frame = view->GrabFrame();
        const QPoint at = At(p);
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (!IsBackground(frame.pixel(at + QPoint(dx, dy)))) return true;
        return false;
    }
    QRgb Pixel(const hvpexVec3& p) {
        view->Render();
        const QImage frame = view->GrabFrame();
        return frame.pixel(At(p));
    }

    OpenedBox box;
    QWidget top;
    tv3DView* view = nullptr; // child of top
    bool shown = false;
};

// A thickness checker that is always running, whose tool view counts the frames drawn and offers a
// selection plane.
class CountingView : public qmMetaView {
public:
    using qmMetaView::qmMetaView;
    void OnDraw() override { ++frames; }
    bool CanClipAtSelection() override { return true; }
    bool GetSelectionPlane(hvpexVec3& point, hvpexVec3& normal) override {
        point = {0.5, 0.5, 0.25};
        normal = {0.0, 0.0, 1.0};
        return true;
    }
    void GetHighlightedRegionBox(double box[6]) override {
        const double b[6] = {0.25, 0.25, 0.0, 0.75, 0.75, 0.5};
        for (int i = 0; i < 6; ++i)
            box[i] = b[i];
    }
    int frames = 0;
};

class CountingDoc : public qmMetaDoc {
public:
    using qmMetaDoc::qmMetaDoc;
    qmMetaView* CreateView(CNativeTVView* view) override { return AdoptView(new CountingView(view, this)); }
    bool HasResults() override { return true; }
};

class RunningTool : public qmMetaTool {
public:
    RunningTool(CNativeTVApp* app, std::string name) : qmMetaTool(app), m_name(std::move(name)) {}
    void GetName(std::string& out) const override { out = m_name; }
    void Start(int) override {}
    bool IsRunning() override { return true; }
    qmMetaDoc* CreateDoc(CNativeTVDoc* document) override {
        return AdoptDoc(new CountingDoc(document, this));
    }

private:
    std::string m_name;
};

// The application with the running checker first in its tool list and the box as its model.
struct BoxWithTool {
    // The Section 2D tool is the recording one unless it is to run.
    explicit BoxWithTool(bool runningSection2D = false)
        : config(fs::temp_directory_path() / ("tvviewclip_" + std::to_string(::getpid()))) {
        fs::create_directories(config);
        setenv("XDG_CONFIG_HOME", config.c_str(), 1);
        tvAppParts parts = tvRecordingParts(&log, nullptr);
        parts.tools[0] = [](CNativeTVApp* a) {
            return std::make_unique<RunningTool>(a, "Thickness Checker");
        };
        if (runningSection2D)
            parts.tools[4] = [](CNativeTVApp* a) { return std::make_unique<RunningTool>(a, "Section 2D"); };
        app = std::make_unique<CNativeTVApp>(std::move(parts));
        started = app->InitInstance({});
    }
    ~BoxWithTool() { fs::remove_all(config); }
    fs::path config;
    tvStepLog log;
    std::unique_ptr<CNativeTVApp> app;
    bool started = false;
};

} // namespace

TEST(tvClippingPlaneView, ClippedHalfIsBackgroundAndTheHandlesAreDrawn) {
    ShownBox s;
    ASSERT_TRUE(s.shown);
    // Looking along -X (front view): right +Y, up +Z. Unclipped, the front face fills both halves.
    ASSERT_TRUE(s.Run(tvCmdFront));
    EXPECT_TRUE(IsGrey(s.Pixel({1.0, 0.2, 0.8})));
    EXPECT_TRUE(IsGrey(s.Pixel({1.0, 0.2, 0.2})));

    ASSERT_TRUE(s.Run(tvCmdClip));
    EXPECT_TRUE(s.view->IsClippingOn());
    EXPECT_EQ(s.State(tvCmdClip).Checked(), true);
    EXPECT_TRUE(s.view->GetClippingPlane().IsVisible());
    // The plane keeps the side opposite its normal (+Z) through the middle: the upper half is gone.
    EXPECT_TRUE(IsBackground(s.Pixel({1.0, 0.2, 0.8}))) << std::hex << s.Pixel({1.0, 0.2, 0.8});
    EXPECT_TRUE(IsGrey(s.Pixel({1.0, 0.2, 0.2})));
    // The normal arrow's tip above the plane point: drawn in the handles' green.
    const tvClipHandles& h = s.view->GetClippingPlane().Geometry().Handles();
    const QRgb tip = s.Pixel(h.arrowTip);
    EXPECT_GT(qGreen(tip), qRed(tip) + 40) << std::hex << tip;
    EXPECT_GT(qGreen(tip), qBlue(tip) + 20) << std::hex << tip;

    // Flipped, the other half is kept.
    ASSERT_TRUE(s.Run(tvCmdFlip));
    EXPECT_TRUE(IsGrey(s.Pixel({1.0, 0.2, 0.8})));
    EXPECT_TRUE(IsBackground(s.Pixel({1.0, 0.2, 0.2})));

    // Clip again: clipping off, the plane hidden, the whole face back.
    ASSERT_TRUE(s.Run(tvCmdClip));
    EXPECT_FALSE(s.view->GetClippingPlane().IsVisible());
    EXPECT_TRUE(IsGrey(s.Pixel({1.0, 0.2, 0.2})));
    EXPECT_TRUE(IsGrey(s.Pixel({1.0, 0.2, 0.8})));
}

TEST(tvClippingPlaneView, PointCloudIsSeenInPixelsAndCullingToggles) {
    ShownBox s;
    ASSERT_TRUE(s.shown);
    ASSERT_TRUE(s.Run(tvCmdTop));
    EXPECT_EQ(s.State(tvCmdCulling).Checked(), false);
    ASSERT_TRUE(s.Run(tvCmdCulling));
    EXPECT_EQ(s.State(tvCmdCulling).Checked(), true);
    ASSERT_TRUE(s.Run(tvCmdCulling));
    EXPECT_EQ(s.State(tvCmdCulling).Checked(), false);

    // The point cloud shows the mesh's vertices only: the middle of a face is background.
    const hvpexVec3 face{0.5, 0.6, 1.0};
    EXPECT_TRUE(IsGrey(s.Pixel(face)));
    ASSERT_TRUE(s.Run(tvCmdPointCloud));
    EXPECT_EQ(s.State(tvCmdPointCloud).Checked(), true);
    EXPECT_EQ(s.State(tvCmdShaded).Checked(), false);
    EXPECT_TRUE(IsBackground(s.Pixel(face)));
    EXPECT_TRUE(s.DrawnNear({1.0, 1.0, 1.0})) << "a corner vertex is drawn";
    ASSERT_TRUE(s.Run(tvCmdShaded));
    EXPECT_EQ(s.State(tvCmdShaded).Checked(), true);
    EXPECT_TRUE(IsGrey(s.Pixel(face)));
}

TEST(tvClippingPlaneView, SquareAndArrowArePickedAndTheSquareDragsThePlane) {
    ShownBox s;
    ASSERT_TRUE(s.shown);
    ASSERT_TRUE(s.Run(tvCmdClip));
    ASSERT_EQ(s.view->GetCadMode(), tvModeSelect);
    s.view->Render();
    tvClippingPlane& plane = s.view->GetClippingPlane();
    const tvClippingPlaneGeometry& g = plane.Geometry();

    // The arrow's tip, where it lies over the square, picks the arrow.
    const QPoint tip = s.At(g.Handles().arrowTip);
    QTest::mousePress(s.view, Qt::LeftButton, {}, tip);
    EXPECT_TRUE(g.On(tvClipElement::Arrow));
    QTest::mouseRelease(s.view, Qt::LeftButton, {}, tip);
    EXPECT_FALSE(plane.IsActive());

    // A point of the square away from the handles picks the square; a drag along the normal's screen
    // direction moves the plane up.
    const hvpexVec3 onSquare = g.Centre() + (g.Corners()[0] - g.Centre()) * 0.6;
    const QPoint press = s.At(onSquare);
    const hvpexVec3 p0 = plane.GetPoint();
    const QPoint up = s.At(p0 + hvpexVec3{0, 0, 0.3}) - s.At(p0);
    QTest::mousePress(s.view, Qt::LeftButton, {}, press);
    EXPECT_TRUE(g.On(tvClipElement::Square));
    double m0[16];
    s.view->GetCamera()->GetModelView(m0);
    QTest::mouseMove(s.view, press + up / 2);
    QTest::mouseMove(s.view, press + up);
    QTest::mouseRelease(s.view, Qt::LeftButton, {}, press + up);
    const hvpexVec3 p1 = plane.GetPoint();
    EXPECT_GT(p1.z, p0.z + 0.05);
    EXPECT_NEAR(p1.x, p0.x, 1e-9);
    EXPECT_NEAR(p1.y, p0.y, 1e-9);
    EXPECT_NEAR(plane.GetNormal().z, 1.0, 1e-12);
    // The drag never reached the navigation.
    double m1[16];
    s.view->GetCamera()->GetModelView(m1);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(m0[i], m1[i]);
}

// Hidden and shown again, the plane has nothing engaged: the next left drag turns the model.
TEST(tvClippingPlaneView, FirstDragAfterShowingThePlaneReachesTheNavigation) {
    ShownBox s("CATIA"); // turns the model with a left drag in Rotate mode
    ASSERT_TRUE(s.shown);
    ASSERT_TRUE(s.Run(tvCmdClip));
    ASSERT_TRUE(s.Run(tvCmdHidePlane));
    ASSERT_TRUE(s.Run(tvCmdHidePlane));
    EXPECT_TRUE(s.view->GetClippingPlane().IsVisible());
    EXPECT_FALSE(s.view->GetClippingPlane().IsActive());
    ASSERT_TRUE(s.Run(tvCmdRotate));
    EXPECT_EQ(s.State(tvCmdRotate).Checked(), true);
    double m0[16], m1[16];
    s.view->GetCamera()->GetModelView(m0);
    const QPoint from(60, 100);
    QTest::mousePress(s.view, Qt::LeftButton, {}, from);
    for (int dx = 10; dx <= 50; dx += 10)
        QTest::mouseMove(s.view, from + QPoint(dx, 0));
    QTest::mouseRelease(s.view, Qt::LeftButton, {}, from + QPoint(50, 0));
    s.view->GetCamera()->GetModelView(m1);
    double change = 0.0;
    for (int i = 0; i < 16; ++i)
        change += std::abs(m1[i] - m0[i]);
    EXPECT_GT(change, 0.1);
}

// Reset with clipping on looks straight along the plane's normal; standard views are the fixed rotations.
TEST(tvClippingPlaneView, ResetFacesThePlaneAndStandardViewsSetTheirMatrices) {
    ShownBox s;
    ASSERT_TRUE(s.shown);
    ASSERT_TRUE(s.Run(tvCmdClip));
    s.view->ClipAtPlane({0.5, 0.5, 0.5}, {1.0, 0.0, 0.0});
    ASSERT_TRUE(s.Run(tvCmdReset));
    double m[16];
    s.view->GetCamera()->GetModelView(m);
    // Rows right, up, towards the viewer: (0, 1, 0), (0, 0, 1), (1, 0, 0).
    const double rows[3][3] = {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(m[4 * c + r], rows[r][c], 1e-12) << r << ", " << c;

    ASSERT_TRUE(s.Run(32862)); // Right, from the tool bar
    s.view->GetCamera()->GetModelView(m);
    const double right[9] = {-1, 0, 0, 0, 0, 1, 0, 1, 0};
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r)
            EXPECT_NEAR(m[4 * c + r], right[3 * c + r], 1e-12);
}

TEST(tvViewCommands, ProbeKindsToggleBackToSelect) {
    ShownBox s;
    ASSERT_TRUE(s.shown);
    ASSERT_TRUE(s.Run(tvCmdPointClick));
    EXPECT_EQ(s.view->GetCadMode(), tvModeProbe);
    EXPECT_EQ(s.view->GetProbeMode(), 1);
    ASSERT_TRUE(s.Run(tvCmdPointClick));
    EXPECT_EQ(s.view->GetCadMode(), tvModeSelect);
    ASSERT_TRUE(s.Run(tvCmdPointClick));
    ASSERT_TRUE(s.Run(tvCmdMouseHover));
    EXPECT_EQ(s.view->GetCadMode(), tvModeProbe);
    EXPECT_EQ(s.view->GetProbeMode(), 0);
    // Without a current tool with results neither is offered.
    EXPECT_FALSE(s.State(tvCmdPointClick).IsEnabled());
    EXPECT_FALSE(s.State(tvCmdMouseHover).IsEnabled());
}

TEST(tvViewCommands, ClipStateRulesTheClipCommands) {
    ShownBox s;
    ASSERT_TRUE(s.shown);
    for (int id : {tvCmdFlip, tvCmdShowCap, tvCmdHidePlane, tvCmdSectionAt2D, tvCmdSectionAt3D})
        EXPECT_FALSE(s.State(id).IsEnabled()) << id;
    EXPECT_FALSE(s.State(tvCmdClipAtSelection).IsEnabled());
    ASSERT_TRUE(s.Run(tvCmdClip));
    for (int id : {tvCmdFlip, tvCmdShowCap, tvCmdHidePlane, tvCmdSectionAt2D, tvCmdSectionAt3D})
        EXPECT_TRUE(s.State(id).IsEnabled()) << id;
    EXPECT_EQ(s.State(tvCmdShowCap).Checked(), false);
    ASSERT_TRUE(s.Run(tvCmdShowCap));
    EXPECT_EQ(s.State(tvCmdShowCap).Checked(), true);
    EXPECT_TRUE(s.view->GetShowCap());
    EXPECT_TRUE(s.view->GetSavedClipState());
    // The view's update leaves printing to the application (not while regions are located).
    uiCommandState print(tvCmdViewPrint);
    EXPECT_FALSE(s.view->GetCommands().Update(print));
}

TEST(tvViewCommands, SectionAtThePlaneNeedsClippingThenHandsOverTheCorners) {
    BoxWithTool t;
    ASSERT_TRUE(t.started);
    auto owned = std::make_unique<uiScriptedMessageSink>();
    uiScriptedMessageSink* sink = owned.get();
    uiSetMessageSink(std::move(owned));
    OpenedBox box;
    ASSERT_TRUE(box.opened);
    QWidget top;
    top.resize(200, 160);
    auto* view = new tv3DView(box.doc.get(), &top);
    view->setGeometry(0, 0, 200, 160);
    top.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&top));
    ASSERT_TRUE(view->InitialUpdate());
    view->ResetView();
    view->InitClippingPlane();

    ASSERT_TRUE(view->GetCommands().Execute(tvCmdSectionAt2D));
    EXPECT_EQ(sink->ShownIds(), std::vector<int>{tvStrCreateClippingPlane});
    EXPECT_FALSE(t.log.Has("start Section 2D 32883"));

    ASSERT_TRUE(view->GetCommands().Execute(tvCmdClip));
    ASSERT_TRUE(view->GetCommands().Execute(tvCmdSectionAt2D));
    const tvBatchSettings& batch = t.app->GetBatchSettings();
    const auto& corners = view->GetClippingPlane().Geometry().Corners();
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(batch.pointSet[i]);
        EXPECT_EQ((batch.points[i] - corners[2 - i]).Length(), 0.0) << i;
    }
    EXPECT_TRUE(t.log.Has("start Section 2D 32883"));
    ASSERT_TRUE(view->GetCommands().Execute(tvCmdSectionAt3D));
    EXPECT_TRUE(t.log.Has("start Section Thickness 32803"));
    EXPECT_EQ(sink->ShownIds().size(), 1u);
    uiSetMessageSink(nullptr);
}

// A located region: the view turns to the region's direction in visible frames and ends exactly on the
// orientation that looks along it; the point cloud is not offered while the tool is current.
// The box opened as the tool framework's document, its view, and a running tool (the checker unless
// named) made current after the view was put in the point cloud.
struct CheckerOnBox {
    explicit CheckerOnBox(const std::string& tool = "Thickness Checker")
        : t(tool == "Section 2D"), toolName(tool) {}
    bool Show() {
        if (!t.started) return false;
        const fs::path dir = t.config / "model";
        fs::create_directories(dir);
        tvtest::Model m;
        m.parts = {{tvtest::UnitBox()}};
        tvtest::WriteFile((dir / "box.tv").string(), tvtest::Write(m));
        tvQuietOpeningHost host;
        if (!doc.Model().OnOpenDocument((dir / "box.tv").string(), host)) return false;
        top.resize(200, 160);
        view = new tv3DView(&doc.Model(), &top);
        view->setGeometry(0, 0, 200, 160);
        doc.AddView(view);
        view->SetToolDocument(&doc);
        top.show();
        if (!QTest::qWaitForWindowExposed(&top) || !view->InitialUpdate()) return false;
        view->SetCustomBackground(kBackground);
        view->SetCadSystem("DEFAULT");
        view->ResetView();
        view->InitClippingPlane();
        if (!view->GetCommands().Execute(tvCmdPointCloud)) return false;
        t.app->CreateToolDocs(&doc);
        checker = t.app->FindTool(toolName);
        if (!checker) return false;
        t.app->StartTool(checker, 32790);
        view->OnToolSwitched();
        toolView = dynamic_cast<CountingView*>(checker->FindDoc(&doc)->GetView(0));
        return t.app->GetCurrentTool() == checker && toolView;
    }
    ~CheckerOnBox() {
        if (t.app) t.app->StopCurrentTool();
    }
    uiCommandState State(int id) {
        uiCommandState s(id);
        view->GetCommands().Update(s);
        return s;
    }
    BoxWithTool t;
    std::string toolName;
    tvModelDoc doc;
    QWidget top;
    tv3DView* view = nullptr; // child of top
    qmMetaTool* checker = nullptr;
    CountingView* toolView = nullptr; // the checker's view of this 3D view
};

TEST(tvViewCommands, LocatedRegionTurnsInFramesToTheExactMatrix) {
    CheckerOnBox shown;
    ASSERT_TRUE(shown.Show());
    tv3DView* view = shown.view;
    CountingView* toolView = shown.toolView;
    EXPECT_FALSE(shown.State(tvCmdPointCloud).IsEnabled());
    EXPECT_EQ(shown.State(tvCmdShaded).Checked(), true) << "the tool's start set the shaded mode back";
    EXPECT_TRUE(shown.State(tvCmdPointClick).IsEnabled());

    view->CreateAnimation(12);
    view->SetAnimationOptionsSource([] { return std::pair<bool, double>{true, 0.0}; });
    const double box[6] = {0.25, 0.25, 0.0, 0.75, 0.75, 0.5};
    toolView->frames = 0;
    view->ShowRegion(nullptr, {1.0, 0.0, 0.0}, box);
    EXPECT_GT(toolView->frames, 50) << "the turn and the pan are seen frame by frame";
    double m[16];
    view->GetCamera()->GetModelView(m);
    // A quarter turn about +Y: screen right -Z, up +Y, towards the viewer +X.
    const double rows[3][3] = {{0, 0, -1}, {0, 1, 0}, {1, 0, 0}};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(m[4 * c + r], rows[r][c], 1e-12) << r << ", " << c;
    // The box centre on the eye axis.
    const hvpexVec3 centre = tvTransformPoint(tvMatrix4::FromArray(m), {0.5, 0.5, 0.25});
    EXPECT_NEAR(centre.x, 0.0, 1e-12);
    EXPECT_NEAR(centre.y, 0.0, 1e-12);

    // Without animation the same end in one frame per movement.
    view->SetAnimationOptionsSource([] { return std::pair<bool, double>{false, 0.0}; });
    toolView->frames = 0;
    view->ShowRegion(nullptr, {1.0, 0.0, 0.0}, box);
    EXPECT_LE(toolView->frames, 8);
}

// Clip At Selection: the tool's selection plane becomes the clipping plane, seen from its far side.
TEST(tvViewCommands, ClipAtSelectionClipsAtTheToolsPlane) {
    CheckerOnBox c;
    ASSERT_TRUE(c.Show());
    EXPECT_TRUE(c.State(tvCmdClipAtSelection).IsEnabled());
    EXPECT_FALSE(c.view->IsClippingOn());
    ASSERT_TRUE(c.view->GetCommands().Execute(tvCmdClipAtSelection));
    EXPECT_TRUE(c.view->IsClippingOn());
    const tvClippingPlane& plane = c.view->GetClippingPlane();
    EXPECT_EQ((plane.GetPoint() - hvpexVec3{0.5, 0.5, 0.25}).Length(), 0.0);
    EXPECT_EQ((plane.GetNormal() - hvpexVec3{0, 0, 1}).Length(), 0.0);
    EXPECT_FALSE(plane.IsVisible());
    EXPECT_EQ((c.view->GetAnimation()->Direction() - hvpexVec3{0, 0, 1}).Length(), 0.0);
    // The checker's clip state follows, and comes back when it is started again.
    EXPECT_TRUE(c.view->GetSavedClipState());
    c.t.app->StopCurrentTool();
    c.t.app->StartTool(c.checker, 32790);
    c.view->OnToolSwitched();
    EXPECT_TRUE(c.view->IsClippingOn());
    EXPECT_TRUE(plane.IsVisible());
}

// A plane with no normal is refused with its message; the plane stays where it was.
TEST(tvClippingPlaneView, ZeroNormalIsRefusedWithItsMessage) {
    auto owned = std::make_unique<uiScriptedMessageSink>();
    uiScriptedMessageSink* sink = owned.get();
    uiSetMessageSink(std::move(owned));
    ShownBox s;
    ASSERT_TRUE(s.shown);
    const hvpexVec3 point = s.view->GetClippingPlane().GetPoint();
    s.view->SetClipPlane({0.2, 0.2, 0.2}, {0, 0, 0});
    EXPECT_EQ(sink->ShownIds(), std::vector<int>{kTvStrFailedToDrawPlane});
    EXPECT_EQ(uiLoadString(kTvStrFailedToDrawPlane), "Failed to draw plane");
    EXPECT_EQ((s.view->GetClippingPlane().GetPoint() - point).Length(), 0.0);
    EXPECT_EQ(s.view->GetClippingPlane().GetNormal().z, 1.0);
    uiSetMessageSink(nullptr);
}

// With a section tool current the plane is its own: the section commands and Hide plane are not offered,
// Hide plane leaves it as it is, and Clip shows it without handles.
TEST(tvViewCommands, SectionToolKeepsThePlaneToItself) {
    CheckerOnBox shown("Section 2D");
    ASSERT_TRUE(shown.Show());
    tv3DView* view = shown.view;
    ASSERT_TRUE(view->GetCommands().Execute(tvCmdClip));
    EXPECT_TRUE(view->IsClippingOn());
    EXPECT_FALSE(view->GetSavedClipState());
    const tvClippingPlane& plane = view->GetClippingPlane();
    EXPECT_TRUE(plane.IsVisible());
    EXPECT_FALSE(plane.HandlesShown());
    for (int id : {tvCmdSectionAt2D, tvCmdSectionAt3D, tvCmdHidePlane})
        EXPECT_FALSE(shown.State(id).IsEnabled()) << id;
    EXPECT_TRUE(shown.State(tvCmdFlip).IsEnabled());
    ASSERT_TRUE(view->GetCommands().Execute(tvCmdHidePlane));
    EXPECT_TRUE(plane.IsVisible());
}

// An imported section switches clipping on with the plane shown as the section tool's, without handles;
// the thickness checker's own clip state stays off.
TEST(tvViewCommands, AnImportedSectionSwitchesClippingOn) {
    CheckerOnBox shown("Section 2D");
    ASSERT_TRUE(shown.Show());
    tv3DView* view = shown.view;
    ASSERT_FALSE(view->IsClippingOn());
    view->SwitchClippingOn();
    EXPECT_TRUE(view->IsClippingOn());
    EXPECT_FALSE(view->GetSavedClipState());
    EXPECT_TRUE(view->GetClippingPlane().IsVisible());
    EXPECT_FALSE(view->GetClippingPlane().HandlesShown());
    EXPECT_EQ(shown.State(tvCmdClip).Checked(), std::optional<bool>(true));
}

// While the print preview runs a second request is ignored; the flag ends with the preview.
TEST(tvViewCommands, PrintPreviewSuppressesASecondPreview) {
    ShownBox s;
    ASSERT_TRUE(s.shown);
    bool flagDuringPreview = false;
    bool secondReturned = false;
    QTimer::singleShot(200, [&] {
        flagDuringPreview = s.view->IsPrintPreview();
        s.Run(tvCmdViewPrintPreview); // returns at once: no second dialog
        secondReturned = true;
        if (QWidget* dialog = QApplication::activeModalWidget()) dialog->close();
    });
    ASSERT_TRUE(s.Run(tvCmdViewPrintPreview));
    EXPECT_TRUE(flagDuringPreview);
    EXPECT_TRUE(secondReturned);
    EXPECT_FALSE(s.view->IsPrintPreview());
}

// A plain right click shows menu 8001 with the view's commands in their current state.
TEST(tvViewCommands, RightClickShowsTheViewsMenu) {
    ShownBox s;
    ASSERT_TRUE(s.shown);
    EXPECT_EQ(s.view->GetContextMenu(), nullptr);
    QTest::mouseClick(s.view, Qt::RightButton, {}, QPoint(100, 100));
    QMenu* menu = s.view->GetContextMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->isVisible());
    std::vector<std::string> texts;
    for (QAction* a : menu->actions())
        texts.push_back(a->isSeparator() ? "-" : a->text().toStdString());
    EXPECT_EQ(texts, (std::vector<std::string>{"&Probe", "-", "&Create Section", "-", "Reset", "-", "Select",
                                               "Rotate", "Pan", "Zoom Dynamic", "Zoom Window", "Zoom to Fit",
                                               "-", "Isometric"}));
    QMenu* sections = menu->actions()[2]->menu();
    ASSERT_NE(sections, nullptr);
    emit sections->aboutToShow();
    EXPECT_FALSE(sections->actions()[0]->isEnabled()) << "no section without the clipping plane";
    EXPECT_TRUE(menu->actions()[4]->isEnabled());
    EXPECT_TRUE(menu->actions()[6]->isChecked()) << "Select is the mode";
    menu->close();
}
