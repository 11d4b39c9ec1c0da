/*
 * Checks the view on an offscreen GL context: drawing and its listeners, saved GL state, text,
 * picking, change events, the display list and the camera fit. The picking tests build a scene of
 * TestNode quads, attach it to the view, point the camera with LookDownZ() and then read the hit
 * records. The view keeps a pointer to its scene, so a test that attaches one detaches it with
 * SetScene(nullptr) before the scene is destroyed. Listeners and event recorders store what they
 * receive in vectors, which lets the tests check the order and number of calls.
 */
#include <gtest/gtest.h>

#include "lumoTestSupport.h"

#include "ILumoViewListener.h"
#include "glContext.h"
#include "lmoBaseProperty.h"
#include "lmoEventManager.h"
#include "lmoPickHit.h"
#include "lmoScene.h"
#include "lmoTextDrawHelper.h"

#include <GL/gl.h>

#include <cstring>

namespace {

const Rgb kClear = {0, 64, 128};
const Rgb kBlack = {0, 0, 0};

// Several listeners can share one log, so the entries show the order of calls between them as well
// as the count.
struct RecordingListener : ILumoViewListener {
    std::vector<std::string>* log;
    std::string name;
    RecordingListener(std::vector<std::string>* l, std::string n) : log(l), name(std::move(n)) {}
    void OnPresent() override { log->push_back(name + ".present"); }
    void OnDraw() override { log->push_back(name + ".draw"); }
};

struct RecordingEvents : lmoEventManager {
    std::vector<lmoViewEventRecord> events;
    // The event arrives as raw bytes with a size. The 12-byte check comes before the copy, and a
    // failed ASSERT returns at once, so no record of another size is copied.
    void OnLumoEvent(const void* record, int size) override {
        ASSERT_EQ(size, 12);
        lmoViewEventRecord r;
        std::memcpy(&r, record, sizeof r);
        events.push_back(r);
    }
    lmoWindowsView* View() const { return m_view; }
};

// A surface on which no context can be made.
class DeadSurface : public glSurface {
public:
    // A valid size is still reported, so the camera can be given one even though no context is
    // made.
    bool GetSize(int& width, int& height) const override {
        width = 10;
        height = 10;
        return true;
    }
    glPixelLayout GetPixelLayout() const override { return {}; }
    std::unique_ptr<glContext> CreateContext() override { return nullptr; }
};

} // namespace

TEST(lmoWindowsView, DrawClearsAndFramesTheWindowThenCallsTheListeners) {
    OffscreenView gl(120, 90);
    std::vector<std::string> log;
    RecordingListener first(&log, "first"), second(&log, "second");
    gl.view()->AddViewListener(&first);
    gl.view()->AddViewListener(&second);
    // Adding first again and adding null must not lead to further calls.
    gl.view()->AddViewListener(&first);
    gl.view()->AddViewListener(nullptr);
    ASSERT_EQ(gl.view()->Draw(), LUMO_OK);
    EXPECT_EQ(log, (std::vector<std::string>{"first.draw", "second.draw"}));
    EXPECT_TRUE(Near(gl.Pixel(60, 45), kClear, 1));
    // Lines 5 wide along the edges of the window.
    const int edges[][2] = {{0, 45}, {1, 45}, {119, 45}, {118, 45}, {60, 0}, {60, 1}, {60, 89}, {60, 88}};
    for (const auto& e : edges)
        EXPECT_TRUE(Near(gl.Pixel(e[0], e[1]), kBlack, 0)) << e[0] << "," << e[1];
    // Five pixels in from each edge the frame has ended: 114 is 119 - 5 and 84 is 89 - 5. The
    // pixels 2 to 4 in are not sampled.
    const int inside[][2] = {{5, 45}, {114, 45}, {60, 5}, {60, 84}};
    for (const auto& p : inside)
        EXPECT_TRUE(Near(gl.Pixel(p[0], p[1]), kClear, 1)) << p[0] << "," << p[1];

    log.clear();
    gl.view()->RemoveViewListener(&first);
    gl.view()->RemoveViewListener(nullptr);
    gl.view()->Present();
    EXPECT_EQ(log, (std::vector<std::string>{"second.present"}));
}

