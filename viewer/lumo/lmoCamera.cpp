/*
 * Keeps a camera as a stored modelview matrix and a projection window, and loads both into the
 * current GL context. FitToBox sets the centre, radius and window; ApplyProjection turns the
 * window into the GL projection, and StoreModelView loads the modelview. Project, Unproject and
 * PickPoint read the projection and viewport back from GL, so they answer for what was last
 * applied there. TogglePerspective, Rotate and the window set by ResetView change stored values,
 * which reach GL at the next ApplyProjection or ApplyModelView.
 */
#include "lmoCamera.h"

#include "lmoCameraSnapshot.h"
#include "lmoMatrix4.h"
#include "lmoPickHit.h"
#include "lmoWindowsView.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

constexpr double kMaxDepth = 4294967295.0; // 2^32 - 1, the scale of selection depths
constexpr int kPickBufferSize = 4096;

struct GlState {
    GLdouble projection[16];
    GLint viewport[4];
};

// The current GL projection and viewport; identity and the camera's size when no context is
// current, so that the maths stays finite.
GlState CurrentGlState(int width, int height) {
    // GL leaves these values alone when a query fails, so they are filled in before the queries.
    GlState s{};
    lmoMatrix4::Identity().CopyTo(s.projection);
    s.viewport[2] = width;
    s.viewport[3] = height;
    glGetDoublev(GL_PROJECTION_MATRIX, s.projection);
    glGetIntegerv(GL_VIEWPORT, s.viewport);
    return s;
}

bool Finite(double v) {
    return std::isfinite(v);
}

} // namespace

// The radius and window are still 0 here, so ApplyProjection uses its unit window until FitToBox
// is called.
lmoCamera::lmoCamera(lmoWindowsView* view, int width, int height)
    : m_width(width), m_height(height), m_viewportCentre{width / 2, height / 2}, m_view(view) {
    lmoMatrix4::Identity().CopyTo(m_modelView);
    DefaultOrientation();
    ApplyProjection();
    // GL rejects a negative viewport size, hence the clamp to 0.
    glViewport(0, 0, std::max(m_width, 0), std::max(m_height, 0));
}

// Snapshots are not deleted with the camera; they lose their back pointer, so that it can't
// dangle.
lmoCamera::~lmoCamera() {
    for (lmoCameraSnapshot* snapshot : m_snapshots)
        snapshot->m_camera = nullptr;
}

void lmoCamera::AttachSnapshot(lmoCameraSnapshot* snapshot) {
    m_snapshots.push_back(snapshot);
}

void lmoCamera::DetachSnapshot(lmoCameraSnapshot* snapshot) {
    m_snapshots.erase(std::remove(m_snapshots.begin(), m_snapshots.end(), snapshot), m_snapshots.end());
}

void lmoCamera::StoreModelView(const double matrix[16]) {
    // ApplyModelView passes m_modelView itself, and memcpy must not be given overlapping memory.
    if (matrix != m_modelView) std::memcpy(m_modelView, matrix, sizeof m_modelView);
    glMatrixMode(GL_MODELVIEW);
    glLoadMatrixd(m_modelView);
}

// The rightmost factor acts first: the translation brings m_centre to the origin, and the
// rotations then turn the model about it. m_centre must therefore be set before the call.
void lmoCamera::DefaultOrientation() {
    const lmoMatrix4 m = lmoMatrix4::Identity() * lmoMatrix4::Rotation(180, 1, 0, 0) *
                         lmoMatrix4::Rotation(90, 0, 1, 0) * lmoMatrix4::Rotation(-90, 0, 0, 1) *
                         lmoMatrix4::Rotation(90, 0, 1, 0) * lmoMatrix4::Rotation(30, 0, 0, 1) *
                         lmoMatrix4::Rotation(30, 0, 1, 0) * lmoMatrix4::Rotation(-30, 1, 0, 0) *
                         lmoMatrix4::Rotation(-10, 0, 1, 0) *
                         lmoMatrix4::Translation(-m_centre[0], -m_centre[1], -m_centre[2]);
    for (int i = 0; i < 3; ++i)
        m_lookAt[i] = m_centre[i];
    StoreModelView(m.m.data());
}

