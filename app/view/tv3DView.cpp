/*
 * Draws one model into a GL surface and passes Qt's mouse and key events to the look-and-feel, the
 * clipping plane and the current tool. InitialUpdate must succeed before anything is drawn: it
 * makes the surface, then the viewer view on it, and binds the look-and-feel to both view and
 * camera. Each frame goes through Render, whose viewer calls come back as OnDraw for the scene and
 * OnPresent for the overlays. Printing reuses the scene pass through DrawScene, with m_printing
 * set. GL calls act on the current context, so MakeCurrent comes before them, and teardown runs in
 * the reverse order of creation.
 */
#include "tv3DView.h"

#include "CNativeTVApp.h"
#include "ILumoApi.h"
#include "ILumoCamera.h"
#include "ILumoScene.h"
#include "ILumoView.h"
#include "glContext.h"
#include "glOffscreenSurface.h"
#include "glWindow.h"
#include "lmoCamera.h"
#include "qmMetaDoc.h"
#include "qmMetaTool.h"
#include "qmMetaView.h"
#include "tvCadModes.h"
#include "tvCadSysFactory.h"
#include "tvClippingPlane.h"
#include "tvDisplayMesh.h"
#include "tvICadSys.h"
#include "tvIPanelDlgColorBand.h"
#include "tvModelDocument.h"
#include "tvOptionsSheet.h"
#include "tvStandardViews.h"
#include "tvPathParts.h"
#include "uiMessageSink.h"
#include "uiCommandActions.h"
#include "uiQtInput.h"

#include <GL/gl.h>

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPrinter>
#include <QResizeEvent>

#include <cstring>
#include <vector>

// Last: X11 defines names that Qt uses.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

// Each constructor overwrites this, so it names the newest view. Destroying that view leaves null
// even when an older one still exists.
tv3DView* g_current = nullptr;

// The look-and-feel's modes that the view itself reacts to.
constexpr int kProbeMode = 6;
// In this mode a left press is also offered to the clipping plane.
constexpr int kSelectMode = 5;
constexpr int kRotateMode = 1;
// In this mode, releasing the middle or right button applies the clipping plane again.
constexpr int kMiddleNavigationMode = 7;
// Input-record bits.
constexpr unsigned kLeftBit = 1;
// Compared with the whole flags value, not masked: middle together with left is 17 and does not
// match.
constexpr unsigned kMiddleBit = 16;

// Buttons whose release ends a press the look-and-feel saw.
void Forward(tvICadSys* cad, QMouseEvent* event, bool press) {
    if (!cad) return;
    const uiInputRecord input = uiInputFromMouseEvent(*event);
    switch (event->button()) {
    case Qt::LeftButton:
        press ? cad->OnLButtonDown(input) : cad->OnLButtonUp(input);
        break;
    case Qt::MiddleButton:
        press ? cad->OnMButtonDown(input) : cad->OnMButtonUp(input);
        break;
    case Qt::RightButton:
        press ? cad->OnRButtonDown(input) : cad->OnRButtonUp(input);
        break;
    default:
        break;
    }
}

} // namespace

// No GL is touched here; InitialUpdate does that later. The clipping plane is made at once because
// the drawing and mouse code uses m_plane without a null test.
tv3DView::tv3DView(tvModelDocument* document, QWidget* parent) : QWidget(parent), m_document(document) {
    // A window of its own for the GL child window, painted by GL alone.
    setAttribute(Qt::WA_NativeWindow);
    // Together with the null paintEngine() this keeps Qt's own painting off the window, so it
    // cannot cover the GL frame.
    setAttribute(Qt::WA_PaintOnScreen);
    setAttribute(Qt::WA_NoSystemBackground);
    // Without tracking, Qt sends moves only while a button is held, and the hover probing in
    // mouseMoveEvent would never run.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    m_plane = std::make_unique<tvClippingPlane>(this);
    g_current = this;
    OnOptionsChanged();
    AddCommands();
    // The route observes the view's own command table, and the actions made next are built on that
    // route.
    m_contextRoute.Push(&GetCommands());
    m_contextActions = new uiCommandActions(&m_contextRoute, this);
}

