/*
 * Renders a print source into an off-screen GL image and paints that image, scaled and centred,
 * onto a page. Print fixes the order: the print context is opened, scene, legend and title are
 * drawn into it, and the pixels are read back before it closes. Surface, context and the caller's
 * saved binding are held between BeginOffscreen and EndOffscreen, and the GL drawing in between
 * relies on the print context being current.
 */
#include "tvGLObj.h"

#include "glBitmapFont.h"
#include "glContext.h"
#include "glContextBinding.h"
#include "glOffscreenSurface.h"
#include "tvPrintLayout.h"

#include <GL/gl.h>

#include <QPageSize>
#include <QPainter>
#include <QPrinter>

#include <cstring>
#include <vector>

namespace {

glFontId FontOf(tvLegendFont font) {
    switch (font) {
    case tvLegendFont::Fixed8x13:
        return glFontId::Fixed8x13;
    case tvLegendFont::Helvetica18:
        return glFontId::Helvetica18;
    default:
        return glFontId::Fixed9x15;
    }
}

void DrawText(const tvLegendText& t) {
    // The raster position takes on the current colour at this call, so the text colour must be set
    // before it.
    glRasterPos3d(t.x, t.y, 0);
    glDrawBitmapText(FontOf(t.font), t.text);
}

// Overwrites both matrices and the viewport and leaves the modelview mode selected; a caller that
// needs the old state must save it. A 400 by 200 viewport gives a window from -20 to 20 across and
// -10 to 10 upwards.
void LoadOverlay(int width, int height) {
    const tvOverlayWindow w = tvMakeOverlayWindow(width, height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(w.left, w.right, w.bottom, w.top, -1, 10);
    glViewport(0, 0, width, height);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

void DrawLegendLayout(const tvLegendLayout& legend) {
    glBegin(GL_LINES);
    for (int j = 0; j < static_cast<int>(legend.lines.size()); ++j) {
        const tvLegendColor& c = legend.lines[j];
        // The index sets the height, so a skipped line leaves a gap instead of moving the others
        // up.
        if (!c.drawn) continue;
        glColor3d(c.rgb[0], c.rgb[1], c.rgb[2]);
        glVertex3d(kLegendLeft, tvLegendLineY(j), kLegendDepth);
        glVertex3d(kLegendRight, tvLegendLineY(j), kLegendDepth);
    }
    // Must close before the texts, because setting a raster position between glBegin and glEnd is
    // an error.
    glEnd();
    glColor3f(0, 0, 0);
    for (const tvLegendText& t : legend.texts)
        DrawText(t);
}

} // namespace

tvGLObj::tvGLObj() = default;

tvGLObj::~tvGLObj() {
    ReleaseContexts();
}

// Sets up a fresh context, which shares none of the window's state. The lights get their values
// here but are not switched on; that is left to the scene's drawing.
void tvGLObj::InitGL() {
    glEnable(GL_NORMALIZE);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_DEPTH_TEST);
    glClearColor(1, 1, 1, 1);
    glClearDepth(1);
    glShadeModel(GL_SMOOTH);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    const float ambient[4] = {0.22f, 0.22f, 0.22f, 0.6f}, diffuse[4] = {0.53f, 0.53f, 0.53f, 1},
                specular[4] = {0.3f, 0.3f, 0.3f, 1}, position0[4] = {10, 20, 30, 0},
                position1[4] = {-10, -20, -30, 0};
    const float ambient3[4] = {0.14f, 0.14f, 0.14f, 0.6f}, diffuse3[4] = {0.34f, 0.34f, 0.34f, 1},
                specular3[4] = {0.02f, 0.02f, 0.02f, 1};
    const struct {
        GLenum light;
        const float *a, *d, *s, *p;
    } lights[] = {{GL_LIGHT0, ambient, diffuse, specular, position0},
                  {GL_LIGHT1, ambient, diffuse, specular, position1},
                  {GL_LIGHT3, ambient3, diffuse3, specular3, position0}};
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    // Light positions are transformed by the modelview matrix of the moment, so identity fixes
    // them relative to the eye. Their fourth component is 0, which makes them directions rather
    // than places.
    glLoadIdentity();
    for (const auto& l : lights) {
        glLightfv(l.light, GL_AMBIENT, l.a);
        glLightfv(l.light, GL_DIFFUSE, l.d);
        glLightfv(l.light, GL_SPECULAR, l.s);
        glLightfv(l.light, GL_POSITION, l.p);
    }
    glPopMatrix();
}

bool tvGLObj::BeginOffscreen(int width, int height) {
    ReleaseContexts();
    if (width <= 0 || height <= 0) return false;
    std::unique_ptr<glOffscreenSurface> surface = glOffscreenSurface::Create(width, height);
    if (!surface) return false;
    std::unique_ptr<glContext> context = surface->CreateContext();
    if (!context) return false;
    // Taken before MakeCurrent, which replaces the binding it has to remember. The members are
    // filled only after success, so a failed start leaves nothing for EndOffscreen to read.
    auto saved = std::make_unique<glContextBinding>(glContextBinding::Current());
    if (!context->MakeCurrent()) {
        saved->Restore();
        return false;
    }
    m_surface = std::move(surface);
    m_context = std::move(context);
    m_saved = std::move(saved);
    m_width = width;
    m_height = height;
    InitGL();
    glViewport(0, 0, width, height);
    return true;
}

QImage tvGLObj::EndOffscreen() {
    // With another context current, the read below would fetch that context's pixels.
    if (!m_context || !m_context->IsCurrent()) {
        ReleaseContexts();
        return QImage();
    }
    glFinish();
    std::vector<unsigned char> pixels(static_cast<size_t>(m_width) * m_height * 3);
    // The default alignment of 4 would pad rows: at width 5 a row is 15 bytes and would take 16,
    // overrunning the tightly sized buffer.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(glContext::CurrentDrawBuffer());
    glReadPixels(0, 0, m_width, m_height, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    QImage image(m_width, m_height, QImage::Format_RGB888);
    const size_t row = static_cast<size_t>(m_width) * 3;
    for (int y = 0; y < m_height; ++y)
        std::memcpy(image.scanLine(m_height - 1 - y), pixels.data() + row * y, row);
    ReleaseContexts();
    return image;
}

void tvGLObj::ReleaseContexts() {
    // The context is unbound before it is destroyed, and goes before the surface it was made from.
    // The earlier binding comes back last. With nothing held this does nothing to GL, so repeated
    // calls are fine.
    if (m_context && m_context->IsCurrent()) glContext::ReleaseCurrent();
    m_context.reset();
    m_surface.reset();
    if (m_saved) m_saved->Restore();
    m_saved.reset();
    m_width = m_height = 0;
}

bool tvGLObj::Print(QPainter& painter, const QRect& page, tvIPrintSource& source) {
    int w = 0, h = 0;
    source.GetImageSize(w, h);
    // Display lists belong to a context, so the window's are released while its context is still
    // current. Those built during the print are released below, before EndOffscreen closes the
    // print context.
    source.ReleaseDisplayLists();
    if (!BeginOffscreen(w, h)) return false;
    source.RebuildColors();
    source.DrawScene();
    DrawPrintLegend(source);
    DrawPrintTitle(source);
    source.ReleaseDisplayLists();
    const QImage image = EndOffscreen();
    // A 400 by 200 image on a 1000 by 1400 page becomes 1000 by 500, placed 450 down. A null image
    // has size 0 and gives an empty rectangle, so the test can follow.
    const tvPrintRect dest = tvPrintDestination(image.width(), image.height(), page.width(), page.height());
    if (image.isNull() || dest.IsEmpty()) return false;
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRect(page.left() + dest.left, page.top() + dest.top, dest.width, dest.height), image);
    return true;
}

void tvGLObj::DrawPrintLegend(const tvIPrintSource& source) {
    const tvIPanelDlgColorBand* bands = source.GetLegendBands();
    if (!bands) return;
    int w = 0, h = 0;
    source.GetViewportSize(w, h);
    // Without this the model's depth values could hide parts of the legend.
    glClear(GL_DEPTH_BUFFER_BIT);
    glPushAttrib(GL_ENABLE_BIT | GL_LINE_BIT | GL_CURRENT_BIT | GL_VIEWPORT_BIT | GL_TRANSFORM_BIT);
    // Lighting and textures would alter the band colours, and the model's clip planes could cut
    // the bar.
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_1D);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_CLIP_PLANE0);
    glDisable(GL_CLIP_PLANE1);
    LoadOverlay(w, h);
    glLineWidth(3);
    DrawLegendLayout(source.ShowOutsideRange() ? tvMakeOutsideLegend(*bands)
                                               : tvMakeBandLegend(*bands, source.LegendWithShares()));
    glColor3f(0, 0, 0);
    DrawText(tvMakeUnitsLine(source.GetUnitName()));
    glPopAttrib();
}

