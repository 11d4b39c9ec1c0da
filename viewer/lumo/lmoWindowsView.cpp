/*
 * Ties one GL surface to a camera, a scene and a list of listeners. Initialize makes the context,
 * the starting GL state, the camera and the text helper; until it has run, Draw and Pick return
 * without drawing. Draw clears the frame, puts a border round it and hands over to the listeners,
 * while Present notifies them and swaps the buffers. The scene itself is drawn only by Pick and by
 * CompileDisplayList. Setters that change a mode store the value, adjust GL, refresh the display
 * list if it is on, present, and fire an event last.
 */
#include "lmoWindowsView.h"

#include "ILumoLight.h"
#include "ILumoViewListener.h"
#include "glContext.h"
#include "glSurface.h"
#include "lmoCamera.h"
#include "lmoEventManager.h"
#include "lmoPalette.h"
#include "lmoScene.h"
#include "lmoTextDrawHelper.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>

ILumoView::~ILumoView() = default;

namespace {

// Draw saves these groups and gives them back at its end. Line width, current colour and the
// chosen draw buffer are not among them, so changes to those outlive the frame.
constexpr GLbitfield kFrameAttributes = GL_ENABLE_BIT | GL_VIEWPORT_BIT | GL_ACCUM_BUFFER_BIT |
                                        GL_DEPTH_BUFFER_BIT | GL_LIGHTING_BIT | GL_POLYGON_STIPPLE_BIT;
constexpr GLbitfield kOverlayAttributes = GL_ENABLE_BIT | GL_VIEWPORT_BIT | GL_DEPTH_BUFFER_BIT |
                                          GL_LIGHTING_BIT | GL_FOG_BIT | GL_PIXEL_MODE_BIT |
                                          GL_ACCUM_BUFFER_BIT;

// Identity modelview and an orthographic -1..1 box, for drawing in window-filling coordinates.
void BeginOverlay() {
    // Each call must be paired with EndOverlay, or the attribute and matrix stacks fill up. The
    // modelview matrix is left selected, ready for vertices.
    glPushAttrib(kOverlayAttributes);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    // With this box a vertex at z = -1 lies on the far plane, the depth used by the border and the
    // gradient.
    glOrtho(-1.0, 1.0, -1.0, 1.0, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
}

// The saved attributes do not include the matrix mode, so both stacks are selected by hand and the
// modelview is selected again at the end, which the rest of the view relies on.
void EndOverlay() {
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glPopAttrib();
}

// Gives null for a null scene and for an ILumoScene of another class; callers then skip the
// listener registration or the drawing.
lmoScene* AsScene(ILumoScene* scene) {
    return dynamic_cast<lmoScene*>(scene);
}

} // namespace

lmoWindowsView::lmoWindowsView(glSurface* window) : m_window(window) {}

// The order matters: the context is made current first so that the list deletions reach this
// view's lists, the scene is detached while the camera it refits still exists, and the context
// goes last. Scene, surface and listeners are not deleted.
lmoWindowsView::~lmoWindowsView() {
    if (m_context) m_context->MakeCurrent();
    SetScene(nullptr);
    delete m_textHelper;
    if (m_context && m_displayList) glDeleteLists(m_displayList, 1);
    delete m_camera;
    m_context.reset();
}

// Runs once. Later calls return the stored result, so a failure is not retried. Without a context
// the camera and text helper are still made, and the result is LUMO_NO_CONTEXT.
EnumLumoError lmoWindowsView::Initialize() {
    if (m_initialized) return m_initializeResult;
    m_initialized = true;

    const glPixelLayout layout = m_window->GetPixelLayout();
    if (layout.palette) m_window->SetPalette(lmoBuildPalette(layout));
    m_context = m_window->CreateContext();
    // A context that cannot be made current is dropped, so later code can test m_context alone.
    if (m_context && !m_context->MakeCurrent()) m_context.reset();
    if (!m_context) {
        // The set-up below must not land in some other view's context.
        glContext::ReleaseCurrent();
        m_initializeResult = LUMO_NO_CONTEXT;
    }

    glClearColor(0.0f, 0.25f, 0.5f, 1.0f);
    glClearDepth(1.0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_LIGHTING);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);
    glEnable(GL_DEPTH_TEST);
    // Less-or-equal lets geometry drawn again at the same depth replace what is there.
    glDepthFunc(GL_LEQUAL);
    // Normals are used as supplied, so they need unit length, and a scaling modelview changes the
    // lighting.
    glDisable(GL_NORMALIZE);
    glCullFace(GL_BACK);
    if (m_cullingOn) glEnable(GL_CULL_FACE);
    // glColor now sets the ambient and diffuse material; the specular, emission and shininess
    // below do not follow it.
    glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
    glEnable(GL_COLOR_MATERIAL);
    const GLfloat specular[] = {0.7f, 0.7f, 0.7f, 1.0f};
    const GLfloat emission[] = {0.1f, 0.1f, 0.1f, 1.0f};
    glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, specular);
    glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, emission);
    glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, 80.0f);

    int width = 0, height = 0;
    // A failed size query counts as 0 by 0; Resize supplies the real size later.
    if (!m_window->GetSize(width, height)) width = height = 0;
    m_camera = new lmoCamera(this, width, height);
    if (m_context) {
        // The name is reserved even while caching is off. The flag can already be on here if
        // ToggleDisplayList was called before there was a context.
        m_displayList = glGenLists(1);
        if (m_displayListOn) CompileDisplayList();
    }
    m_textHelper = new lmoTextDrawHelper();
    return m_initializeResult;
}

