/*
 * Draws a 3D view's overlays in immediate-mode OpenGL, so a GL context must be current. Each
 * method saves the GL state in a GlSaved, strips it with PlainState and then sets what it needs.
 * The gradients, corner triad and rubber band load their own projection; the model axes, rotation
 * indicator and markers count on the camera's being loaded already. Depth testing is off, so later
 * strokes cover earlier ones. The gradients also clear the colour and depth buffers and so must
 * come before the model.
 */
#include "tvCadDecorations.h"

#include "tvLookFeelStrings.h"

#include "glBitmapFont.h"
#include "lmoCamera.h"
#include "uiStringTable.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace {

using Vec3 = std::array<double, 3>;

// Every attribute and both matrices, restored when the drawing ends: the view's frame goes on after it.
class GlSaved {
public:
    GlSaved() {
        // The attributes go first and come back last, so that the final pop also restores the
        // matrix mode, which the calls in between change.
        glPushAttrib(GL_ALL_ATTRIB_BITS);
        glMatrixMode(GL_PROJECTION);
        glPushMatrix();
        glMatrixMode(GL_MODELVIEW);
        glPushMatrix();
    }
    ~GlSaved() {
        glMatrixMode(GL_PROJECTION);
        glPopMatrix();
        glMatrixMode(GL_MODELVIEW);
        glPopMatrix();
        glPopAttrib();
    }
    GlSaved(const GlSaved&) = delete;
    GlSaved& operator=(const GlSaved&) = delete;
};

// Owns one GLU quadric and can't be copied, so it is freed exactly once. If gluNewQuadric returns
// null, the shapes are left out and the rest of the drawing goes on.
class Quadric {
public:
    Quadric() : m_q(gluNewQuadric()) {}
    ~Quadric() {
        if (m_q) gluDeleteQuadric(m_q);
    }
    Quadric(const Quadric&) = delete;
    Quadric& operator=(const Quadric&) = delete;
    // A cone along +z from its base at the origin: a cylinder of top radius 0 closed by a disk.
    void Cone(double base, double height, int slices, int stacks) const {
        if (!m_q) return;
        gluCylinder(m_q, base, 0.0, height, slices, stacks);
        glPushMatrix();
        // Half a turn points the disk's normal along -z, out of the cone, which matters once the
        // cone is lit.
        glRotated(180.0, 1.0, 0.0, 0.0);
        gluDisk(m_q, 0.0, base, slices, 1);
        glPopMatrix();
    }
    void Sphere(double radius, int slices, int stacks) const {
        if (m_q) gluSphere(m_q, radius, slices, stacks);
    }

private:
    GLUquadric* m_q;
};

// Call it with a GlSaved alive, since it restores nothing. Clip planes left on could cut the
// overlays along with the model, and lighting would replace the colours set with glColor.
void PlainState() {
    for (int i = 0; i < 6; ++i)
        glDisable(GL_CLIP_PLANE0 + i);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    glDisable(GL_BLEND);
    glDisable(GL_TEXTURE_1D);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_CULL_FACE);
}

// Set the colour before the call: glRasterPos latches the current colour and transforms the point
// by the current matrices. A position outside the view volume drops the whole text.
void Label(int stringId, double x, double y, double z) {
    tvRegisterLookFeelStrings();
    glRasterPos3d(x, y, z);
    // Without the font file the axes stay unlabelled rather than failing the frame.
    if (glBitmapFont* font = glBitmapFont::Get(glFontId::Helvetica12)) font->Draw(uiLoadString(stringId));
}

struct GradientStop {
    double y;
    unsigned char rgb[3];
};

// Smooth quads between consecutive stops across the whole window, behind everything.
void Gradient(const GradientStop* stops, int count) {
    // The buffers are cleared even when fewer than two stops leave no quad to draw. With the depth
    // test off the quads write no depth, so a model drawn later meets the cleared buffer.
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    GlSaved saved;
    PlainState();
    glShadeModel(GL_SMOOTH);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-1, 1, -1, 1, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glBegin(GL_QUADS);
    for (int i = 0; i + 1 < count; ++i) {
        const GradientStop& a = stops[i];
        const GradientStop& b = stops[i + 1];
        glColor3ubv(a.rgb);
        glVertex3d(-1, a.y, -1);
        glVertex3d(1, a.y, -1);
        glColor3ubv(b.rgb);
        glVertex3d(1, b.y, -1);
        glVertex3d(-1, b.y, -1);
    }
    glEnd();
}

