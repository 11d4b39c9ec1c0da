#include "tvBuildDisplayMesh.h"
#include "tvDisplayMesh.h"
#include "tvDisplayPrecision.h"
#include "tvMeshBuilder.h"

#include "glContext.h"
#include "glOffscreenSurface.h"
#include "hvpexLibBody.h"
#include "hvpexLibFacet.h"
#include "hvpexLibrary.h"
#include "hvpexTestSolids.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <string>

namespace {

using Rgb = std::array<int, 3>;

constexpr int kSize = 64;
const std::vector<tvTexel> kColors = {
    {255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 0, 255}};
const std::vector<double> kBounds = {0, 1, 2, 3, 4};

// An off-screen context looking down -z at the box [0, 4] x [0, 1] x [0, 1], which fills the frame;
// light 0 shines on the top face from the viewer's side (its normal points into the material), as
// the 3D view's lights do for the outside of a part.
class Frame {
public:
    bool Open() {
        std::string error;
        m_surface = glOffscreenSurface::Create(kSize, kSize, glPixelFormat(), &error);
        if (!m_surface) {
            ADD_FAILURE() << error;
            return false;
        }
        m_context = m_surface->CreateContext();
        if (!m_context || !m_context->MakeCurrent()) return false;
        glViewport(0, 0, kSize, kSize);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(0, 4, 0, 1, -10, 10);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        const float none[4] = {0, 0, 0, 1}, white[4] = {1, 1, 1, 1}, down[4] = {0, 0, -1, 0};
        for (GLenum light : {GL_LIGHT0, GL_LIGHT1, GL_LIGHT3}) {
            glLightfv(light, GL_AMBIENT, none);
            glLightfv(light, GL_SPECULAR, none);
            glLightfv(light, GL_DIFFUSE, light == GL_LIGHT0 ? white : none);
            glLightfv(light, GL_POSITION, down);
        }
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        return true;
    }

    // One frame as the 3D view draws the plain display mesh.
    void Draw(tvDisplayMesh& mesh, bool cap = false) {
        glDrawBuffer(glContext::CurrentDrawBuffer());
        glReadBuffer(glContext::CurrentDrawBuffer());
        glClearColor(1, 1, 1, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glPushAttrib(GL_ENABLE_BIT | GL_LIGHTING_BIT);
        glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
        glEnable(GL_COLOR_MATERIAL);
        glEnable(GL_LIGHTING);
        glEnable(GL_LIGHT0);
        glEnable(GL_LIGHT1);
        mesh.Draw(cap);
        glPopAttrib();
        glFinish();
    }

    static Rgb Pixel(int x, int y) {
        unsigned char rgba[4] = {};
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
        return {rgba[0], rgba[1], rgba[2]};
    }
    // Centre of the top face's band i (x in [i, i + 1]).
    static Rgb Band(int i) { return Pixel(kSize / 8 + i * kSize / 4, kSize / 2); }

private:
    std::unique_ptr<glOffscreenSurface> m_surface;
    std::unique_ptr<glContext> m_context;
};

// The colour is the texel lit: each channel is bright where the texel's is full and dark where it is 0.
::testing::AssertionResult Shows(const Rgb& pixel, const tvTexel& texel) {
    for (int c = 0; c < 3; ++c) {
        const bool full = texel[static_cast<size_t>(c)] == 255;
        if (full ? pixel[static_cast<size_t>(c)] < 150 : pixel[static_cast<size_t>(c)] > 40)
            return ::testing::AssertionFailure()
                   << "pixel (" << pixel[0] << ", " << pixel[1] << ", " << pixel[2] << ") for texel ("
                   << int(texel[0]) << ", " << int(texel[1]) << ", " << int(texel[2]) << ")";
    }
    return ::testing::AssertionSuccess();
}

// A box whose top face is split into four bands along x, facet values 0.5, 1.5, 2.5, 3.5.
class BandedBox : public ::testing::Test {
protected:
    void SetUp() override {
        tvSetDecimalPlaces(2);
        hvpexLibBody* body = lib.AddBody(0, nullptr, nullptr, 1.0);
        hvpexTest::FillBody(*body, hvpexTest::BoxPlate(4, 1, 1, 4, 1));
        for (int f = 0; f < body->GetFaceCount(); ++f)
            for (int i = 0; i < body->GetFace(f)->GetFacetCount(); ++i) {
                hvpexLibFacet* facet = body->GetFace(f)->GetFacet(i);
                facet->SetDisplayValue(std::floor(facet->Centroid().x) + 0.5);
            }
        tvMeshBuilder builder(1e-5f, 90.0f);
        mesh = tvBuildDisplayMesh(builder, lib);
        ASSERT_TRUE(frame.Open());
    }