EnumLumoError lmoWindowsView::SetEventManager(lmoEventManager* manager) {
    m_eventManager = manager;
    if (manager) manager->SetLumoView(this);
    return LUMO_OK;
}

// Without a scene the camera is fitted to the all-zero box. Before Initialize there is no camera
// and nothing happens.
void lmoWindowsView::FitCameraToScene() {
    if (!m_camera) return;
    double box[6] = {0.0, 0.0, 0.0, 0.0, 0.0, 0.0};
    if (m_scene) m_scene->GetBoundBox(box);
    m_camera->FitToBox(box);
}

// Setting the same scene again returns early, which keeps the view from registering twice. m_scene
// is cleared before the first fit, so that fit sees no scene. Nothing is redrawn or recompiled
// here; Redraw does that.
EnumLumoError lmoWindowsView::SetScene(ILumoScene* scene) {
    if (scene == m_scene) return LUMO_OK;
    if (lmoScene* old = AsScene(m_scene)) old->RemoveListener(this);
    m_scene = nullptr;
    FitCameraToScene();
    m_scene = scene;
    if (m_scene) {
        if (lmoScene* added = AsScene(m_scene)) added->AddListener(this);
        FitCameraToScene();
    }
    return LUMO_OK;
}

ILumoScene* lmoWindowsView::GetScene() const {
    return m_scene;
}

// The loop walks a copy, so a listener may add or remove listeners during the callback; one
// removed then is still called in this round. Listeners are notified even when there is no context
// to swap.
EnumLumoError lmoWindowsView::Present() {
    const std::vector<ILumoViewListener*> listeners = m_listeners;
    for (ILumoViewListener* listener : listeners)
        listener->OnPresent();
    if (!m_context) return LUMO_NO_CONTEXT;
    m_context->SwapBuffers();
    return LUMO_OK;
}

// Works on the context that is current and does not swap, so the caller makes the view current
// first and presents afterwards.
EnumLumoError lmoWindowsView::Draw() {
    if (!m_context || !m_camera) return LUMO_NO_CONTEXT;
    glPushAttrib(kFrameAttributes);
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    glEnable(GL_LIGHT1);
    for (GLenum plane = GL_CLIP_PLANE0; plane <= GL_CLIP_PLANE5; ++plane)
        glDisable(plane);
    glEnableClientState(GL_NORMAL_ARRAY);
    glEnableClientState(GL_VERTEX_ARRAY);
    m_camera->ApplyModelView();
    // Single-buffered surfaces (the off-screen ones) have no back buffer.
    glDrawBuffer(glContext::CurrentDrawBuffer());
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    BeginOverlay();
    glDisable(GL_CLIP_PLANE0);
    glDisable(GL_CLIP_PLANE1);
    // Switching the depth test off also stops depth writes, so the border never hides what the
    // listeners draw.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    glShadeModel(GL_SMOOTH);
    glColor3f(0.0f, 0.0f, 0.0f);
    // The lines run along the window's edge, so only about half of their five pixels shows. Width
    // is not restored by the attribute pop, hence the reset after glEnd.
    glLineWidth(5.0f);
    glBegin(GL_LINES);
    glVertex3f(-1.0f, 1.0f, -1.0f); // top
    glVertex3f(1.0f, 1.0f, -1.0f);
    glVertex3f(-1.0f, 1.0f, -1.0f); // left
    glVertex3f(-1.0f, -1.0f, -1.0f);
    glVertex3f(-1.0f, -1.0f, -1.0f); // bottom
    glVertex3f(1.0f, -1.0f, -1.0f);
    glVertex3f(1.0f, 1.0f, -1.0f); // right
    glVertex3f(1.0f, -1.0f, -1.0f);
    glEnd();
    glLineWidth(1.0f);
    EndOverlay();

    const std::vector<ILumoViewListener*> listeners = m_listeners;
    for (ILumoViewListener* listener : listeners)
        listener->OnDraw();
    glPopAttrib();
    return LUMO_OK;
}