void Line(const Vec3& a, const Vec3& b) {
    glBegin(GL_LINES);
    glVertex3dv(a.data());
    glVertex3dv(b.data());
    glEnd();
}

void Point(const Vec3& p, float size) {
    glPointSize(size);
    glBegin(GL_POINTS);
    glVertex3dv(p.data());
    glEnd();
}

// Black, white and coloured points on one another.
void RingDot(const Vec3& p, float r, float g, float b) {
    // The order of drawing makes the rings: sizes 10, 8 and 6.5 leave a black ring 1 pixel wide
    // and a white one of 0.75.
    glColor3f(0, 0, 0);
    Point(p, 10.0f);
    glColor3f(1, 1, 1);
    Point(p, 8.0f);
    glColor3f(r, g, b);
    Point(p, 6.5f);
}

double Length(const Vec3& a, const Vec3& b) {
    return std::hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]);
}

} // namespace

void tvCadDecorations::DrawBlueGradient() const {
    static const GradientStop stops[] = {
        {1.0, {51, 51, 102}}, {-0.5, {73, 73, 119}}, {-1.0, {172, 172, 192}}};
    Gradient(stops, 3);
}

void tvCadDecorations::DrawGreyGradient() const {
    static const GradientStop stops[] = {{1.0, {60, 60, 60}}, {-1.0, {100, 100, 100}}};
    Gradient(stops, 2);
}

void tvCadDecorations::DrawCornerTriad() const {
    if (!m_camera) return;
    const lmoCamera& cam = *m_camera;
    // A height of 0 counts as 1. A width of 0 gives f = 0 and nothing is drawn, which keeps 1 / f
    // below finite.
    const double f = static_cast<double>(cam.m_width) / (cam.m_height == 0 ? 1 : cam.m_height);
    if (!(f > 0.0)) return;
    GlSaved saved;
    PlainState();
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    Vec3 origin;
    // The shorter side spans 2 units, so the triad isn't stretched. A 1000 x 500 window gives f =
    // 2, x from -2 to 2 and the origin at (1.85, -0.85); 500 x 1000 gives f = 0.5, y from -2 to 2
    // and the origin at (0.85, -1.85).
    if (cam.m_height < cam.m_width) {
        glOrtho(-f, f, -1, 1, -1, 1);
        origin = {f - 0.15, -0.85, 0.85};
    } else {
        glOrtho(-1, 1, -1 / f, 1 / f, -1, 1);
        origin = {0.85, 0.15 - 1 / f, 0.85};
    }
    // The model's orientation without its placement: the triad turns with the model in its corner.
    double m[16];
    std::copy(cam.m_modelView, cam.m_modelView + 16, m);
    m[3] = m[7] = m[11] = 0.0;
    m[12] = origin[0];
    m[13] = origin[1];
    m[14] = origin[2];
    m[15] = 1.0;
    glMatrixMode(GL_MODELVIEW);
    glLoadMatrixd(m);

    glEnable(GL_LINE_SMOOTH);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glLineWidth(2.0f);
    // The labels reach 1.6 * 0.08 = 0.128 from the origin, less than the 0.15 left to the window's
    // edges and the near plane, so a rotation without scale can't push their raster positions out
    // of view.
    constexpr double L = 0.08;
    const Quadric quadric;
    // The rotation turns the cone's +z onto the axis at hand: 90 degrees about y lead to x, -90
    // about x to y.
    auto cone = [&](const Vec3& at, double degrees, double x, double y, double z) {
        glPushMatrix();
        glTranslated(at[0], at[1], at[2]);
        glRotated(degrees, x, y, z);
        quadric.Cone(L / 7, L / 2.25, 10, 1);
        glPopMatrix();
    };

    glColor3d(0.95, 0.1, 0.25);
    Line({0, 0, 0}, {L, 0, 0});
    Label(tvStrAxisX, 1.6 * L, 0, 0);
    cone({L, 0, 0}, 90, 0, 1, 0);

    glColor3d(0.25, 0.95, 0.1);
    Line({0, 0, 0}, {0, L, 0});
    Label(tvStrAxisY, 0, 1.6 * L, 0);
    cone({0, L, 0}, -90, 1, 0, 0);

    glColor3d(0.1, 0.25, 0.95);
    cone({0, 0, L}, 0, 0, 0, 1);
    Label(tvStrAxisZ, 0, 0, 1.6 * L);
    glColor3d(0, 0, 1);
    Line({0, 0, L / 8}, {0, 0, L});

    glColor3d(1, 1, 1);
    quadric.Sphere(0.008, 10, 10);
}

