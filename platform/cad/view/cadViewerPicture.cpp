/*
 * Draws a viewer's 3D reps and its 2D layer into an off-screen GL surface and reads single pixels
 * back. Create sets up the surface and the view, the constructor hooks a Painter into the view as
 * listener, and the Painter's OnDraw issues the GL calls, 3D first and 2D on top. Pixel reads from
 * the current GL context, so it belongs after a successful Draw. The viewer is held by reference
 * and has to outlive the picture.
 */
#include "cadViewerPicture.h"

#include <GL/gl.h>

#include "ILumoApi.h"
#include "ILumoView.h"
#include "ILumoViewListener.h"
#include "glBitmapFont.h"
#include "glContext.h"
#include "glOffscreenSurface.h"

namespace {

// Fits the frame's radius to the picture's height and widens x by the aspect: radius 5 in a 200 by
// 100 picture shows x from -10 to 10 and y from -5 to 5. A radius of zero or less counts as 1, and
// a height of 0 gives aspect 1 instead of a division by zero.
void DrawReps3D(const cadViewer& viewer) {
    const int w = viewer.GetWidth(), h = viewer.GetHeight();
    const auto& c = viewer.GetFrameCentre();
    const double r = viewer.GetFrameRadius() > 0 ? viewer.GetFrameRadius() : 1.0;
    const double aspect = h > 0 ? double(w) / h : 1.0;
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-r * aspect, r * aspect, -r, r, -2 * r, 2 * r);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // Seen from -y: model x to the right, z up.
    const double front[16] = {1, 0, 0, 0, 0, 0, -1, 0, 0, 1, 0, 0, 0, 0, 0, 1};
    // GL reads the matrix by columns: the second sends model y to -z, away from the eye, and the
    // third sends model z upwards. Of two points in line, the one with the smaller y hides the
    // other.
    glLoadMatrixd(front);
    // Issued after the rotation but applied to the points before it, so the frame's centre lands
    // in the middle of the picture.
    glTranslated(-c[0], -c[1], -c[2]);
    glEnable(GL_DEPTH_TEST);
    // Without lighting or blending the pixels carry the attribute colours as given, and without
    // culling a triangle shows whichever way it is wound.
    glDisable(GL_LIGHTING);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glShadeModel(GL_FLAT);
    for (const cad3DCustomRep* rep : viewer.GetReps()) {
        for (const cad3DFaceGP& gp : rep->GetGPs()) {
            glColor3ub(GLubyte(gp.attribute.r), GLubyte(gp.attribute.g), GLubyte(gp.attribute.b));
            glBegin(GL_TRIANGLES);
            for (int index : gp.triangles)
                glVertex3fv(&gp.points[size_t(3 * index)]);
            glEnd();
        }
    }
}

// Moves the anchor point to the left end of the baseline, where GL starts text. With a text 40
// wide at size 12, anchor 1 at (100, 50) starts at (80, 38). Other anchor values use the point as
// it is, and without a font nothing is drawn.
void DrawText(const cad2DGP& gp) {
    glBitmapFont* font = glBitmapFont::Get(glFontId::Helvetica12);
    if (!font) return;
    const float width = float(font->Width(gp.text)), height = float(font->PixelSize());
    float x = gp.points[0], y = gp.points[1];
    switch (gp.anchor) {
    case 1: // top centre
        x -= width / 2;
        y -= height;
        break;
    case 3: // right centre
        x -= width;
        y -= height / 2;
        break;
    case 5: // centre
        x -= width / 2;
        y -= height / 2;
        break;
    default:
        break;
    }
    // Takes over the current colour for the text, so the colour must be set earlier. A start point
    // outside the view makes the raster position invalid, and then the whole text is missing.
    glRasterPos2f(x, y);
    font->Draw(gp.text);
}