// Returns the number of GL hit records, or a negative number when they overflow the buffer; size
// counts 32-bit entries. It returns 0 if scene, buffer, camera or context is missing. The
// modelview is used as it stands.
int lmoWindowsView::Pick(int x, int y, int size, std::uint32_t* buffer, EnumLumoDrawWhat mode,
                         unsigned char mask) {
    lmoScene* scene = AsScene(m_scene);
    if (!scene || size <= 0 || !buffer || !m_camera) return 0;
    if (!MakeCurrent()) return 0;
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    GLdouble projection[16];
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    glLoadIdentity();
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    // The pick matrix must come before the projection in the product, so it is loaded first and
    // the saved projection multiplied on. GL counts y from the bottom: at height 150, window y 40
    // becomes 110.
    gluPickMatrix(x, m_camera->GetHeight() - y, 1.0, 1.0, viewport);
    glMultMatrixd(projection);

    glMatrixMode(GL_MODELVIEW);
    // GL needs the buffer before it enters selection mode, and refuses the mode change otherwise.
    glSelectBuffer(size, buffer);
    glRenderMode(GL_SELECT);
    glInitNames();
    scene->Draw(mode, mask, LUMO_LAYER_1 | LUMO_LAYER_2 | LUMO_LAYER_FRONT);
    const int hits = glRenderMode(GL_RENDER);

    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    return hits;
}

// Records without drawing. The list keeps the scene, mode and mask of this moment until it is
// compiled again. Only layer 1 goes in, whereas Pick covers three layers.
void lmoWindowsView::CompileDisplayList() {
    if (!m_displayList) return;
    glNewList(m_displayList, GL_COMPILE);
    if (lmoScene* scene = AsScene(m_scene)) scene->Draw(m_renderMode, m_selectionMask, LUMO_LAYER_1);
    glEndList();
}

EnumLumoError lmoWindowsView::Redraw() {
    if (m_displayListOn) CompileDisplayList();
    return Present();
}

EnumLumoError lmoWindowsView::EnableLight(ILumoLight* light) {
    if (!light) return LUMO_NULL_ARGUMENT;
    light->Enable();
    return LUMO_OK;
}

// The four reserved slots of the interface do no work and return fixed values.
EnumLumoError lmoWindowsView::Reserved10(long) {
    return LUMO_OK;
}
EnumLumoError lmoWindowsView::Reserved11() {
    return LUMO_OK;
}
bool lmoWindowsView::Reserved12(long) {
    return false;
}
EnumLumoError lmoWindowsView::Reserved13(long) {
    return LUMO_OK;
}

ILumoCamera* lmoWindowsView::GetCamera() const {
    return m_camera;
}

// The context is made current first because the camera sets the GL viewport. The camera takes the
// new size even when that fails.
EnumLumoError lmoWindowsView::Resize(int width, int height) {
    MakeCurrent();
    if (m_camera) m_camera->Resize(width, height);
    return LUMO_OK;
}

// The record lives on the stack, so its address is good only during the call.
void lmoWindowsView::FireEvent(int kind, int value) {
    if (!m_eventManager) return;
    lmoViewEventRecord record;
    record.kind = kind;
    record.value = value;
    m_eventManager->FireLumoEvent(&record, static_cast<int>(sizeof record));
}

