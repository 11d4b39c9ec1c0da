/*
 * Draws the clipping plane as a translucent square with drag handles, finds the part under the
 * mouse, and passes the plane's equation to OpenGL. Position, hover and drag state live in
 * m_geometry, while the code here adds the camera, the GL calls and the current tool. A left press
 * runs Pick, which redraws the same shapes in selection mode and stores the hit; mouse moves then
 * drag that element and call Apply, and the release ends the drag. Pick and OnMouseMove make the
 * GL context current themselves, but Draw, Apply and Flip expect their caller to have done so.
 */
#include "tvClippingPlane.h"

#include "CNativeTVApp.h"
#include "ILumoCamera.h"
#include "lmoCamera.h"
#include "qmMetaDoc.h"
#include "qmMetaTool.h"
#include "tv3DView.h"
#include "tvIPanelDlgSectionPlane.h"
#include "uiMessageSink.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

constexpr const char* kSection2D = "Section 2D";
constexpr const char* kSection3D = "Section Thickness";
// Counted in GLuint values, not in hits. Pick's name stack makes a square hit 5 values long and a
// handle hit 6, so the square and five handles need at most 35.
constexpr int kSelectBufferSize = 4096;
constexpr float kHighlighted[4] = {0.85f, 0.85f, 0.05f, 1.0f};
constexpr float kNormal[4] = {0.15f, 0.95f, 0.15f, 1.0f};
constexpr float kBlueAmbient[4] = {0.1175f, 0.1175f, 0.8745f, 1.0f};
constexpr float kYellowAmbient[4] = {0.8745f, 0.8745f, 0.1175f, 1.0f};
constexpr float kYellowSpecular[4] = {0.126959f, 0.8745f, 0.1175f, 1.0f};
constexpr float kHandleShininess = 126.72f;

// The camera's Project and Unproject as the geometry's projector.
class tvCameraProjector : public tvProjector {
public:
    explicit tvCameraProjector(const ILumoCamera& camera) : m_camera(camera) {}
    bool Project(const hvpexVec3& model, hvpexVec3* window) const override {
        const float in[3] = {static_cast<float>(model.x), static_cast<float>(model.y),
                             static_cast<float>(model.z)};
        float out[3] = {0, 0, 0};
        // On failure the method returns false and leaves the caller's output point unchanged. The
        // camera works in float, so coordinates lose their double precision on the way through.
        if (m_camera.Project(in, out) != LUMO_OK) return false;
        window->Set(out[0], out[1], out[2]);
        return true;
    }
    bool Unproject(const hvpexVec3& window, hvpexVec3* model) const override {
        const float in[3] = {static_cast<float>(window.x), static_cast<float>(window.y),
                             static_cast<float>(window.z)};
        float out[3] = {0, 0, 0};
        if (m_camera.Unproject(in, out) != LUMO_OK) return false;
        model->Set(out[0], out[1], out[2]);
        return true;
    }

private:
    const ILumoCamera& m_camera;
};

void Material(const float ambient[4], const float diffuse[4], const float specular[4], float shininess) {
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, ambient);
    glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, diffuse);
    glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, specular);
    glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, shininess);
}

void Vertex(const hvpexVec3& p) {
    glVertex3d(p.x, p.y, p.z);
}

// The radius is in model units. The matrix is pushed and popped around the translation, so one
// sphere does not shift the next shape.
void Sphere(const hvpexVec3& at, double radius) {
    GLUquadric* q = gluNewQuadric();
    if (!q) return;
    glPushMatrix();
    glTranslated(at.x, at.y, at.z);
    gluSphere(q, radius, 40, 40);
    glPopMatrix();
    gluDeleteQuadric(q);
}