void tvGLObj::DrawPrintTitle(const tvIPrintSource& source) {
    int w = 0, h = 0;
    source.GetViewportSize(w, h);
    glClear(GL_DEPTH_BUFFER_BIT);
    glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT | GL_VIEWPORT_BIT | GL_TRANSFORM_BIT);
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_1D);
    glDisable(GL_CLIP_PLANE0);
    // glPushAttrib keeps the matrix mode but not the matrices, so both are pushed separately and
    // popped in their own modes.
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    LoadOverlay(w, h);
    glColor3f(0, 0, 0);
    DrawText(tvMakeTitleLine(source.GetModelName()));
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glPopAttrib();
}

bool tvPrintToPdf(const std::string& path, tvIPrintSource& source) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(path));
    // Set before painting begins and before the page is measured, so the painter and the page
    // rectangle count in the same pixels.
    printer.setResolution(150);
    QPainter painter;
    if (!painter.begin(&printer)) return false;
    tvGLObj print;
    const QRect page = printer.pageLayout().paintRectPixels(printer.resolution());
    // The page starts at 0, 0 because the painter's origin is already the corner of the printable
    // area; only the size is taken over.
    const bool ok = print.Print(painter, QRect(0, 0, page.width(), page.height()), source);
    // Ends the document after a failed print too, while the printer still exists.
    painter.end();
    return ok;
}
