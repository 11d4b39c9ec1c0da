/*
 * Draws text tags into an offscreen OpenGL surface and reads the pixels back. Two mappings are
 * kept apart: the camera handed to tvDrawTextTag converts between model and window points, while
 * the frame's own matrices map one model unit to one pixel. Zooming the camera alone therefore
 * shows whether the tag is laid out through the camera it was given. Frame::Open has to succeed
 * before any drawing or reading, because it makes the context current.
 */
#include "tvDrawTextTag.h"

#include "ILumoCamera.h"
#include "glContext.h"
#include "glOffscreenSurface.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace {
// The surface, the projection and the camera's y flip share this size; if one differed, the pixel
// positions in the tests would no longer hold.
constexpr int kWidth = 160, kHeight = 80;

// A camera whose window is the model's xy plane zoomed by a factor, y flipped by the height (window
// points have their origin at the top left). The frame itself always draws the model 1:1.
class ZoomCamera : public ILumoCamera {
public:
    explicit ZoomCamera(float zoom) : m_zoom(zoom) {}
    // Model (10, 20) lands on window (10, 60) at zoom 1 and on (20, 40) at zoom 2.
    EnumLumoError Project(const float* model, float* window) const override {
        window[0] = model[0] * m_zoom;
        window[1] = kHeight - model[1] * m_zoom;
        window[2] = 0;
        return EnumLumoError(0);
    }
    // The inverse of Project in x and y, with depth fixed at 0. At zoom 2 a window distance of 10
    // pixels becomes 5 model units.
    EnumLumoError Unproject(const float* window, float* model) const override {
        model[0] = window[0] / m_zoom;
        model[1] = (kHeight - window[1]) / m_zoom;
        model[2] = 0;
        return EnumLumoError(0);
    }
    // Apart from the two size getters, the overrides from here on just fill out the interface:
    // they do nothing, and the ones with output arguments leave them unwritten. Code under test
    // that began to rely on one would need a real body here.
    EnumLumoError FitToBox(const double*) override { return EnumLumoError(0); }
    EnumLumoError Resize(int, int) override { return EnumLumoError(0); }
    EnumLumoError ApplyProjection() override { return EnumLumoError(0); }
    int GetWidth() const override { return kWidth; }
    int GetHeight() const override { return kHeight; }
    EnumLumoError ResetView(bool, const double*) override { return EnumLumoError(0); }
    EnumLumoError TogglePerspective() override { return EnumLumoError(0); }
    bool IsPerspective() const override { return false; }
    EnumLumoError UnprojectToSphere(const float*, float*) const override { return EnumLumoError(0); }
    ILumoCameraSnapshot* TakeSnapshot() override { return nullptr; }
    EnumLumoError RestoreSnapshot(const ILumoCameraSnapshot*) override { return EnumLumoError(0); }
    EnumLumoError GetModelView(double*) const override { return EnumLumoError(0); }
    EnumLumoError ApplyModelView() override { return EnumLumoError(0); }
    EnumLumoError SetRotationCentre(double, double, double) override { return EnumLumoError(0); }
    bool SetRotationCentreFromPick(int, int) override { return false; }
    EnumLumoError PickPoint(int, int, float*) override { return EnumLumoError(0); }
    void SetMousePosition(int, int) override {}
    void DrawRotationCentre() override {}
    void SetMouseState(int, int, int, double, double, double) override {}

private:
    float m_zoom;
};