// A cone standing at `at` and pointing along dir: +Z turned onto dir.
void Cone(const hvpexVec3& at, const hvpexVec3& dir, double height) {
    // If GLU cannot create the quadric, the cone is left out and the matrix stack stays untouched.
    GLUquadric* q = gluNewQuadric();
    if (!q) return;
    hvpexVec3 d = dir;
    d.Normalize();
    glPushMatrix();
    glTranslated(at.x, at.y, at.z);
    const hvpexVec3 z{0.0, 0.0, 1.0};
    // Parallel directions need their own cases, because the cross product below would then be zero
    // and give no axis to turn about. Opposite to +Z, a half turn about X does the job.
    if ((d - z).Length() <= 1e-5) {
        // already along +Z
    } else if ((d + z).Length() <= 1e-5) {
        glRotated(180.0, 1.0, 0.0, 0.0);
    } else {
        // For d = (1, 0, 0) the axis is (0, 1, 0) and the angle acos(0) = 90 degrees, which turns
        // +Z onto +X. The clamp keeps a d.z just beyond 1 through rounding from making acos return
        // NaN.
        const hvpexVec3 axis = hvpexCross(z, d);
        const double degrees = std::acos(std::clamp(d.z, -1.0, 1.0)) * 180.0 / 3.141592653589793;
        glRotated(degrees, axis.x, axis.y, axis.z);
    }
    // The base radius is a quarter of the height, so a height of 2 gives a radius of 0.5. The disk
    // closes the base, and its normals are turned inward so that they point away from the tip for
    // lighting.
    gluCylinder(q, 0.25 * height, 0.0, height, 10, 3);
    gluQuadricOrientation(q, GLU_INSIDE);
    gluDisk(q, 0.0, 0.25 * height, 10, 1);
    glPopMatrix();
    gluDeleteQuadric(q);
}

} // namespace

void tvDisableClipPlanes() {
    glDisable(GL_CLIP_PLANE0);
    glDisable(GL_CLIP_PLANE1);
}

tvClippingPlane::tvClippingPlane(tv3DView* view) : m_view(view) {}

ILumoCamera* tvClippingPlane::Camera() const {
    return m_view ? m_view->GetCamera() : nullptr;
}

// Only an lmoCamera exposes these values; without one the struct keeps its defaults. With top 5
// and bottom -5 the half height is 5.
tvClipCameraView tvClippingPlane::CameraView() const {
    tvClipCameraView v;
    if (const auto* camera = dynamic_cast<const lmoCamera*>(Camera())) {
        v.top = camera->m_top;
        v.bottom = camera->m_bottom;
        v.halfHeight = (camera->m_top - camera->m_bottom) / 2.0;
        v.radius = camera->m_radius;
    }
    return v;
}

std::string tvClippingPlane::ToolName() const {
    CNativeTVApp* app = tvGetApp();
    return app ? app->GetCurrentToolName() : std::string();
}

bool tvClippingPlane::SectionToolCurrent() const {
    const std::string name = ToolName();
    return name == kSection2D || name == kSection3D;
}

void tvClippingPlane::InitFromBox(const double box[6]) {
    m_geometry.InitFromBox(box);
}

// The geometry answers with a message id, and 0 means success. Only the stored plane changes here:
// GL keeps cutting at the old place until Apply runs.
bool tvClippingPlane::SetPlane(const hvpexVec3& point, const hvpexVec3& normal) {
    const int message = m_geometry.SetPlane(point, normal);
    if (message != 0) uiShowMessage(message, uiButtons::Ok);
    return message == 0;
}

// Overwrites the current modelview matrix, so the callers push it first. Without a camera, or if
// the camera reports an error, the matrix in force is kept. The matrix mode is left at
// GL_MODELVIEW.
void tvClippingPlane::LoadModelView() const {
    glMatrixMode(GL_MODELVIEW);
    double m[16];
    if (ILumoCamera* camera = Camera(); camera && camera->GetModelView(m) == LUMO_OK) glLoadMatrixd(m);
}

void tvClippingPlane::Apply() const {
    // GL takes the equation in the eye space of the modelview in force: the camera's, whatever a
    // caller last loaded.
    const std::array<double, 4> e = m_geometry.ClipEquation();
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    LoadModelView();
    // GL stores the equation transformed into eye space, so popping the matrix afterwards does no
    // harm. For the same reason the plane does not follow a later camera move until Apply is
    // called again.
    glClipPlane(GL_CLIP_PLANE0, e.data());
    glPopMatrix();
    glEnable(GL_CLIP_PLANE0);
}

void tvClippingPlane::Flip() {
    if (m_geometry.Flip() != 0) uiShowMessage(kTvStrFailedToDrawPlane, uiButtons::Ok);
    // Apply also enables GL_CLIP_PLANE0, so flipping turns the cut on in GL. The view offers its
    // Flip command only while clipping is on.
    Apply();
}

void tvClippingPlane::ClearHover() {
    m_geometry.ClearHover();
    CNativeTVApp* app = tvGetApp();
    // The view is redrawn at once only when no tool is current; with a tool the cleared hover
    // shows at the next render.
    if (m_view && !(app && app->HasCurrentTool())) m_view->Render();
}