TEST(lmoWindowsView, DrawLeavesTheAttributesItSaved) {
    OffscreenView gl(32, 32);
    glDisable(GL_LIGHTING);
    glEnable(GL_CLIP_PLANE2);
    gl.view()->Draw();
    EXPECT_FALSE(glIsEnabled(GL_LIGHTING));
    EXPECT_TRUE(glIsEnabled(GL_CLIP_PLANE2));
    glDisable(GL_CLIP_PLANE2);
}

TEST(lmoWindowsView, GradientBackgroundRunsTopMiddleBottom) {
    OffscreenView gl(64, 160);
    gl.view()->DrawGradientBackground();
    // Row r lies at about y = 2r / 160 - 1: row 40 at -0.5 and row 100 at 0.25, halfway between
    // -0.5 and 1, where red is (51 + 73) / 2 = 62.
    EXPECT_TRUE(Near(gl.Pixel(32, 159), {51, 51, 102}, 1));
    // y = -0.5 in the -1..1 box is a quarter of the height from the bottom.
    EXPECT_TRUE(Near(gl.Pixel(32, 40), {73, 73, 119}, 2));
    // The lower quarter changes by about 99 levels in 40 rows, some 2.5 a row, so the centre of
    // row 0 is already a little off the bottom colour, which the tolerance of 3 allows for.
    EXPECT_TRUE(Near(gl.Pixel(32, 0), {172, 172, 192}, 3));
    // Halfway between the top and y = -0.5 colour steps linearly.
    EXPECT_TRUE(Near(gl.Pixel(32, 100), {62, 62, 110}, 2));
}

TEST(lmoWindowsView, StringWithBackgroundFillsOnePlusTenNByRows) {
    OffscreenView gl(200, 40);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // One unit is one pixel here, so a string placed at (10, 12) must start at exactly that pixel.
    glOrtho(0, 200, 0, 40, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);
    // Any unpack state the caller left must not change the glyphs.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 8);
    const float white[3] = {1, 1, 1}, yellow[3] = {1, 1, 0};
    const Rgb fg = {255, 255, 255}, bg = {255, 255, 0};
    // Covers the empty string, a space and a dot inside text, and bytes outside the printable
    // ASCII range; each byte, including those of a multi-byte character, takes one cell of 10
    // pixels.
    const char* texts[] = {"", "A", "Tv9", "Wall 2.5mm", "\x01\xc3\xa9"};
    for (const char* text : texts) {
        // Black is neither the text nor the background colour, so each pixel that is not black
        // belongs to the string.
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        ASSERT_EQ(lmoTextDrawHelper::DrawString(text, 10.0f, 12.0f, 0.0f, white, yellow), LUMO_OK);
        const auto frame = gl.Frame();
        int minX = 1000, minY = 1000, maxX = -1, maxY = -1;
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 200; ++x)
                if (frame[static_cast<size_t>(y * 200 + x)] != Rgb{0, 0, 0}) {
                    minX = std::min(minX, x);
                    maxX = std::max(maxX, x);
                    minY = std::min(minY, y);
                    maxY = std::max(maxY, y);
                }
        const int n = static_cast<int>(std::strlen(text));
        EXPECT_EQ(minX, 10) << '"' << text << '"';
        EXPECT_EQ(minY, 12) << '"' << text << '"';
        // One frame column plus 10 per byte: "Tv9" is 31 wide, the empty string 1.
        EXPECT_EQ(maxX - minX + 1, 1 + 10 * n) << '"' << text << '"';
        EXPECT_EQ(maxY - minY + 1, 17) << '"' << text << '"';
        int foreground = 0;
        for (int y = minY; y <= maxY; ++y)
            for (int x = minX; x <= maxX; ++x) {
                const Rgb p = frame[static_cast<size_t>(y * 200 + x)];
                EXPECT_TRUE(p == fg || p == bg) << x << "," << y;
                foreground += p == fg;
                // The frame: bottom and top rows, first and last columns.
                if (y == minY || y == maxY || x == minX || x == maxX) {
                    EXPECT_EQ(p, fg) << x << "," << y;
                }
            }
        // Inside the frame a glyph draws some foreground, a space none.
        const int frameOnly = 2 * (1 + 10 * n) + 2 * 15 - (n == 0 ? 2 * 15 : 0);
        // For one character the frame has 2 * 11 + 2 * 15 = 52 pixels, the side columns counted
        // without their corners; more than that means the glyph itself drew something.
        if (n > 0) {
            EXPECT_GT(foreground, frameOnly) << '"' << text << '"';
        }
    }
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    EXPECT_EQ(lmoTextDrawHelper::DrawString(nullptr, 0, 0, 0, white, nullptr), LUMO_NULL_ARGUMENT);
}