void tvCadDecorations::DrawModelAxes() const {
    if (!m_camera) return;
    const lmoCamera& cam = *m_camera;
    GlSaved saved;
    PlainState();
    glEnable(GL_LINE_SMOOTH);
    glEnable(GL_POINT_SMOOTH);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glLineWidth(1.0f);
    glMatrixMode(GL_MODELVIEW);
    glLoadMatrixd(cam.m_modelView);
    const Vec3 c = {cam.m_centre[0], cam.m_centre[1], cam.m_centre[2]};
    // 3 % of the window's height in model units, so the axes keep their size on screen through a
    // zoom: a window from -10 to 10 gives 0.6.
    const double l = 0.03 * std::abs(cam.m_top - cam.m_bottom);
    glColor3d(0.1, 0.25, 0.95);
    Point(c, 5.5f);
    struct Axis {
        int index;
        double rgb[3];
    };
    const Axis axes[] = {{0, {0.95, 0.1, 0.25}}, {1, {0.1, 0.85, 0.1}}, {2, {0.1, 0.35, 0.95}}};
    for (const Axis& a : axes) {
        Vec3 end = c;
        end[static_cast<size_t>(a.index)] += l;
        glColor3dv(a.rgb);
        Line(c, end);
        Point(end, 5.5f);
    }
}