void tvClippingPlane::DrawSquare(int pass) const {
    if (!m_geometry.IsVisible()) return;
    const bool hovered = m_geometry.On(tvClipElement::Square);
    const bool section = SectionToolCurrent();
    glDisable(GL_LIGHTING);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Additive blending lets the model shine through. The normal fill of (0.4, 0.8, 0.5) with
    // alpha 0.15 adds 0.06, 0.12 and 0.075 to the colours already there.
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    if (m_geometry.SquareWithoutDepthTest())
        glDisable(GL_DEPTH_TEST);
    else
        glEnable(GL_DEPTH_TEST);
    if (hovered)
        section ? glColor4f(0.99f, 0.05f, 0.01f, 0.1f) : glColor4f(0.2f, 0.8f, 0.2f, 0.15f);
    else
        section ? glColor4f(0.88f, 0.05f, 0.01f, 0.1f) : glColor4f(0.4f, 0.8f, 0.5f, 0.15f);
    // In pass 1 the source counts for nothing and the destination is kept, so the fill leaves the
    // colours as they are, though it can still write depth if the depth test is on. The outline
    // and corner points are drawn in both cases.
    if (pass == 1) glBlendFunc(GL_ZERO, GL_ONE);
    const auto& corners = m_geometry.Corners();
    glBegin(GL_POLYGON);
    for (const hvpexVec3& c : corners)
        Vertex(c);
    glEnd();

    glEnable(GL_LINE_SMOOTH);
    glLineWidth(1.7f);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glColor4fv(hovered ? kHighlighted : kNormal);
    glBegin(GL_LINE_LOOP);
    for (const hvpexVec3& c : corners)
        Vertex(c);
    glEnd();

    GLfloat pointSize = 1.0f;
    glGetFloatv(GL_POINT_SIZE, &pointSize);
    glEnable(GL_POINT_SMOOTH);
    glPointSize(5.0f);
    glColor4f(0.0f, 0.0f, 1.0f, 1.0f);
    glBegin(GL_POINTS);
    for (const hvpexVec3& c : corners)
        Vertex(c);
    glEnd();
    glPointSize(pointSize);
    glDisable(GL_BLEND);
    // Depth testing stays off for the handles drawn next, so the model cannot hide them. Among
    // themselves the drawing order decides, and a later handle covers an earlier one.
    glDisable(GL_DEPTH_TEST);
}

void tvClippingPlane::DrawCentreMarker(const tvClipHandles& h) const {
    glEnable(GL_LIGHTING);
    if (m_geometry.On(tvClipElement::Centre)) {
        Material(kYellowAmbient, kYellowAmbient, kYellowSpecular, kHandleShininess);
    } else {
        const float diffuse[4] = {0.1136f, 0.1136f, 0.81424f, 1.0f};
        const float specular[4] = {0.126959f, 0.126959f, 0.827811f, 1.0f};
        Material(kBlueAmbient, diffuse, specular, kHandleShininess);
    }
    const hvpexVec3& centre = m_geometry.Centre();
    // Handle sizes are fractions of h.size, so they scale together. A size of 9.5 gives this
    // sphere a radius of 1, and the cross arms below reach 2.375 to each side.
    Sphere(centre, h.size / 9.5);
    glDisable(GL_LIGHTING);
    glEnable(GL_LINE_SMOOTH);
    glLineWidth(1.0f);
    glColor4f(0.55f, 0.05f, 0.85f, 1.0f);
    const double arm = 0.25 * h.size;
    glBegin(GL_LINES);
    Vertex(m_geometry.GetPoint());
    Vertex(centre);
    Vertex(centre - h.u * arm);
    Vertex(centre + h.u * arm);
    Vertex(centre - h.v * arm);
    Vertex(centre + h.v * arm);
    glEnd();
}

void tvClippingPlane::DrawArrow(const tvClipHandles& h) const {
    const float* colour = m_geometry.On(tvClipElement::Arrow) ? kHighlighted : kNormal;
    // glColor takes effect only with lighting off, so the shaft is drawn unlit. The sphere at the
    // tip is lit and takes its colour from the material instead.
    glDisable(GL_LIGHTING);
    glEnable(GL_LINE_SMOOTH);
    glLineWidth(1.6f);
    glColor4fv(colour);
    glBegin(GL_LINES);
    Vertex(h.arrowBase);
    Vertex(h.arrowTip);
    glEnd();
    glEnable(GL_LIGHTING);
    Material(colour, colour, colour, kHandleShininess);
    Sphere(h.arrowTip, h.size / 4.15);
}