TEST(lmoWindowsView, PickReturnsTheNearerOfTwoQuads) {
    OffscreenView gl(100, 100);
    const double box[6] = {-1, -1, -1, 1, 1, 1};
    // Both orders are tried so that the nearer quad wins by depth, not by being added first or
    // last.
    for (bool nearFirst : {true, false}) {
        lmoScene scene;
        auto* near = new TestNode("near");
        auto* far = new TestNode("far");
        near->SetQuad(-0.5f, -0.5f, 0.5f, 0.5f, 0.5f);
        far->SetQuad(-3.0f, -3.0f, 3.0f, 3.0f, -0.5f);
        scene.AddNode(nearFirst ? near : far, 1);
        scene.AddNode(nearFirst ? far : near, 1);
        gl.view()->SetScene(&scene);
        gl.LookDownZ(box);
        std::vector<std::uint32_t> buffer(256, 0u);
        const int hits = gl.view()->Pick(50, 50, 256, buffer.data(), 0, 255);
        EXPECT_EQ(hits, 2);
        lmoPickHit hit;
        ASSERT_TRUE(lmoPickHit::FindNearest(buffer.data(), 256, hits, 255, hit));
        EXPECT_EQ(hit.node, near) << "near first " << nearFirst;
        float point[3];
        ASSERT_EQ(gl.camera()->PickPoint(50, 50, point), LUMO_OK);
        EXPECT_NEAR(point[2], 0.5f, 1e-4);
        // Outside the near quad only the far one is under the point.
        ASSERT_EQ(gl.camera()->PickPoint(10, 50, point), LUMO_OK);
        EXPECT_NEAR(point[2], -0.5f, 1e-4);
        gl.view()->SetScene(nullptr);
    }
}

TEST(lmoWindowsView, EqualDepthPicksFollowInsertionOrder) {
    OffscreenView gl(64, 64);
    const double box[6] = {-1, -1, -1, 1, 1, 1};
    auto* a = new TestNode("a");
    auto* b = new TestNode("b");
    // The extra references keep the nodes alive when the first pass's scene is destroyed, since
    // the second pass adds them again in the other order.
    a->AddRef();
    b->AddRef();
    a->SetQuad(-1, -1, 1, 1, 0);
    b->SetQuad(-1, -1, 1, 1, 0);
    for (TestNode* first : {a, b}) {
        lmoScene scene;
        scene.AddNode(first, 1);
        scene.AddNode(first == a ? b : a, 1);
        gl.view()->SetScene(&scene);
        gl.LookDownZ(box);
        std::vector<std::uint32_t> buffer(64, 0u);
        const int hits = gl.view()->Pick(32, 32, 64, buffer.data(), 0, 255);
        lmoPickHit hit;
        ASSERT_TRUE(lmoPickHit::FindNearest(buffer.data(), 64, hits, 255, hit));
        EXPECT_EQ(hit.node, first);
        gl.view()->SetScene(nullptr);
    }
    a->Release();
    b->Release();
}