void DrawLayer2D(const cadViewer& viewer) {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // One unit is one pixel, with the origin at the bottom left and y upwards. With the depth test
    // off, later items cover earlier ones and the 3D picture.
    glOrtho(0, viewer.GetWidth(), 0, viewer.GetHeight(), -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    for (const cad2DBagRep* bag : viewer.GetReps2D())
        for (const auto& rep : bag->GetChildren())
            for (const cad2DGP& gp : rep->GetGPs()) {
                glColor3ub(GLubyte(gp.attribute.r), GLubyte(gp.attribute.g), GLubyte(gp.attribute.b));
                if (gp.kind == cad2DGPKind::Text) {
                    DrawText(gp);
                    continue;
                }
                glBegin(gp.kind == cad2DGPKind::Polygon ? GL_POLYGON : GL_LINE_STRIP);
                // Points are flat x, y pairs; the bound i + 1 drops a last value that has no
                // partner. GL_POLYGON fills convex outlines only, and a line strip is not closed.
                for (size_t i = 0; i + 1 < gp.points.size(); i += 2)
                    glVertex2f(gp.points[i], gp.points[i + 1]);
                glEnd();
            }
}

} // namespace

// Brackets the drawing with saved matrices and attributes, so the view finds its GL state
// unchanged afterwards.
class cadViewerPicture::Painter : public ILumoViewListener {
public:
    explicit Painter(const cadViewer& viewer) : m_viewer(viewer) {}
    void OnPresent() override {}
    void OnDraw() override {
        glMatrixMode(GL_PROJECTION);
        glPushMatrix();
        glMatrixMode(GL_MODELVIEW);
        glPushMatrix();
        glPushAttrib(GL_ALL_ATTRIB_BITS);
        DrawReps3D(m_viewer);
        DrawLayer2D(m_viewer);
        glPopAttrib();
        // glPopMatrix works on the stack of the current mode, so the mode is chosen again before
        // each pop.
        glMatrixMode(GL_PROJECTION);
        glPopMatrix();
        glMatrixMode(GL_MODELVIEW);
        glPopMatrix();
    }

private:
    const cadViewer& m_viewer;
};

std::unique_ptr<cadViewerPicture> cadViewerPicture::Create(const cadViewer& viewer, std::string* error) {
    auto surface = glOffscreenSurface::Create(viewer.GetWidth(), viewer.GetHeight(), glPixelFormat(), error);
    if (!surface) return nullptr;
    ILumoApi* api = nullptr;
    LumoInit(&api);
    ILumoView* view = api ? api->CreateView(surface.get()) : nullptr;
    if (!view || view->Initialize() != LUMO_OK) {
        if (error) *error = "the viewer cannot draw on the off-screen surface";
        // No picture exists yet to own the view, so it is deleted here, before the local surface
        // it draws on goes away. Deleting null does nothing.
        delete view;
        return nullptr;
    }
    return std::unique_ptr<cadViewerPicture>(new cadViewerPicture(viewer, std::move(surface), view));
}

cadViewerPicture::cadViewerPicture(const cadViewer& viewer, std::unique_ptr<glOffscreenSurface> surface,
                                   ILumoView* view)
    : m_viewer(viewer), m_surface(std::move(surface)), m_view(view),
      m_painter(std::make_unique<Painter>(viewer)) {
    m_view->AddViewListener(m_painter.get());
}

cadViewerPicture::~cadViewerPicture() {
    // The view holds a plain pointer to the painter, so it is unhooked first. The view is deleted
    // in the body because the surface and the painter, as members, live until the body has ended.
    m_view->RemoveViewListener(m_painter.get());
    delete m_view;
}

bool cadViewerPicture::Draw() {
    return m_view->MakeCurrent() && m_view->Draw() == LUMO_OK;
}

std::array<int, 3> cadViewerPicture::Pixel(int x, int y) const {
    unsigned char rgba[4] = {};
    glFinish();
    glReadBuffer(glContext::CurrentDrawBuffer());
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // GL counts rows from the bottom: in a picture 100 high, y = 0 reads row 99.
    glReadPixels(x, m_viewer.GetHeight() - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    return {rgba[0], rgba[1], rgba[2]};
}