// For a box from (0, 0, 0) to (2, 4, 4) the centre is (1, 2, 2), the squared diagonal 4 + 16 + 16
// = 36 and the radius 3, so the window runs from -3 to 3 both ways. The sphere of that radius
// holds the whole box however it is turned.
EnumLumoError lmoCamera::FitToBox(const double* box) {
    if (!box) return LUMO_NULL_ARGUMENT;
    double squared = 0.0;
    for (int i = 0; i < 3; ++i) {
        m_centre[i] = 0.5 * (box[i] + box[i + 3]);
        const double d = box[i + 3] - box[i];
        squared += d * d;
    }
    m_radius = 0.5 * std::sqrt(squared);
    m_left = -m_radius;
    m_right = m_radius;
    m_bottom = -m_radius;
    m_top = m_radius;
    DefaultOrientation();
    ApplyProjection();
    return LUMO_OK;
}

// The stored window is kept, so zoom survives a resize; the aspect correction is worked out afresh
// from the new size.
EnumLumoError lmoCamera::Resize(int width, int height) {
    m_width = width;
    m_height = height;
    m_viewportCentre[0] = m_width / 2;
    m_viewportCentre[1] = m_height / 2;
    ApplyProjection();
    glViewport(0, 0, std::max(m_width, 0), std::max(m_height, 0));
    m_viewportCentre[0] = m_width / 2;
    m_viewportCentre[1] = m_height / 2;
    ApplyProjection();
    return LUMO_OK;
}

EnumLumoError lmoCamera::ApplyProjection() {
    // An empty box (radius 0) or a window of no height would give GL a degenerate window
    // and NaNs: a unit radius and a height of 1 stand in.
    const double r = (m_radius > 0.0 && Finite(m_radius)) ? m_radius : 1.0;
    const int width = std::max(m_width, 1);
    const int height = std::max(m_height, 1);
    const double aspect = static_cast<double>(width) / static_cast<double>(height);
    double left = m_left, right = m_right, bottom = m_bottom, top = m_top;
    // Written as negated comparisons so that NaN fails them too and gets the fallback window.
    if (!(right > left) || !(top > bottom) || !Finite(left) || !Finite(right) || !Finite(bottom) ||
        !Finite(top)) {
        left = bottom = -r;
        right = top = r;
    }
    // The shorter side keeps the stored extent and the longer one is widened. With a window of -2
    // to 2, 800 x 400 pixels give -4 to 4 across, and 400 x 800 give -4 to 4 upwards. The members
    // stay uncorrected, so repeated calls don't add up.
    if (height < width) {
        left *= aspect;
        right *= aspect;
    } else {
        bottom /= aspect;
        top /= aspect;
    }
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    if (m_perspective) {
        // A frustum needs a positive near distance. At r the window scaled by 0.35 shows at
        // the target (3r away) about the same extent as the orthographic view.
        constexpr double s = 0.35;
        glFrustum(s * left, s * right, s * bottom, s * top, r, 50.0 * r);
    } else {
        glOrtho(left, right, bottom, top, -10.0 * r, 50.0 * r);
    }
    glGetError();
    // The eye distance goes into the projection, not the modelview. The eye-space origin thus
    // stays the point looked at, and Rotate turns the model about it.
    gluLookAt(0.0, 0.0, 3.0 * r, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0);
    glMatrixMode(GL_MODELVIEW);
    return LUMO_OK;
}

int lmoCamera::GetWidth() const {
    return m_width;
}

int lmoCamera::GetHeight() const {
    return m_height;
}

// Brings back the window and centre of the last FitToBox, undoing zoom and pan. The given matrix
// acts after the centre is moved to the origin, so it should hold the orientation alone; without
// one the default orientation is used.
EnumLumoError lmoCamera::ResetView(bool useMatrix, const double* matrix) {
    m_left = -m_radius;
    m_right = m_radius;
    m_bottom = -m_radius;
    m_top = m_radius;
    if (useMatrix && matrix) {
        const lmoMatrix4 m =
            lmoMatrix4::FromArray(matrix) * lmoMatrix4::Translation(-m_centre[0], -m_centre[1], -m_centre[2]);
        StoreModelView(m.m.data());
    } else {
        DefaultOrientation();
    }
    for (int i = 0; i < 3; ++i)
        m_lookAt[i] = m_centre[i];
    return LUMO_OK;
}