void tvCadDecorations::DrawRotationIndicator() const {
    if (!m_camera) return;
    const lmoCamera& cam = *m_camera;
    const double W = cam.m_width, H = cam.m_height;
    const double vcx = cam.m_width / 2, vcy = cam.m_height / 2;
    // A height of 500 gives 212 pixels, so the two window points lie 212 * sqrt(2) = 299.8 pixels
    // apart. In a parallel view R then covers 224.9 pixels, about nine tenths of half the height.
    const double offset = std::trunc(0.85 * H / 2);

    // The indicator's size in model (and eye) lengths from a fixed share of the window.
    const float centreWin[3] = {static_cast<float>(vcx), static_cast<float>(vcy), 0.5f};
    const float cornerWin[3] = {static_cast<float>(vcx + offset), static_cast<float>(vcy + offset), 0.5f};
    float a[3] = {0, 0, 0}, b[3] = {0, 0, 0};
    cam.Unproject(centreWin, a);
    cam.Unproject(cornerWin, b);
    double rho = Length({a[0], a[1], a[2]}, {b[0], b[1], b[2]});
    if (cam.m_perspective) rho *= 3.05;
    // The negated comparison refuses NaN as well. Past this line R is positive and can be divided
    // by.
    if (!(rho > 0.0) || !std::isfinite(rho) || W < 1 || H < 1) return;
    const double R = 0.75 * rho;

    GlSaved saved;
    PlainState();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity(); // the eye-space origin is the window centre; the projection stays the camera's
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_LINE_SMOOTH);
    glShadeModel(GL_SMOOTH);

    constexpr int kSegments = 100;
    // About 2 * pi / 100, so the hundredth step closes the circle.
    constexpr double kStep = 0.06283186;
    glColor3d(0.5, 0.2, 0.2);
    glLineWidth(0.19f);
    glBegin(GL_LINE_LOOP);
    for (int i = 0; i < kSegments; ++i)
        glVertex3d(R * std::cos(i * kStep), R * std::sin(i * kStep), 0);
    glEnd();

    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    glBegin(GL_TRIANGLES);
    for (int i = 0; i < kSegments; ++i) {
        glColor4d(0.3, 0.7, 0.9, 0.15);
        glVertex3d(0, 0, 0);
        glColor4d(0.1, 0.05, 0.1, 0.15);
        glVertex3d(R * std::cos(i * kStep), R * std::sin(i * kStep), 0);
        glVertex3d(R * std::cos((i + 1) * kStep), R * std::sin((i + 1) * kStep), 0);
    }
    glEnd();
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);

    // The pointer towards the mouse, window y upward.
    const double mx = cam.m_mousePosition[0] - vcx, my = vcy - cam.m_mousePosition[1];
    const double mouseDistance = std::hypot(mx, my);
    const double diagonal = std::hypot(offset, offset);
    // m is the mouse's distance over the diagonal, inverted beyond 1 so that the pointer never
    // leaves the circle. At a height of 500, a distance of 150 pixels gives m = 0.5 and a pointer
    // half of R long; 600 pixels give 2, which becomes 0.5 again.
    double m = diagonal > 0 ? mouseDistance * 0.75 / (0.75 * diagonal) : 0.0;
    if (m > 1) m = 1 / m;
    const Vec3 u = mouseDistance > 0 ? Vec3{mx / mouseDistance, my / mouseDistance, 0} : Vec3{1, 0, 0};
    const double vLength = mouseDistance > 0 ? 0.75 * rho * m : 0.0;
    const Vec3 v = {u[0] * vLength, u[1] * vLength, 0};
    glEnable(GL_LINE_STIPPLE);
    glLineStipple(1, 0x0101);
    glColor3d(0.99, 0, 0.3);
    glLineWidth(1.0f);
    Line({0, 0, 0}, v);
    glDisable(GL_LINE_STIPPLE);
    glEnable(GL_POINT_SMOOTH);
    Point(v, 5.0f);
    glColor3d(0.9, 0.9, 0);
    glLineWidth(0.5f);
    // The cross's arm along the pointer shrinks to 0 at the rim, like a mark on a sphere seen from
    // the front; the other arm keeps its length.
    const double along = 0.04 * rho * (1 - std::min(vLength / R, 1.0));
    const double across = 0.04 * rho;
    Line({v[0] - u[0] * along, v[1] - u[1] * along, 0}, {v[0] + u[0] * along, v[1] + u[1] * along, 0});
    Line({v[0] + u[1] * across, v[1] - u[0] * across, 0}, {v[0] - u[1] * across, v[1] + u[0] * across, 0});

    const Quadric quadric;
    glColor3d(0, 0, 0);
    quadric.Sphere(0.01 * rho, 10, 10);

    // The rotation axis of the last mouse step, in the window plane.
    const double dx = cam.m_mousePosition[0] - cam.m_previousMousePosition[0];
    const double dy = cam.m_mousePosition[1] - cam.m_previousMousePosition[1];
    double stepLength = std::hypot(dx, dy);
    if (stepLength < 1e-6) stepLength = 1.0;
    // Perpendicular to the step, allowing for window y pointing down and eye y up: a drag to the
    // right, (1, 0), gives the vertical axis (0, 1). Without motion the axis is (0, 0) and its
    // line has no length.
    const Vec3 axis = {dy / stepLength, dx / stepLength, 0};
    const double half = 0.1 * vLength;
    glColor3d(0, 0.2, 0.99);
    glLineWidth(3.0f);
    Line({-axis[0] * half, -axis[1] * half, 0}, {axis[0] * half, axis[1] * half, 0});

    const float ambient[4] = {0.1745f, 0.01175f, 0.01175f, 1.0f};
    const float diffuse[4] = {0.61424f, 0.04136f, 0.04136f, 1.0f};
    const float specular[4] = {0.727811f, 0.626959f, 0.626959f, 1.0f};
    glEnable(GL_LIGHTING);
    glDisable(GL_COLOR_MATERIAL);
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, ambient);
    glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, diffuse);
    glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, specular);
    glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, 115.2f);
    const double degrees = std::atan2(axis[1], axis[0]) * 180.0 / std::numbers::pi;
    for (int end = 0; end < 2; ++end) {
        const double sign = end == 0 ? 1.0 : -1.0;
        glPushMatrix();
        glTranslated(sign * axis[0] * half, sign * axis[1] * half, 0);
        glRotated(degrees + (end == 0 ? 0.0 : 180.0), 0, 0, 1);
        glRotated(90, 0, 1, 0); // the cone's +z onto the axis
        quadric.Cone(0.35 * rho / 32, 0.35 * rho / 8 * m, 20, 3);
        glPopMatrix();
    }
}