void tvClippingPlane::DrawPointSphere(const tvClipHandles& h) const {
    glEnable(GL_LIGHTING);
    if (m_geometry.On(tvClipElement::Point))
        Material(kYellowAmbient, kYellowAmbient, kYellowSpecular, kHandleShininess);
    else
        Material(kBlueAmbient, kBlueAmbient, kBlueAmbient, kHandleShininess);
    Sphere(m_geometry.GetPoint(), h.size / 7.5);
}

void tvClippingPlane::DrawArc(tvClipElement arc, const tvClipHandles& h) const {
    const bool hovered = m_geometry.On(arc);
    const float* colour = hovered ? kHighlighted : kNormal;
    // Each arc goes with one of the square's two axes. While the arc is hovered, a thin line from
    // the plane's point shows that axis.
    const hvpexVec3& axis = arc == tvClipElement::VArc ? h.v : h.u;
    glDisable(GL_LIGHTING);
    glEnable(GL_LINE_SMOOTH);
    glDisable(GL_BLEND);
    if (hovered) {
        glLineWidth(1.0f);
        glColor4fv(kHighlighted);
        glBegin(GL_LINES);
        Vertex(m_geometry.GetPoint());
        Vertex(m_geometry.GetPoint() + axis * h.arrowLength);
        glEnd();
    }
    const std::array<hvpexVec3, kTvArcPoints> points = m_geometry.ArcPoints(arc);
    glLineWidth(3.15f);
    glColor4fv(colour);
    glBegin(GL_LINE_STRIP);
    for (const hvpexVec3& p : points)
        Vertex(p);
    glEnd();
    glEnable(GL_LIGHTING);
    Material(colour, colour, colour, 89.6f);
    // The arrowheads use fixed indices, so an arc must have at least 26 points. A distance of 0.5
    // between points 23 and 25 gives a height of 2, and the head at the other end uses the same
    // height so that both look alike.
    const double height = 4.0 * (points[25] - points[23]).Length();
    Cone(points[23], points[25] - points[23], height);
    Cone(points[2], points[0] - points[2], height);
}

void tvClippingPlane::DrawHandles(bool named) {
    // With a section tool current the handles are neither drawn nor picked, so only the square can
    // be hit.
    if (!m_geometry.HandlesShown() || SectionToolCurrent()) return;
    const tvClipCameraView cam = CameraView();
    // The handles are worked out anew from the camera at each call. Since Draw and Pick both come
    // through here, what can be hit matches what is seen.
    const tvClipHandles& h = m_geometry.UpdateHandles(cam.top, cam.bottom);
    // Picked, each handle's name goes on top of the square's: a hit names the square and the handle.
    const auto drawNamed = [named](tvClipElement e, const auto& draw) {
        if (named) glPushName(static_cast<GLuint>(e));
        draw();
        if (named) glPopName();
    };
    drawNamed(tvClipElement::Centre, [&] { DrawCentreMarker(h); });
    drawNamed(tvClipElement::Arrow, [&] { DrawArrow(h); });
    drawNamed(tvClipElement::Point, [&] { DrawPointSphere(h); });
    drawNamed(tvClipElement::VArc, [&] { DrawArc(tvClipElement::VArc, h); });
    drawNamed(tvClipElement::UArc, [&] { DrawArc(tvClipElement::UArc, h); });
}

void tvClippingPlane::Draw(int pass) {
    // The drawing helpers change many GL settings without restoring them, and this mask brings
    // them back at the end. A new kind of state set in a helper needs its bit here and in Pick.
    glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT | GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_LINE_BIT |
                 GL_POINT_BIT | GL_LIGHTING_BIT | GL_POLYGON_BIT);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    LoadModelView();
    // The square lies in the clip plane itself and handles may stand on the side cut away, so
    // clipping would remove parts of them. The final glPopAttrib restores the enable flag.
    glDisable(GL_CLIP_PLANE0);
    DrawSquare(pass);
    DrawHandles(false);
    glPopMatrix();
    glPopAttrib();
}