// Owns the surface and its context for one test, and reads pixels back in the tag's top-left
// window coordinates.
class Frame {
public:
    // Returns false at the first step that fails. A missing surface also records its error text; a
    // context failure is reported by the return value alone, so callers assert on it.
    bool Open() {
        std::string error;
        m_surface = glOffscreenSurface::Create(kWidth, kHeight, glPixelFormat(), &error);
        if (!m_surface) {
            ADD_FAILURE() << error;
            return false;
        }
        m_context = m_surface->CreateContext();
        if (!m_context || !m_context->MakeCurrent()) return false;
        glViewport(0, 0, kWidth, kHeight);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        // Bottom is 0 and top is the height, so y grows upwards here, against the window points of
        // the camera. The depth range of -10 to 10 holds the tags' points at z 0.
        glOrtho(0, kWidth, 0, kHeight, -10, 10);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        return true;
    }
    void Clear() {
        // 0.2 x 255 = 51, the background value the tests look for.
        glClearColor(0.2f, 0.2f, 0.2f, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    // The pixel at window x, y (top-left origin).
    std::array<int, 3> At(int x, int y) {
        unsigned char p[4] = {};
        // GL counts rows from the bottom: window row 53 is GL row 80 - 1 - 53 = 26.
        glReadPixels(x, kHeight - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
        return {p[0], p[1], p[2]};
    }
    // Counts exact matches of the three colour channels and ignores alpha, so blended pixels are
    // left out.
    int Count(std::array<int, 3> colour) {
        // An RGBA row is 160 x 4 = 640 bytes, a multiple of GL's default pack alignment of 4, so
        // the rows lie without gaps.
        std::vector<unsigned char> pixels(kWidth * kHeight * 4);
        glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        int n = 0;
        for (size_t i = 0; i < pixels.size(); i += 4)
            n += pixels[i] == colour[0] && pixels[i + 1] == colour[1] && pixels[i + 2] == colour[2];
        return n;
    }

private:
    // Declared before the context made from it: members are destroyed in reverse order, so the
    // context goes first.
    std::unique_ptr<glOffscreenSurface> m_surface;
    std::unique_ptr<glContext> m_context;
};

const std::array<int, 3> kTagFill = {255, 255, 128};
const std::array<int, 3> kBlack = {0, 0, 0};
} // namespace

TEST(tvDrawTextTag, PaleBoxAndBlackTextBesideThePointThroughTheGivenCamera) {
    Frame frame;
    ASSERT_TRUE(frame.Open());
    frame.Clear();
    // Both are switched on beforehand so that the checks after the call can tell a restored state
    // from one left off.
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_LIGHTING);
    // Model (10, 20) is window (10, 60): the box spans x 15 .. 21 + text width, y 51 .. 69.
    tvDrawTextTag(ZoomCamera(1), {10, 20, 0}, "Thickness 2.00");
    // Three pixels in from the left edge and two down from the top, clear of the outline.
    EXPECT_EQ(frame.At(18, 53), kTagFill);
    EXPECT_EQ(frame.At(13, 60), (std::array<int, 3>{51, 51, 51})); // left of the box
    EXPECT_GT(frame.Count(kBlack), 40);                            // outline and text
    const int fill = frame.Count(kTagFill);
    EXPECT_GT(fill, 1000);
    // The state comes back as it was.
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_TRUE(glIsEnabled(GL_LIGHTING));

    // Through a camera zoomed by 2 the box's pixel offsets shrink to half in the model, so the frame's
    // 1:1 drawing shows a box of a quarter of the area, lower down.
    frame.Clear();
    tvDrawTextTag(ZoomCamera(2), {10, 20, 0}, "Thickness 2.00");
    // Worked through: the point is at window (20, 40), so the box runs from x 25 and y 31 to 49.
    // Back in the model that is x 12.5 and y 24.5 to 15.5, which the frame shows at rows 55.5 to
    // 64.5. Row 53 is now above the box and row 60 inside it.
    EXPECT_NE(frame.At(18, 53), kTagFill);
    EXPECT_EQ(frame.At(18, 60), kTagFill);
    const int zoomed = frame.Count(kTagFill);
    // The bounds lie on either side of the expected quarter, with room for outline and text.
    EXPECT_LT(zoomed, fill / 2);
    EXPECT_GT(zoomed, fill / 8);
}

TEST(tvDrawTextTag, AnEmptyTextDrawsNothing) {
    Frame frame;
    ASSERT_TRUE(frame.Open());
    frame.Clear();
    tvDrawTextTag(ZoomCamera(1), {10, 20, 0}, "");
    // All 12800 pixels keep the background, so not even an empty box was outlined.
    EXPECT_EQ(frame.Count({51, 51, 51}), kWidth * kHeight);
}