EnumLumoError lmoCamera::TogglePerspective() {
    m_perspective = !m_perspective;
    return LUMO_OK;
}

bool lmoCamera::IsPerspective() const {
    return m_perspective;
}

// GL counts window y from the bottom, the camera from the top, so y is flipped: in a window 600
// high, GL's 100 becomes 500. If the projection fails, the output is left as it was.
EnumLumoError lmoCamera::Project(const float* model, float* window) const {
    if (!model || !window) return LUMO_NULL_ARGUMENT;
    const GlState s = CurrentGlState(m_width, m_height);
    GLdouble x = 0.0, y = 0.0, z = 0.0;
    if (gluProject(model[0], model[1], model[2], m_modelView, s.projection, s.viewport, &x, &y, &z)) {
        window[0] = static_cast<float>(x);
        window[1] = static_cast<float>(m_height - y);
        window[2] = static_cast<float>(z);
    }
    return LUMO_OK;
}

// Takes y from the top and a depth from 0 (near) to 1 (far). If the matrices can't be inverted,
// model keeps its old contents and the result is still LUMO_OK, so a caller should fill it
// beforehand, as Recentre does.
EnumLumoError lmoCamera::Unproject(const float* window, float* model) const {
    if (!window || !model) return LUMO_NULL_ARGUMENT;
    const GlState s = CurrentGlState(m_width, m_height);
    GLdouble x = 0.0, y = 0.0, z = 0.0;
    if (gluUnProject(window[0], m_height - window[1], window[2], m_modelView, s.projection, s.viewport, &x,
                     &y, &z)) {
        model[0] = static_cast<float>(x);
        model[1] = static_cast<float>(y);
        model[2] = static_cast<float>(z);
    }
    return LUMO_OK;
}

EnumLumoError lmoCamera::UnprojectToSphere(const float* window, float* model) const {
    if (!window || !model) return LUMO_NULL_ARGUMENT;
    const int halfWidth = m_width / 2;
    const int halfHeight = m_height / 2;
    const int dx = std::abs(static_cast<int>(window[0]) - halfWidth);
    const int dy = std::abs(static_cast<int>(window[1]) - halfHeight);
    const double extent =
        static_cast<double>(halfWidth) * halfWidth + static_cast<double>(halfHeight) * halfHeight;
    // The depth grows with the squared distance from the window's middle, from 0 there to 0.5 at a
    // corner. At (0, 0) in an 800 x 600 window, dx is 400 and dy 300, so the depth is 250000 * 0.5
    // / 250000 = 0.5.
    const double depth =
        extent > 0.0 ? (static_cast<double>(dx) * dx + static_cast<double>(dy) * dy) * 0.5 / extent : 0.0;
    const float point[3] = {window[0], window[1], static_cast<float>(depth)};
    const EnumLumoError result = Unproject(point, model);
    if (result != LUMO_OK) return result;
    double offset[3], distance = 0.0;
    for (int i = 0; i < 3; ++i) {
        offset[i] = model[i] - m_centre[i];
        distance += offset[i] * offset[i];
    }
    distance = std::sqrt(distance);
    // Pulled onto the sphere of radius 1.5 r about the centre (not about the origin).
    if (distance > 0.0) {
        const double k = 1.5 * m_radius / distance;
        // Points already inside the sphere stay where they are.
        if (k < 1.0)
            for (int i = 0; i < 3; ++i)
                model[i] = static_cast<float>(m_centre[i] + k * offset[i]);
    }
    return LUMO_OK;
}

ILumoCameraSnapshot* lmoCamera::TakeSnapshot() {
    const double extents[4] = {m_left, m_right, m_bottom, m_top};
    return new lmoCameraSnapshot(this, m_perspective, extents, m_modelView);
}