// An unchanged mode causes neither redraw nor event. The new mode is stored before Redraw because
// CompileDisplayList reads it.
EnumLumoError lmoWindowsView::SetRenderMode(EnumLumoDrawWhat mode) {
    if (mode == m_renderMode) return LUMO_OK;
    m_renderMode = mode;
    if (mode == LUMO_DRAW_HIDDEN_LINE)
        glDisable(GL_LIGHTING);
    else
        glEnable(GL_LIGHTING);
    Redraw();
    FireEvent(LUMO_EVENT_RENDER_MODE, mode);
    return LUMO_OK;
}

EnumLumoDrawWhat lmoWindowsView::GetRenderMode() const {
    return m_renderMode;
}

EnumLumoError lmoWindowsView::SetSelectionMask(unsigned char mask) {
    if (mask == m_selectionMask) return LUMO_OK;
    m_selectionMask = mask;
    Redraw();
    FireEvent(LUMO_EVENT_SELECTION_MASK, mask);
    return LUMO_OK;
}

unsigned char lmoWindowsView::GetSelectionMask() const {
    return m_selectionMask;
}

EnumLumoError lmoWindowsView::ToggleCulling() {
    m_cullingOn = !m_cullingOn;
    if (m_cullingOn)
        glEnable(GL_CULL_FACE);
    else
        glDisable(GL_CULL_FACE);
    Redraw();
    FireEvent(LUMO_EVENT_CULLING, m_cullingOn ? 1 : 0);
    return LUMO_OK;
}

bool lmoWindowsView::IsCulling() const {
    return m_cullingOn;
}

EnumLumoError lmoWindowsView::ToggleDisplayList() {
    m_displayListOn = !m_displayListOn;
    if (m_context) {
        if (!m_displayListOn) {
            // The name goes back to GL; a fresh one is taken when caching is turned on again, so
            // that a list generated meanwhile by someone else is never overwritten.
            if (m_displayList) glDeleteLists(m_displayList, 1);
            m_displayList = 0;
        } else {
            if (!m_displayList) m_displayList = glGenLists(1);
            CompileDisplayList();
        }
    }
    // Present is enough here, since the list was compiled just above; Redraw would compile it
    // twice.
    Present();
    FireEvent(LUMO_EVENT_DISPLAY_LIST, m_displayListOn ? 1 : 0);
    return LUMO_OK;
}

bool lmoWindowsView::IsDisplayList() const {
    return m_displayListOn;
}

// Null and duplicates are ignored yet reported as LUMO_OK. Listeners are called in the order they
// were added.
EnumLumoError lmoWindowsView::AddViewListener(ILumoViewListener* listener) {
    if (listener && std::find(m_listeners.begin(), m_listeners.end(), listener) == m_listeners.end())
        m_listeners.push_back(listener);
    return LUMO_OK;
}

EnumLumoError lmoWindowsView::RemoveViewListener(ILumoViewListener* listener) {
    const auto found = std::find(m_listeners.begin(), m_listeners.end(), listener);
    if (listener && found != m_listeners.end()) m_listeners.erase(found);
    return LUMO_OK;
}

// Two quads meet at y = -0.5 in the same colour, so no seam shows: the lowest quarter of the
// window fades from light to medium, the rest from medium to dark. Depth is neither tested nor
// written, so this has to be drawn before the geometry it lies behind.
EnumLumoError lmoWindowsView::DrawGradientBackground() {
    BeginOverlay();
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    glDisable(GL_BLEND);
    glShadeModel(GL_SMOOTH);
    // Counter-clockwise, so that back-face culling (on by default) keeps them.
    glBegin(GL_QUADS);
    glColor3ub(73, 73, 119);
    glVertex3f(-1.0f, -0.5f, -1.0f);
    glVertex3f(1.0f, -0.5f, -1.0f);
    glColor3ub(51, 51, 102);
    glVertex3f(1.0f, 1.0f, -1.0f);
    glVertex3f(-1.0f, 1.0f, -1.0f);

    glColor3ub(172, 172, 192);
    glVertex3f(-1.0f, -1.0f, -1.0f);
    glVertex3f(1.0f, -1.0f, -1.0f);
    glColor3ub(73, 73, 119);
    glVertex3f(1.0f, -0.5f, -1.0f);
    glVertex3f(-1.0f, -0.5f, -1.0f);
    glEnd();
    EndOverlay();
    return LUMO_OK;
}

bool lmoWindowsView::MakeCurrent() {
    return m_context && m_context->MakeCurrent();
}

void lmoWindowsView::OnSceneChanged() {
    FitCameraToScene();
    Redraw();
}