// The look-and-feel goes first, while the view it is bound to still exists. Display lists belong
// to a GL context, so they are released with this view's context current. The view is destroyed
// before the surface it was created on.
tv3DView::~tv3DView() {
    if (g_current == this) g_current = nullptr;
    m_cadHost.ResetCadSys();
    if (m_view) {
        m_view->MakeCurrent();
        ReleaseDisplayLists();
        m_view->SetScene(nullptr);
    }
    m_view.reset();
    m_window.reset();
}

tv3DView* tv3DView::GetCurrent() {
    return g_current;
}

// Does nothing when a viewer already exists, so it can be called again; resizeEvent relies on this
// after dropping the old view. On failure m_view stays null, which the other methods test before
// they draw.
bool tv3DView::InitialUpdate() {
    if (m_view) return true;
    ILumoApi* api = nullptr;
    if (LumoInit(&api) != 0 || !api) return false;
    // A widget not yet laid out can be empty; the surface is then made at least 1 by 1.
    const int w = std::max(1, width()), h = std::max(1, height());
    if (QGuiApplication::platformName() == "xcb") {
        auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
        if (!x11) return false;
        std::unique_ptr<glWindow> window = glWindow::Create(x11->display(), winId(), w, h);
        if (!window || !window->Show()) return false;
        m_window = std::move(window);
    } else {
        // No X server (batch mode, headless tests): the view renders into an off-screen image.
        m_window = glOffscreenSurface::Create(w, h);
        if (!m_window) return false;
    }
    // The view receives a bare pointer to the surface, which m_window keeps owning. That is why
    // the failure path below resets the view before the surface.
    m_view.reset(api->CreateView(m_window.get()));
    if (!m_view || m_view->Initialize() != LUMO_OK) {
        m_view.reset();
        m_window.reset();
        return false;
    }
    m_view->AddViewListener(this);
    if (m_document) m_view->SetScene(m_document->GetModelScene());
    SetLights();
    // This is a toggle, so it must run once for each new view; the early return at the top keeps a
    // repeated call from flipping it back.
    m_view->ToggleCulling();
    // The host holds bare pointers, so the binding has to be cleared before the view is destroyed,
    // as resizeEvent does. The camera is null here if it is not an lmoCamera.
    m_cadHost.SetBinding({m_view.get(), dynamic_cast<lmoCamera*>(m_view->GetCamera()), this, this});
    m_view->Resize(w, h);
    return true;
}

void tv3DView::SetLights() {
    // Lights 0 and 1 (back faces) and 3 (front faces) live in this view's own context: each view has
    // its lights, and closing one view leaves the others lit.
    m_view->MakeCurrent();
    tvGLObj::InitGL();
}

void tv3DView::SetCadSystem(const std::string& cadName) {
    tvCreateCadSystem(cadName, m_cadHost);
    Render();
}

void tv3DView::OnOptionsChanged() {
    // Without a source the probe mode keeps its last value, 0 at the start, which lets hover
    // probing through.
    if (m_probeModeSource) m_probeMode = m_probeModeSource();
    if (m_view) Redraw();
}

void tv3DView::Render() {
    if (!m_view || !m_view->MakeCurrent()) return;
    // The viewer's redraw clears, frames and calls the scene pass (OnDraw), which lays the background
    // first; the swap follows.
    m_view->Draw();
    m_view->Present();
}