TEST(lmoWindowsView, MaskZeroHitsCarryNoNames) {
    OffscreenView gl(64, 64);
    lmoScene scene;
    auto* quad = new TestNode();
    quad->SetQuad(-1, -1, 1, 1, 0);
    scene.AddNode(quad, 1);
    gl.view()->SetScene(&scene);
    const double box[6] = {-1, -1, -1, 1, 1, 1};
    gl.LookDownZ(box);
    std::vector<std::uint32_t> buffer(64, 0u);
    const int hits = gl.view()->Pick(32, 32, 64, buffer.data(), 0, 0);
    ASSERT_GE(hits, 1);
    // With mask 0 the quad is still drawn and hit, but its record holds no name.
    EXPECT_EQ(quad->draws, 1);
    size_t at = 0;
    for (int i = 0; i < hits; ++i) {
        EXPECT_EQ(buffer[at], 0u);
        // A record is three header words plus its names, so the step depends on the count just
        // read.
        at += 3 + buffer[at];
    }
    lmoPickHit hit;
    EXPECT_FALSE(lmoPickHit::FindNearest(buffer.data(), 64, hits, 255, hit));
    // No room, no buffer and, after the detach, no scene each give 0 hits.
    EXPECT_EQ(gl.view()->Pick(32, 32, 0, buffer.data(), 0, 255), 0);
    EXPECT_EQ(gl.view()->Pick(32, 32, 64, nullptr, 0, 255), 0);
    gl.view()->SetScene(nullptr);
    EXPECT_EQ(gl.view()->Pick(32, 32, 64, buffer.data(), 0, 255), 0);
}

TEST(lmoWindowsView, SettingsFireEventsOnlyWhenTheyChange) {
    OffscreenView gl(16, 16);
    RecordingEvents events;
    gl.view()->SetEventManager(&events);
    EXPECT_EQ(events.View(), gl.view());
    std::vector<std::string> log;
    RecordingListener listener(&log, "l");
    gl.view()->AddViewListener(&listener);

    // Writing back the current values must cause neither an event nor a redraw.
    gl.view()->SetRenderMode(gl.view()->GetRenderMode());
    gl.view()->SetSelectionMask(gl.view()->GetSelectionMask());
    EXPECT_TRUE(events.events.empty());
    EXPECT_TRUE(log.empty()) << "nothing may be drawn";

    gl.view()->SetRenderMode(LUMO_DRAW_HIDDEN_LINE);
    EXPECT_FALSE(glIsEnabled(GL_LIGHTING));
    gl.view()->SetRenderMode(LUMO_DRAW_FLAT);
    EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
    gl.view()->SetSelectionMask(4);
    const bool culling = gl.view()->IsCulling();
    gl.view()->ToggleCulling();
    EXPECT_EQ(glIsEnabled(GL_CULL_FACE), culling ? GL_FALSE : GL_TRUE);
    gl.view()->ToggleDisplayList();
    EXPECT_TRUE(gl.view()->IsDisplayList());
    gl.view()->ToggleDisplayList();

    // Each row is tag, kind, value. Kind 1 is the render mode, 2 the selection mask, 3 culling and
    // 4 the display list, in the order of the calls above.
    const int expected[][3] = {{1, 1, 1}, {1, 1, 2}, {1, 2, 4}, {1, 3, culling ? 0 : 1},
                               {1, 4, 1}, {1, 4, 0}};
    ASSERT_EQ(events.events.size(), std::size(expected));
    for (size_t i = 0; i < events.events.size(); ++i) {
        EXPECT_EQ(events.events[i].tag, expected[i][0]);
        EXPECT_EQ(events.events[i].kind, expected[i][1]) << i;
        EXPECT_EQ(events.events[i].value, expected[i][2]) << i;
    }
    // Every change redraws (presents) once.
    EXPECT_EQ(log.size(), 6u);
    gl.view()->RemoveViewListener(&listener);
}