    hvpexLibrary lib;
    std::unique_ptr<tvDisplayMesh> mesh;
    Frame frame;
};

} // namespace

TEST_F(BandedBox, GreyUntilColouredThenEachBandInItsColour) {
    frame.Draw(*mesh);
    for (int i = 0; i < 4; ++i) {
        const Rgb p = Frame::Band(i);
        EXPECT_GT(p[0], 150);
        EXPECT_EQ(p[0], p[1]);
        EXPECT_EQ(p[1], p[2]);
    }

    ASSERT_TRUE(mesh->SetColors(kColors, kBounds, false, false, false, 0, 0));
    EXPECT_GE(mesh->GetTexture(), 0);
    mesh->EnableColors();
    frame.Draw(*mesh);
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(Shows(Frame::Band(i), kColors[static_cast<size_t>(i)])) << "band " << i;
    // Drawn again from the display lists.
    frame.Draw(*mesh);
    EXPECT_TRUE(Shows(Frame::Band(2), kColors[2]));

    // Outside mode: below the range [1.5, 2.5] in the second texel, above it in the third.
    ASSERT_TRUE(mesh->SetColors({}, {1.5, 2.5}, false, true, false, 0x000000ff, 0x00ff0000));
    frame.Draw(*mesh);
    EXPECT_TRUE(Shows(Frame::Band(0), {255, 0, 0, 255}));
    EXPECT_TRUE(Shows(Frame::Band(3), {0, 0, 255, 255}));
    const Rgb inside = Frame::Band(1);
    EXPECT_EQ(inside[0], inside[2]);
}

// Printing draws in a context of its own: the lists are released and the texture made again there.
TEST_F(BandedBox, DrawsInAFreshContextAfterReleasingItsLists) {
    ASSERT_TRUE(mesh->SetColors(kColors, kBounds, false, false, false, 0, 0));
    mesh->EnableColors();
    frame.Draw(*mesh);
    Frame print;
    ASSERT_TRUE(print.Open());
    mesh->ReleaseDisplayLists();
    ASSERT_TRUE(mesh->SetColors(kColors, kBounds, false, false, true, 0, 0));
    print.Draw(*mesh, true);
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(Shows(Frame::Band(i), kColors[static_cast<size_t>(i)])) << "band " << i;
}

TEST_F(BandedBox, ARejectedTextureLeavesNoTextureAndTheColouredPassesEmpty) {
    GLint largest = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largest);
    const std::vector<tvTexel> tooMany(static_cast<size_t>(largest), tvTexel{255, 0, 0, 255});
    const int vertices = mesh->GetVerticesBefore();
    EXPECT_FALSE(mesh->SetColors(tooMany, kBounds, false, false, false, 0, 0));
    EXPECT_EQ(mesh->GetTexture(), -1);
    EXPECT_EQ(mesh->GetVerticesAfter(), vertices);
    mesh->EnableColors();
    frame.Draw(*mesh);
    EXPECT_EQ(Frame::Band(1), (Rgb{255, 255, 255}));
}

// Cut open above z = 0.5, the box shows its inside (front faces: normals point into the material):
// lit grey by light 3 alone, or flat in the cap colour with the cap pass.
TEST_F(BandedBox, TheCapPassFillsTheInsideOfAClippedPart) {
    const double below[4] = {0, 0, -1, 0.5};
    glClipPlane(GL_CLIP_PLANE0, below);
    glEnable(GL_CLIP_PLANE0);
    frame.Draw(*mesh, true);
    EXPECT_EQ(Frame::Band(1), (Rgb{61, 122, 122}));
    frame.Draw(*mesh, false);
    const Rgb inside = Frame::Band(1);
    EXPECT_EQ(inside[0], inside[1]);
    EXPECT_LT(inside[0], 60); // light 3 gives it no diffuse light here
    glDisable(GL_CLIP_PLANE0);
}

TEST_F(BandedBox, TheOutlineDrawsTheFacetEdgesInBlack) {
    frame.Draw(*mesh);
    mesh->DrawOutline();
    glFinish();
    // The edge between bands 0 and 1 at x = 1 (pixel column 16) and the diagonal of band 1's quad
    // through its centre are drawn; (1.75, 0.25), away from every edge, stays grey.
    EXPECT_LT(Frame::Pixel(kSize / 4, kSize / 2)[0], 100);
    EXPECT_LT(Frame::Band(1)[0], 100);
    EXPECT_GT(Frame::Pixel(kSize / 4 + 12, kSize / 4)[0], 150);
}