void tv3DView::DrawBackground() {
    // A custom colour wins over the look-and-feel's background. With neither, nothing is added to
    // what the viewer has cleared.
    if (m_customBackground) {
        const tvColorRef c = *m_customBackground;
        // Channels are scaled from 0..255 to 0..1, so 51 becomes 0.2.
        glClearColor(tvRedOf(c) / 255.0f, tvGreenOf(c) / 255.0f, tvBlueOf(c) / 255.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else if (tvICadSys* cad = GetCadSystem()) {
        cad->DrawBackground();
    }
}

void tv3DView::DrawMesh() {
    if (!m_document) return;
    // Point cloud: the mesh's vertices only.
    if (m_view && m_view->GetRenderMode() == LUMO_DRAW_HIDDEN_LINE) {
        // Polygon mode and point size are not put back here. OnDraw brackets this call with
        // glPushAttrib and glPopAttrib, whose polygon and point bits restore them.
        glPolygonMode(GL_FRONT_AND_BACK, GL_POINT);
        glPointSize(2.0f);
    }
    // With colour material on, the current GL colour sets the ambient and diffuse material, so
    // coloured geometry keeps its colours under lighting.
    glEnable(GL_COLOR_MATERIAL);
    glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    glEnable(GL_LIGHT1);
    glEnable(GL_DEPTH_TEST);
    m_document->DrawMesh(m_showCap);
}

// Looked up afresh on each call, so a change of tool is followed without any notice. Null when the
// app, the tool, the tool document or the tool's entry for it is absent.
qmMetaDoc* tv3DView::CurrentToolDoc() const {
    CNativeTVApp* app = tvGetApp();
    qmMetaTool* tool = app ? app->GetCurrentTool() : nullptr;
    return tool && m_toolDocument ? tool->FindDoc(m_toolDocument) : nullptr;
}

qmMetaView* tv3DView::CurrentToolView() const {
    qmMetaDoc* doc = CurrentToolDoc();
    if (!doc) return nullptr;
    // A tool document can hold several views; the one that belongs to this widget is picked.
    for (int i = 0; i < doc->GetViewCount(); ++i)
        if (doc->GetView(i)->IsForView(this)) return doc->GetView(i);
    return nullptr;
}

// The order matters. The background comes first because a custom one clears colour and depth and
// would wipe whatever was drawn earlier. The clipping plane is applied before the model so that it
// can cut it, and the triad, plane and navigation indicator follow.
void tv3DView::OnDraw() {
    // A print goes on white paper.
    if (!m_printing) DrawBackground();
    if (m_clippingOn) m_plane->Apply();
    // The current tool's view draws the model in its own colours; otherwise the grey display mesh.
    if (qmMetaView* toolView = CurrentToolView()) {
        toolView->OnDraw();
    } else {
        // Saves the state that DrawMesh changes, so lighting, polygon mode and point size do not
        // leak into the triad and plane drawn afterwards.
        glPushAttrib(GL_ENABLE_BIT | GL_VIEWPORT_BIT | GL_ACCUM_BUFFER_BIT | GL_DEPTH_BUFFER_BIT |
                     GL_LIGHTING_BIT | GL_POLYGON_STIPPLE_BIT | GL_POLYGON_BIT | GL_POINT_BIT);
        DrawMesh();
        glPopAttrib();
    }
    tvICadSys* cad = GetCadSystem();
    tvOptionsSheet* options = tvGetOptionsSheet();
    if (cad && options && options->Display().GetDisplayOrigin()) cad->DrawTriad();
    m_plane->Draw(1);
    if (cad) cad->DrawNavigationIndicator();
}

void tv3DView::OnPresent() {
    if (qmMetaView* toolView = CurrentToolView()) toolView->OnPresent();
    // Both flags are needed: dragging the plane clears m_sectionPlaced, so the markers vanish once
    // the plane leaves the section they belong to.
    if (m_planePlacedByClip && m_sectionPlaced) DrawMarkers();
    m_plane->Draw(0);
    if (tvICadSys* cad = GetCadSystem()) cad->DrawNavigationIndicator();
}

int tv3DView::GetCadMode() const {
    // Without a look-and-feel the mode is 0, which matches none of the modes the mouse handlers
    // test for.
    tvICadSys* cad = GetCadSystem();
    return cad ? cad->GetMode() : 0;
}

ILumoCamera* tv3DView::GetCamera() const {
    return m_view ? m_view->GetCamera() : nullptr;
}

void tv3DView::Redraw() {
    Render();
}

void tv3DView::ResetView() {
    if (!m_view || !m_view->MakeCurrent()) return;
    ILumoCamera* camera = m_view->GetCamera();
    // While clipping is on, the current model-view matrix is turned to face the plane's normal and
    // handed back through the same array. Otherwise the tool's view resets itself, and without one
    // the model is fitted.
    if (m_clippingOn) {
        double m[16];
        camera->GetModelView(m);
        const tvMatrix4 facing = tvPlaneFacingView(tvMatrix4::FromArray(m), m_plane->GetNormal());
        facing.ToArray(m);
        camera->ResetView(true, m);
    } else if (qmMetaView* toolView = CurrentToolView()) {
        toolView->ResetView();
    } else {
        ResetCamera();
    }
    // Plane 0 is switched off first; RefreshClipping then applies the plane again if clipping is
    // still on.
    if (MakeCurrent() && glIsEnabled(GL_CLIP_PLANE0)) glDisable(GL_CLIP_PLANE0);
    RefreshClipping();
    Render();
}

// Without a document, a scene or a valid bound box there is nothing to fit, so the camera only
// returns to its default orientation.
void tv3DView::ResetCamera() {
    if (!MakeCurrent()) return;
    ILumoCamera* camera = m_view->GetCamera();
    double box[6];
    // The default orientation with the model fitted again, as after opening.
    if (m_document && m_document->GetModelScene() && m_document->GetModelScene()->GetBoundBox(box) == LUMO_OK)
        camera->FitToBox(box);
    else
        camera->ResetView(false, nullptr);
    Render();
}

void tv3DView::SetViewMatrix(const double matrix[16]) {
    if (!m_view || !m_view->MakeCurrent()) return;
    m_view->GetCamera()->ResetView(true, matrix);
    Render();
    RefreshClipping();
}

// Index 0 has no matrix and is handled here. For the others tvStandardViewMatrix decides; when it
// refuses an index, the camera is left as it was.
bool tv3DView::ShowStandardView(int index) {
    if (index == 0) {
        if (m_view && m_view->MakeCurrent()) m_view->GetCamera()->ResetView(false, nullptr);
        Render();
        RefreshClipping();
        return true;
    }
    tvMatrix4 m;
    if (!tvStandardViewMatrix(index, &m)) return false;
    double a[16];
    m.ToArray(a);
    SetViewMatrix(a);
    return true;
}

bool tv3DView::MakeCurrent() {
    return m_view && m_view->MakeCurrent();
}

// Applies or disables the planes in this view's context and then draws. Hover is cleared first so
// that a highlighted handle does not stay lit.
void tv3DView::RefreshClipping() {
    if (MakeCurrent()) {
        if (m_clippingOn) {
            m_plane->ClearHover();
            m_plane->Apply();
        } else {
            tvDisableClipPlanes();
        }
    }
    // Repainted at once: GL draws outside Qt's paint cycle.
    Render();
}

void tv3DView::GetClipPlane(hvpexVec3* point, hvpexVec3* normal) const {
    if (point) *point = m_plane->GetPoint();
    if (normal) *normal = m_plane->GetNormal();
}

void tv3DView::SetClipPlane(const hvpexVec3& point, const hvpexVec3& normal) {
    m_plane->SetPlane(point, normal);
}

// The scene is the argument, else the viewer's, else the document's. With no scene or no bound box
// the plane keeps its present position.
void tv3DView::InitClippingPlane(ILumoScene* scene) {
    double box[6];
    if (!scene && m_view) scene = m_view->GetScene();
    if (!scene && m_document) scene = m_document->GetModelScene();
    if (scene && scene->GetBoundBox(box) == LUMO_OK) m_plane->InitFromBox(box);
}

void tv3DView::CreateAnimation(long triangles) {
    if (!m_animation) m_animation = std::make_unique<tvAnimation>(triangles);
}

long long tv3DView::GetTriangleCount() const {
    return m_document ? m_document->GetFacetCount() : 0;
}

// The result tells the caller whether a tool view took the request, not whether the zoom had an
// effect.
bool tv3DView::ToolZoomWindow(int x0, int y0, int x1, int y1) {
    qmMetaView* toolView = CurrentToolView();
    if (toolView) toolView->ZoomWindow(x0, y0, x1, y1);
    return toolView != nullptr;
}

bool tv3DView::ToolSetRotationCentreAt(int x, int y) {
    qmMetaView* toolView = CurrentToolView();
    const int xy[2] = {x, y};
    if (toolView) toolView->SetRotationCentreAt(xy);
    return toolView != nullptr;
}

// A camera that is missing or not an lmoCamera yields a default state.
tvCameraState tv3DView::CameraState() const {
    tvCameraState state;
    if (const auto* camera = dynamic_cast<const lmoCamera*>(GetCamera())) {
        state.radius = camera->m_radius;
        state.left = camera->m_left;
        state.right = camera->m_right;
        state.bottom = camera->m_bottom;
        state.top = camera->m_top;
        state.modelview = tvMatrix4::FromArray(camera->m_modelView);
    }
    return state;
}

void tv3DView::ShowAnimationFrame(const tvCameraState& state) {
    auto* camera = dynamic_cast<lmoCamera*>(GetCamera());
    if (!camera || !MakeCurrent()) return;
    // The fields are written directly, so the projection and model-view must be applied afterwards
    // for the frame to use them.
    camera->m_left = state.left;
    camera->m_right = state.right;
    camera->m_bottom = state.bottom;
    camera->m_top = state.top;
    state.modelview.ToArray(camera->m_modelView);
    camera->ApplyProjection();
    camera->ApplyModelView();
    Render();
}

std::pair<bool, double> tv3DView::AnimationOptions() const {
    // An installed source wins over the options sheet; with neither, animation is off.
    if (m_animationOptions) return m_animationOptions();
    if (tvOptionsSheet* options = tvGetOptionsSheet())
        return {options->CriticalThickness().GetUseAnimation() != 0,
                options->CriticalThickness().GetViewAngle()};
    return {false, 0.0};
}

void tv3DView::GetImageSize(int& w, int& h) const {
    w = width();
    h = height();
}

// The camera's size can differ from the widget's, which GetImageSize reports; the widget's size is
// only the fallback.
void tv3DView::GetViewportSize(int& w, int& h) const {
    ILumoCamera* camera = GetCamera();
    w = camera ? camera->GetWidth() : width();
    h = camera ? camera->GetHeight() : height();
}

void tv3DView::ReleaseDisplayLists() {
    if (m_document) m_document->ReleaseMeshDisplayLists();
}

void tv3DView::RebuildColors() {
    if (qmMetaDoc* doc = CurrentToolDoc())
        if (tvIPanelDlgColorBand* bands = doc->GetColorBandPanel()) bands->Rebuild(0);
}

const tvIPanelDlgColorBand* tv3DView::GetLegendBands() const {
    qmMetaDoc* doc = CurrentToolDoc();
    // A tool document without results gives no legend, even if its colour band panel exists.
    return doc && doc->HasResults() ? doc->GetColorBandPanel() : nullptr;
}

bool tv3DView::ShowOutsideRange() const {
    qmMetaDoc* doc = CurrentToolDoc();
    return doc && doc->GetShowOutsideRange();
}

bool tv3DView::LegendWithShares() const {
    CNativeTVApp* app = tvGetApp();
    return app && app->GetCurrentToolName() == "Thickness Checker";
}

bool tv3DView::Print(QPrinter& printer) {
    QPainter painter;
    bool ok = painter.begin(&printer);
    if (ok) {
        // The paint rectangle is measured in pixels at the printer's resolution. Only its size is
        // passed on, with the corner at 0, 0, since a painter's origin on a printer is by default
        // the corner of the printable area.
        const QRect page = printer.pageLayout().paintRectPixels(printer.resolution());
        tvGLObj print;
        ok = print.Print(painter, QRect(0, 0, page.width(), page.height()), *this);
        painter.end();
    }
    // The view's own context again, whatever the print did.
    if (m_view) m_view->MakeCurrent();
    if (!ok) uiShowMessageText(0, "The view could not be drawn for printing.");
    return ok;
}

// The flag makes OnDraw leave out the background. Present is not called, so a printed pass is not
// swapped into the window.
void tv3DView::DrawScene() {
    if (!m_view) return;
    m_printing = true;
    m_view->Draw();
    m_printing = false;
}

std::string tv3DView::GetUnitName() const {
    return m_document ? std::string(m_document->GetInfo().unit) : std::string();
}

std::string tv3DView::GetModelName() const {
    return m_modelName;
}

// Reads the window through X when there is one, otherwise the GL buffer. A null image means no
// viewer, no size or a failed read.
QImage tv3DView::GrabFrame() {
    if (!m_view) return QImage();
    int w = 0, h = 0;
    if (!m_window->GetSize(w, h) || w <= 0 || h <= 0) return QImage();
    QImage image(w, h, QImage::Format_RGB888);
    if (auto* x = dynamic_cast<glWindow*>(m_window.get())) {
        // What the X server shows in the window, as a person sees it.
        XSync(x->GetDisplay(), False);
        XImage* shot = XGetImage(x->GetDisplay(), x->GetXWindow(), 0, 0, static_cast<unsigned>(w),
                                 static_cast<unsigned>(h), AllPlanes, ZPixmap);
        if (!shot) return QImage();
        for (int y = 0; y < h; ++y)
            for (int i = 0; i < w; ++i) {
                // Red sits in bits 16 to 23, green in 8 to 15, blue in 0 to 7: 0x3366CC gives 51,
                // 102, 204.
                const unsigned long p = XGetPixel(shot, i, y);
                image.setPixel(i, y,
                               qRgb(static_cast<int>((p >> 16) & 0xff), static_cast<int>((p >> 8) & 0xff),
                                    static_cast<int>(p & 0xff)));
            }
        XDestroyImage(shot);
        return image;
    }
    if (!m_view->MakeCurrent()) return QImage();
    // Waits until the drawing commands issued so far are complete, so the read sees a finished
    // frame.
    glFinish();
    std::vector<unsigned char> pixels(static_cast<size_t>(w) * h * 3);
    // Rows are packed without padding to fit the buffer. With GL's default alignment of 4, a row
    // of 5 pixels would take 16 bytes instead of 15 and the read would run past the end.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(glContext::CurrentDrawBuffer());
    glReadPixels(0, 0, w, h, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    const size_t row = static_cast<size_t>(w) * 3;
    for (int y = 0; y < h; ++y)
        std::memcpy(image.scanLine(h - 1 - y), pixels.data() + row * y, row);
    return image;
}

void tv3DView::paintEvent(QPaintEvent*) {
    Render();
}

void tv3DView::resizeEvent(QResizeEvent* event) {
    const int w = event->size().width(), h = event->size().height();
    // Empty sizes are ignored, as is a resize before InitialUpdate, which reads the widget's size
    // itself.
    if (w <= 0 || h <= 0 || !m_view) return;
    if (auto* x = dynamic_cast<glWindow*>(m_window.get())) {
        x->Resize(w, h);
        m_view->Resize(w, h);
        return;
    }
    // An off-screen image has a fixed size: the view is made again at the new one.
    m_view->MakeCurrent();
    // Must happen while the old context is current; the lists cannot be freed once it is gone.
    ReleaseDisplayLists();
    // The look-and-feel lets go of the view and camera before they are destroyed.
    m_cadHost.SetBinding({});
    m_view->SetScene(nullptr);
    m_view.reset();
    m_window.reset();
    // The name is saved before the reset so that the same look-and-feel can be made again on the
    // new view.
    const std::string cadName = m_cadHost.GetCadName();
    m_cadHost.ResetCadSys();
    // Qt has already given the widget its new geometry, so InitialUpdate picks up the new size.
    if (InitialUpdate() && !cadName.empty()) tvCreateCadSystem(cadName, m_cadHost);
}

void tv3DView::showEvent(QShowEvent*) {
    if (m_view) Render();
}

// The look-and-feel sees the press first, so the mode read below is the one in force after it.
// Only a left press goes on to the plane and the current tool.
void tv3DView::mousePressEvent(QMouseEvent* event) {
    Forward(GetCadSystem(), event, true);
    if (event->button() != Qt::LeftButton) return;
    const uiInputRecord input = uiInputFromMouseEvent(*event);
    const int mode = GetCadMode();
    if (mode == kRotateMode) m_plane->ClearSquareHover();
    if (mode == kSelectMode) m_plane->OnLButtonDown(static_cast<int>(input.flags), input.x, input.y);
    if (qmMetaView* toolView = CurrentToolView()) toolView->OnLButtonDown(input.flags, input.x, input.y);
}

// The mode is read before the release is forwarded, so the steps below act on the mode the press
// ended in, even if the look-and-feel changes it.
void tv3DView::mouseReleaseEvent(QMouseEvent* event) {
    const int mode = GetCadMode();
    const uiInputRecord input = uiInputFromMouseEvent(*event);
    // A plain right click shows the menu; the end of a navigation drag does not.
    tvICadSys* cad = GetCadSystem();
    // Tested before the release is forwarded and before the flag is reset further down, while the
    // look-and-feel still knows whether the press became a drag.
    const bool menu =
        event->button() == Qt::RightButton && input.flags == 0 && cad && cad->CanShowContextMenu();
    if (menu) ShowContextMenu(event->globalPosition().toPoint());
    Forward(cad, event, false);
    if (event->button() == Qt::RightButton && cad) cad->ResetContextMenuFlag();
    if (event->button() == Qt::LeftButton) {
        if (mode == kProbeMode)
            if (qmMetaView* toolView = CurrentToolView()) toolView->OnProbe(input.flags, input.x, input.y);
        // Called in every mode, not only select mode, so the plane hears of each left release.
        m_plane->OnLButtonUp(static_cast<int>(input.flags), input.x, input.y);
    }
    if ((event->button() == Qt::MiddleButton || event->button() == Qt::RightButton) &&
        mode == kMiddleNavigationMode && m_clippingOn && MakeCurrent())
        m_plane->Apply();
    // The middle button is still held: clipping is refreshed, which also renders, and the rest is
    // skipped.
    if (input.flags == kMiddleBit) {
        RefreshClipping();
        return;
    }
    if (MakeCurrent()) {
        // The plane is only switched on here; its equation is not set again.
        if (m_clippingOn) {
            m_plane->ClearHover();
            glEnable(GL_CLIP_PLANE0);
        } else {
            tvDisableClipPlanes();
        }
    }
    Render();
}

void tv3DView::mouseMoveEvent(QMouseEvent* event) {
    const uiInputRecord input = uiInputFromMouseEvent(*event);
    // The camera is told the position before any branch, so it stays up to date during a handle
    // drag too.
    if (ILumoCamera* camera = GetCamera()) camera->SetMousePosition(input.x, input.y);
    // A drag on an engaged handle moves the plane and never reaches the navigation.
    if (input.flags == kLeftBit && m_plane->IsActive()) {
        // When the plane reports a change, the placed section no longer matches it, and OnPresent
        // stops drawing the markers.
        if (m_plane->OnMouseMove(static_cast<int>(input.flags), input.x, input.y)) m_sectionPlaced = false;
        Render();
        return;
    }
    // Keeps clip planes off while clipping is off, before the look-and-feel reacts to the move.
    if (!m_clippingOn && MakeCurrent()) tvDisableClipPlanes();
    if (tvICadSys* cad = GetCadSystem()) cad->OnMouseMove(input);
    // Probing on hover: a move with no button held, in probe mode 0, reaches the current tool.
    if (m_probeMode == 0 && input.flags == 0)
        if (qmMetaView* toolView = CurrentToolView()) toolView->OnProbe(input.flags, input.x, input.y);
}

void tv3DView::wheelEvent(QWheelEvent* event) {
    if (tvICadSys* cad = GetCadSystem()) cad->OnMouseWheel(uiInputFromWheelEvent(*event));
}

void tv3DView::keyPressEvent(QKeyEvent* event) {
    if (tvICadSys* cad = GetCadSystem()) cad->OnKeyDown(uiInputFromKeyEvent(*event));
}

void tv3DView::keyReleaseEvent(QKeyEvent* event) {
    if (tvICadSys* cad = GetCadSystem()) cad->OnKeyUp(uiInputFromKeyEvent(*event));
    if (event->key() == Qt::Key_F3 && m_document) {
        m_document->ToggleOutline();
        Render();
    }
}

void tv3DView::DrawMarkers() {
    // The saved groups cover what is changed below: enables, point size, colour and blend
    // function.
    glPushAttrib(GL_ENABLE_BIT | GL_DEPTH_BUFFER_BIT | GL_POINT_BIT | GL_CURRENT_BIT | GL_COLOR_BUFFER_BIT);
    // Without this, a marker on the cut-away side of the plane would disappear. Lighting goes off
    // as well, so the points show as plain red and blue.
    glDisable(GL_CLIP_PLANE0);
    glDisable(GL_LIGHTING);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Smooth points get their round edge through alpha, so they depend on the blending set up
    // above.
    glEnable(GL_POINT_SMOOTH);
    glEnable(GL_DEPTH_TEST);
    glPointSize(6);
    glBegin(GL_POINTS);
    glColor4f(1, 0, 0, 1);
    glVertex3dv(m_markers[0]);
    glColor4f(0, 0, 1, 1);
    glVertex3dv(m_markers[1]);
    glEnd();
    glPopAttrib();
}

// The coordinates are copied, so the caller's arrays need not outlive the call. Nothing is redrawn
// here.
void tv3DView::SetMarker(const double first[3], const double second[3]) {
    for (int i = 0; i < 3; ++i) {
        m_markers[0][i] = first[i];
        m_markers[1][i] = second[i];
    }
}

void tv3DView::SetLightsSpecular(const float rgba[4]) {
    if (!m_view || !m_view->MakeCurrent()) return;
    for (GLenum light : {GL_LIGHT0, GL_LIGHT1}) {
        // The light's state is remembered and restored, so one that was off stays off.
        const bool on = glIsEnabled(light);
        glDisable(light);
        glLightfv(light, GL_SPECULAR, rgba);
        if (on) glEnable(light);
    }
}

// Only swaps the viewer's scene; this method itself does not render a frame.
void tv3DView::ShowModelScene() {
    if (m_view && m_document) m_view->SetScene(m_document->GetModelScene());
}

void tv3DView::ShowSecondScene() {
    if (m_view && m_document) m_view->SetScene(m_document->GetSecondScene());
}

// Without a look-and-feel the request is dropped.
void tv3DView::EnterProbeMode() {
    if (tvICadSys* cad = GetCadSystem()) cad->EnterProbeMode();
}

void tv3DView::EnterSelectMode() {
    if (tvICadSys* cad = GetCadSystem()) cad->EnterSelectMode();
}