EnumLumoError lmoCamera::RestoreSnapshot(const ILumoCameraSnapshot* snapshot) {
    // The cast gives null both for a null pointer and for another implementation's snapshot. A
    // snapshot of a different camera is accepted; the centre, radius and rotation centre are not
    // restored.
    const auto* s = dynamic_cast<const lmoCameraSnapshot*>(snapshot);
    if (!s) return LUMO_NULL_ARGUMENT;
    m_perspective = s->m_perspective;
    m_left = s->m_extents[0];
    m_right = s->m_extents[1];
    m_bottom = s->m_extents[2];
    m_top = s->m_extents[3];
    StoreModelView(s->m_modelView);
    ApplyProjection();
    return LUMO_OK;
}

// Values are compared exactly, with no tolerance, and the matrix byte by byte, so even 0.0 and
// -0.0 differ. A snapshot taken from another camera never matches.
bool lmoCamera::EqualsSnapshot(const ILumoCameraSnapshot* snapshot) const {
    const auto* s = dynamic_cast<const lmoCameraSnapshot*>(snapshot);
    if (!s || s->m_camera != this) return false;
    return s->m_perspective == m_perspective && s->m_extents[0] == m_left && s->m_extents[1] == m_right &&
           s->m_extents[2] == m_bottom && s->m_extents[3] == m_top &&
           std::memcmp(s->m_modelView, m_modelView, sizeof m_modelView) == 0;
}

EnumLumoError lmoCamera::GetModelView(double* matrix) const {
    if (!matrix) return LUMO_NULL_ARGUMENT;
    std::memcpy(matrix, m_modelView, sizeof m_modelView);
    return LUMO_OK;
}

EnumLumoError lmoCamera::ApplyModelView() {
    StoreModelView(m_modelView);
    ApplyProjection();
    return LUMO_OK;
}

// Moves the model so that m_rotationCentre appears in the middle of the view, without turning it.
// The steps depend on each other: the modelview is read from GL, the depth of the eye-space origin
// is found, and the middle of the window is unprojected at that depth.
void lmoCamera::Recentre() {
    m_viewportCentre[0] = m_width / 2;
    m_viewportCentre[1] = m_height / 2;
    // The navigation code may have moved the GL modelview itself: take it as the camera's.
    glGetDoublev(GL_MODELVIEW_MATRIX, m_modelView);
    const GlState s = CurrentGlState(m_width, m_height);
    double identity[16];
    lmoMatrix4::Identity().CopyTo(identity);
    GLdouble x = 0.0, y = 0.0, z = 0.0;
    // The identity modelview makes this the eye-space origin, not the model's; its depth is what
    // is needed below.
    if (gluProject(0.0, 0.0, 0.0, identity, s.projection, s.viewport, &x, &y, &z)) {
        m_projectedOrigin[0] = x;
        m_projectedOrigin[1] = m_height - y;
        m_projectedOrigin[2] = z;
    }
    StoreModelView(m_modelView);
    const float centre[3] = {static_cast<float>(m_viewportCentre[0]), static_cast<float>(m_viewportCentre[1]),
                             static_cast<float>(m_projectedOrigin[2])};
    // Preset with the old target, which remains if Unproject can't invert the matrices.
    float lookAt[3] = {static_cast<float>(m_lookAt[0]), static_cast<float>(m_lookAt[1]),
                       static_cast<float>(m_lookAt[2])};
    Unproject(centre, lookAt);
    for (int i = 0; i < 3; ++i)
        m_lookAt[i] = lookAt[i];
    // Shifts the model by the gap between the two points: with m_lookAt at x = 0 and the rotation
    // centre at x = 2, the model moves by -2, and the rotation centre lands where m_lookAt was.
    const lmoMatrix4 m =
        lmoMatrix4::FromArray(m_modelView) * lmoMatrix4::Translation(-(m_rotationCentre[0] - m_lookAt[0]),
                                                                     -(m_rotationCentre[1] - m_lookAt[1]),
                                                                     -(m_rotationCentre[2] - m_lookAt[2]));
    StoreModelView(m.m.data());
}

EnumLumoError lmoCamera::SetRotationCentre(double x, double y, double z) {
    m_rotationCentre[0] = x;
    m_rotationCentre[1] = y;
    m_rotationCentre[2] = z;
    Recentre();
    return LUMO_OK;
}