TEST(lmoWindowsView, DisplayListCachesLayerOne) {
    OffscreenView gl(32, 32);
    std::vector<std::string> log;
    lmoScene scene;
    scene.AddNode(new TestNode("one", &log), 1);
    scene.AddNode(new TestNode("two", &log), 2);
    gl.view()->SetScene(&scene);
    // The nodes log when their own drawing runs. While the list is on, the toggle and the Redraw()
    // each visit the layer 1 node once; the layer 2 node is not visited, and once the list is off
    // neither call adds to the log.
    gl.view()->ToggleDisplayList();
    EXPECT_EQ(log, std::vector<std::string>{"one"});
    gl.view()->Redraw();
    EXPECT_EQ(log, (std::vector<std::string>{"one", "one"}));
    gl.view()->ToggleDisplayList();
    gl.view()->Redraw();
    EXPECT_EQ(log.size(), 2u);
    gl.view()->SetScene(nullptr);
}

TEST(lmoWindowsView, SceneBoxFitsTheCamera) {
    OffscreenView gl(32, 32);
    lmoScene scene;
    // A value that must vanish: attaching a scene without a box sets the radius to 0.
    gl.camera()->m_radius = 5;
    gl.view()->SetScene(&scene);
    EXPECT_EQ(gl.view()->GetScene(), &scene);
    EXPECT_EQ(gl.camera()->m_radius, 0.0);
    // The sides are 2, 4 and 4, so the diagonal is 6 and the radius half of it, 3.
    const double box[6] = {0, 0, 0, 2, 4, 4};
    scene.SetBoundBox(box);
    EXPECT_DOUBLE_EQ(gl.camera()->m_radius, 3.0);
    EXPECT_DOUBLE_EQ(gl.camera()->m_centre[1], 2.0);
    gl.view()->SetScene(nullptr);
    EXPECT_EQ(gl.camera()->m_radius, 0.0);
    // Detached: the scene's changes no longer reach the view.
    gl.camera()->m_radius = 7;
    scene.SetBoundBox(box);
    EXPECT_EQ(gl.camera()->m_radius, 7.0);
}

TEST(lmoWindowsView, SurfaceWithoutContextReportsItAndStaysHarmless) {
    OffscreenView other(8, 8);
    // A marker in the working context: a clear colour set by the failing view would replace the
    // 0.5 that is checked at the end.
    glClearColor(0.5f, 0.5f, 0.5f, 1.0f);
    DeadSurface dead;
    ILumoView* view = Api()->CreateView(&dead);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->Initialize(), LUMO_NO_CONTEXT);
    // A second try gives the same answer rather than passing as already initialized.
    EXPECT_EQ(view->Initialize(), LUMO_NO_CONTEXT);
    ASSERT_NE(view->GetCamera(), nullptr);
    EXPECT_EQ(view->GetCamera()->GetWidth(), 10);
    EXPECT_FALSE(view->MakeCurrent());
    EXPECT_EQ(view->Draw(), LUMO_NO_CONTEXT);
    EXPECT_EQ(view->Present(), LUMO_NO_CONTEXT);
    lmoScene scene;
    view->SetScene(&scene);
    std::uint32_t buffer[16];
    EXPECT_EQ(view->Pick(1, 1, 16, buffer, 0, 255), 0);
    view->SetScene(nullptr);
    delete view;
    // The failed set-up went nowhere near the other view's context.
    ASSERT_TRUE(other.view()->MakeCurrent());
    GLfloat clear[4];
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
    EXPECT_FLOAT_EQ(clear[0], 0.5f);
}

TEST(LumoInit, GivesTheOneApiObject) {
    ILumoApi* first = nullptr;
    ILumoApi* second = nullptr;
    EXPECT_EQ(LumoInit(&first), 0);
    EXPECT_EQ(LumoInit(&second), 0);
    EXPECT_NE(first, nullptr);
    // Both calls hand out the same object, which the test does not delete; the scene made through
    // it is the caller's to delete.
    EXPECT_EQ(first, second);
    EXPECT_EQ(LumoInit(nullptr), LUMO_NULL_ARGUMENT);
    EXPECT_EQ(first->CreateView(nullptr), nullptr);
    std::unique_ptr<ILumoScene> scene(first->CreateScene());
    EXPECT_NE(scene, nullptr);
}