void tvClippingPlane::Pick(int x, int y) {
    if (!m_view || !m_view->MakeCurrent()) return;
    std::vector<GLuint> buffer(kSelectBufferSize);
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    GLdouble projection[16];
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT | GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_LINE_BIT |
                 GL_POINT_BIT | GL_LIGHTING_BIT | GL_POLYGON_BIT);
    // GL requires the buffer to be set before it enters selection mode. It must stay alive until
    // glRenderMode(GL_RENDER) has returned the hits.
    glSelectBuffer(kSelectBufferSize, buffer.data());
    glRenderMode(GL_SELECT);
    glInitNames();
    glPushName(static_cast<GLuint>(-1));
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    // Mouse y counts down from the top and GL counts up from the bottom: at height 600, y = 100
    // becomes 500. The pick matrix has to come before the projection in the product, which is why
    // identity is loaded first and the saved projection multiplied afterwards.
    gluPickMatrix(x, viewport[3] - y, 2.0, 2.0, viewport);
    glMultMatrixd(projection);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    LoadModelView();
    glDisable(GL_CLIP_PLANE0);
    glPushName(static_cast<GLuint>(tvClipElement::Square));
    DrawSquare(0);
    DrawHandles(true);
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    // The matrix mode belongs to GL_TRANSFORM_BIT, which the saved mask does not include, so it is
    // set back by hand.
    glMatrixMode(GL_MODELVIEW);
    const GLint count = glRenderMode(GL_RENDER);
    glPopAttrib();

    // Records: name count, minimum and maximum depth, then the names. A full buffer gives a negative
    // count; the records that did fit are still read.
    std::vector<tvClipPickHit> hits;
    size_t at = 0;
    const GLint records = count < 0 ? kSelectBufferSize : count;
    for (GLint i = 0; i < records && at + 3 <= buffer.size(); ++i) {
        const GLuint names = buffer[at];
        if (at + 3 + names > buffer.size()) break;
        tvClipPickHit hit;
        hit.minDepth = buffer[at + 1];
        for (GLuint k = 0; k < names; ++k)
            hit.names.push_back(static_cast<int>(buffer[at + 3 + k]));
        hits.push_back(std::move(hit));
        // Records vary in length, so the next one starts after the three header values and the
        // names. A record with two names is followed by one 5 values later.
        at += 3 + names;
    }
    m_geometry.TakePick(tvClippingPlaneGeometry::ResolvePick(hits));
    m_view->Render();
}

void tvClippingPlane::OnLButtonDown(int, int x, int y) {
    // The press is passed to the geometry even when no pick follows. Picking needs CAD mode 5, a
    // visible plane, and no section panel that is showing its own plane.
    m_geometry.LButtonDown(x, y);
    if (!m_view || m_view->GetCadMode() != 5 || !m_geometry.IsVisible()) return;
    if (qmMetaDoc* doc = m_view->GetCurrentToolDoc())
        if (tvIPanelDlgSectionPlane* panel = doc->GetSectionPlanePanel(); panel && panel->IsPlaneShown())
            return;
    Pick(x, y);
}

bool tvClippingPlane::OnMouseMove(int flags, int x, int y) {
    ILumoCamera* camera = Camera();
    // A camera can only come from a view, so m_view needs no separate null check here.
    if (!camera || !m_view->MakeCurrent()) return false;
    const tvClipCameraView cam = CameraView();
    const tvCameraProjector projector(*camera);
    const tvClipDrag drag = m_geometry.MouseMove(flags, x, y, projector, cam.halfHeight, cam.radius);
    switch (drag.element) {
    case tvClipElement::None:
        return false;
    case tvClipElement::Square: {
        const bool section = SectionToolCurrent();
        // Under a section tool the panel must follow the square, so it gets the accepted step and
        // the new point. A move the geometry did not accept is not passed on.
        if (drag.accepted && section)
            if (qmMetaDoc* doc = m_view->GetCurrentToolDoc())
                if (tvIPanelDlgSectionPlane* panel = doc->GetSectionPlanePanel())
                    panel->MoveByStep(drag.step, m_geometry.GetPoint());
        for (GLenum plane : {GL_CLIP_PLANE0, GL_CLIP_PLANE1, GL_CLIP_PLANE2, GL_CLIP_PLANE3})
            glDisable(plane);
        // The cut is switched on again unless a section tool is current and the view's clipping is
        // off. In that case the square can be dragged while the model stays whole.
        if (!section || m_view->IsClippingOn()) Apply();
        return true;
    }
    default:
        glDisable(GL_CLIP_PLANE0);
        Apply();
        return true;
    }
}

void tvClippingPlane::OnLButtonUp(int, int x, int y) {
    const tvClipRelease release = m_geometry.LButtonUp(x, y);
    // The refresh is needed only for this result of the release; other results just end the drag.
    // The render below is left out while a tool is current.
    if (release == tvClipRelease::PlaneToCentre && m_view) m_view->RefreshClipping();
    CNativeTVApp* app = tvGetApp();
    if (m_view && !(app && app->HasCurrentTool())) m_view->Render();
}