bool lmoCamera::SetRotationCentreFromPick(int x, int y) {
    // Only a usable hit moves the view; a hit that names no node leaves it too.
    float point[3];
    if (PickPoint(x, y, point) != LUMO_OK) return false;
    SetRotationCentre(point[0], point[1], point[2]);
    return true;
}

// Finds the model point under a pixel by drawing in selection mode and unprojecting the nearest
// hit's depth. model is written only on success; no hit and a matrix that can't be inverted both
// give LUMO_NOTHING_DRAWN.
EnumLumoError lmoCamera::PickPoint(int x, int y, float* model) {
    if (!m_view) return LUMO_NO_VIEW;
    if (!model) return LUMO_NULL_ARGUMENT;
    std::vector<GLuint> buffer(kPickBufferSize, 0u);
    const int hits = m_view->Pick(x, y, kPickBufferSize, buffer.data(), 0, 255);
    lmoPickHit hit;
    if (!lmoPickHit::FindNearest(buffer.data(), kPickBufferSize, hits, 255, hit)) return LUMO_NOTHING_DRAWN;
    // Selection depths are whole numbers over the full 32-bit range; 2147483648 becomes about 0.5,
    // the window depth that gluUnProject expects.
    const double depth = hit.minDepth / kMaxDepth;
    GLdouble modelView[16];
    // The stored matrix stands in if the GL query writes nothing.
    std::memcpy(modelView, m_modelView, sizeof modelView);
    glGetDoublev(GL_MODELVIEW_MATRIX, modelView);
    const GlState s = CurrentGlState(m_width, m_height);
    GLdouble px = 0.0, py = 0.0, pz = 0.0;
    if (!gluUnProject(x, m_height - y, depth, modelView, s.projection, s.viewport, &px, &py, &pz))
        return LUMO_NOTHING_DRAWN;
    model[0] = static_cast<float>(px);
    model[1] = static_cast<float>(py);
    model[2] = static_cast<float>(pz);
    return LUMO_OK;
}

void lmoCamera::SetMousePosition(int x, int y) {
    // The old position must be saved before it is overwritten, so that the last movement can be
    // worked out.
    m_previousMousePosition[0] = m_mousePosition[0];
    m_previousMousePosition[1] = m_mousePosition[1];
    m_mousePosition[0] = x;
    m_mousePosition[1] = y;
}

void lmoCamera::DrawRotationCentre() {
    // The point is given in model coordinates, so the camera's modelview must be loaded first. The
    // colour, point size and smoothing set below stay in force afterwards.
    StoreModelView(m_modelView);
    glEnable(GL_POINT_SMOOTH);
    glPointSize(5.0f);
    glColor3f(0.0f, 0.0f, 0.0f);
    glBegin(GL_POINTS);
    glVertex3dv(m_rotationCentre);
    glEnd();
}

void lmoCamera::SetMouseState(int mode, int a, int b, double x, double y, double z) {
    m_mouseMode = mode;
    m_mouseA = a;
    m_mouseB = b;
    m_mousePoint[0] = x;
    m_mousePoint[1] = y;
    m_mousePoint[2] = z;
}

EnumLumoError lmoCamera::Rotate(double degrees, bool aboutX, bool aboutY, bool aboutZ) {
    lmoMatrix4 m = lmoMatrix4::Identity();
    if (aboutX) m = m * lmoMatrix4::Rotation(degrees, 1, 0, 0);
    if (aboutY) m = m * lmoMatrix4::Rotation(degrees, 0, 1, 0);
    if (aboutZ) m = m * lmoMatrix4::Rotation(degrees, 0, 0, 1);
    // Multiplying from the left makes the turn act after the existing modelview, hence in eye
    // space. Right after FitToBox the eye-space origin is the box's centre, so the model turns on
    // the spot. GL is not updated: call ApplyModelView before SetRotationCentre, which reads the
    // matrix back from GL and would lose the turn.
    m = m * lmoMatrix4::FromArray(m_modelView);
    m.CopyTo(m_modelView);
    return LUMO_OK;
}