void tvCadDecorations::DrawProEMarker(tvProEMarker marker, tvWindowPoint anchor) const {
    if (!m_camera || marker == tvProEMarker::None) return;
    const lmoCamera& cam = *m_camera;
    GlSaved saved;
    PlainState();
    glMatrixMode(GL_MODELVIEW);
    glLoadMatrixd(cam.m_modelView);
    // Takes a window point to model space at the middle of the depth range. Drawn through the
    // camera's model view and projection, it lands on the same pixel again.
    auto unproject = [&](double x, double y) {
        const float window[3] = {static_cast<float>(x), static_cast<float>(y), 0.5f};
        float model[3] = {0, 0, 0};
        cam.Unproject(window, model);
        return Vec3{model[0], model[1], model[2]};
    };
    const double W = cam.m_width, H = cam.m_height;
    const double mouseX = cam.m_mousePosition[0], mouseY = cam.m_mousePosition[1];
    const Vec3 a = unproject(anchor.x, anchor.y);
    glColor3d(1, 0, 0);
    glLineWidth(0.35f);
    switch (marker) {
    case tvProEMarker::Rotate: {
        const float centre[3] = {static_cast<float>(cam.m_centre[0]), static_cast<float>(cam.m_centre[1]),
                                 static_cast<float>(cam.m_centre[2])};
        float pc[3] = {0, 0, 0};
        cam.Project(centre, pc);
        // A horizontal step gives e = 90 or -90 degrees and so a vertical bar; a vertical step, or
        // none, gives a horizontal one. The bar reaches 7 % of the height to each side of the
        // centre, 35 pixels of 500.
        const double e = std::atan2(cam.m_mousePosition[0] - cam.m_previousMousePosition[0],
                                    cam.m_mousePosition[1] - cam.m_previousMousePosition[1]);
        const double d = 0.07 * H;
        const Vec3 c = {cam.m_centre[0], cam.m_centre[1], cam.m_centre[2]};
        glEnable(GL_LINE_SMOOTH);
        glLineWidth(1.0f);
        Line(unproject(pc[0] + d * std::cos(e), pc[1] + d * std::sin(e)), c);
        Line(unproject(pc[0] - d * std::cos(e), pc[1] - d * std::sin(e)), c);
        glDisable(GL_LINE_SMOOTH);
        RingDot(c, 1, 0, 0);
        break;
    }
    case tvProEMarker::Spin: {
        // Only x comes from the mouse, so the line shows just the horizontal part of the drag;
        // Zoom below does the same with y.
        const Vec3 end = unproject(mouseX, anchor.y);
        Line(a, end);
        Line(unproject(anchor.x, anchor.y - 0.07 * W), unproject(anchor.x, anchor.y + 0.07 * W));
        RingDot(a, 0, 1, 0);
        RingDot(end, 0, 1, 0);
        break;
    }
    case tvProEMarker::Pan: {
        const Vec3 end = unproject(mouseX, mouseY);
        Line(a, end);
        RingDot(a, 0, 1, 0);
        RingDot(end, 0, 1, 0);
        break;
    }
    case tvProEMarker::Zoom: {
        const Vec3 end = unproject(anchor.x, mouseY);
        Line(a, end);
        Line(unproject(anchor.x - 0.07 * W, anchor.y), unproject(anchor.x + 0.07 * W, anchor.y));
        RingDot(a, 0, 1, 0);
        RingDot(end, 0, 1, 0);
        break;
    }
    case tvProEMarker::None:
        break;
    }
}

void tvCadDecorations::SetRubberBand(tvWindowPoint anchor, tvWindowPoint corner) {
    m_bandShown = true;
    m_bandAnchor = anchor;
    m_bandCorner = corner;
}

void tvCadDecorations::DrawRubberBand() const {
    if (!m_bandShown || !m_camera || m_camera->m_width < 1 || m_camera->m_height < 1) return;
    GlSaved saved;
    PlainState();
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, m_camera->m_width, m_camera->m_height, 0, -1, 1); // window pixels, origin top left
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // Black dashed with white shows on any background, and drawing it again in the frame's second pass
    // changes nothing (an inverting band would cancel itself out there).
    glLineWidth(1.0f);
    // Half a pixel puts the lines on pixel centres, so that rounding can't shift them to a
    // neighbour: pixel 100 is drawn at 100.5.
    const double x0 = m_bandAnchor.x + 0.5, y0 = m_bandAnchor.y + 0.5;
    const double x1 = m_bandCorner.x + 0.5, y1 = m_bandCorner.y + 0.5;
    for (int pass = 0; pass < 2; ++pass) {
        if (pass == 0) {
            glColor3d(0, 0, 0);
        } else {
            glColor3d(1, 1, 1);
            glEnable(GL_LINE_STIPPLE);
            // Four pixels on and four off, so the black of the first pass shows through the gaps.
            glLineStipple(1, 0x0F0F);
        }
        glBegin(GL_LINE_LOOP);
        glVertex2d(x0, y0);
        glVertex2d(x1, y0);
        glVertex2d(x1, y1);
        glVertex2d(x0, y1);
        glEnd();
    }
}
