// The 3D view's commands: navigation modes, fit, perspective, render modes and culling, probing, reset
// and the standard orientations, the clipping plane, sections at the plane and the locate operations
// (printing: tv3DViewPrint.cpp).

#include "tv3DView.h"

#include "CNativeTVApp.h"
#include "ILumoCamera.h"
#include "ILumoView.h"
#include "lmoCamera.h"
#include "qmMetaDoc.h"
#include "qmMetaTool.h"
#include "qmMetaView.h"
#include "tvCadModes.h"
#include "tvClippingPlane.h"
#include "tvICadSys.h"
#include "tvIPanelDlgSectionPlane.h"
#include "tvMenu.h"
#include "tvModelDocument.h"
#include "uiMessageSink.h"
#include "uiStringTable.h"
#include "uiWaitCursor.h"

#include <GL/gl.h>

#include <QApplication>
#include <QMenu>

#include <initializer_list>
#include <utility>

namespace {

// Compared letter for letter with the name that GetCurrentToolName returns, so it must match the
// tool's registered name exactly. A difference would send OnClip into its branch for other tools
// and stop OnToolSwitched from restoring the clipping state.
constexpr const char* kChecker = "Thickness Checker";
constexpr const char* kSection2DTool = "Section 2D";
constexpr const char* kSection3DTool = "Section Thickness";
// Used by both OnClipAtSelection and TurnToBox for their last step, so a change here alters the
// final framing of both.
constexpr double kZoomFraction = 0.75;

// AddCommands registers these texts once. The plane text is shown by tvClippingPlane::Flip, the
// other by OnSectionAtPlane when clipping is off.
const uiStringEntry kViewStrings[] = {
    {kTvStrFailedToDrawPlane, "Failed to draw plane"},
    {tvStrCreateClippingPlane, "Please create the clipping plane"},
};

// Command id -> standard orientation (each view but the isometric one has a menu and a tool-bar id).
const std::pair<int, int> kStandardViewCommands[] = {
    {tvCmdIsometric, 0}, {tvCmdFront, 1}, {32858, 1},       {tvCmdBack, 2}, {32857, 2},
    {tvCmdTop, 3},       {32864, 3},      {tvCmdBottom, 4}, {32863, 4},     {tvCmdRight, 5},
    {32862, 5},          {tvCmdLeft, 6},  {32859, 6},
};

// The same number registers the menu in AddCommands and loads it in ShowContextMenu. If the two
// differed, LoadMenu would find no such menu here and the popup would not open.
constexpr int kContextMenu = 8001;

// The section commands of the application that the sections at the plane run.
constexpr int kAppSection2D = 32883;
constexpr int kAppSection3D = 32803;

} // namespace

// With no application object the name stays empty, so the answer is then true, as it is with no
// current tool.
bool tv3DView::ToolIsCheckerOrNone() const {
    CNativeTVApp* app = tvGetApp();
    const std::string name = app ? app->GetCurrentToolName() : std::string();
    return name.empty() || name == kChecker;
}

void tv3DView::AddCommands() {
    // A function-local static runs its initialiser once per process, so the shared menu and
    // strings are registered by the first view only. The command handlers below capture `this` and
    // are therefore added for each view.
    static const bool registered = [] {
        using I = tvMenuItem;
        tvRegisterMenuResources(
            {{kContextMenu,
              {I::Popup("RMB Menu",
                        {I::Popup("&Probe", {I::Command(tvCmdPointClick, "&Point Click"),
                                             I::Command(tvCmdMouseHover, "&Mouse Hover")}),
                         I::Separator(),
                         I::Popup("&Create Section", {I::Command(tvCmdSectionAt2D, "Section &2D"),
                                                      I::Command(tvCmdSectionAt3D, "Section &3D")}),
                         I::Separator(), I::Command(tvCmdReset, "Reset"), I::Separator(),
                         I::Command(tvCmdSelect, "Select"), I::Command(tvCmdRotate, "Rotate"),
                         I::Command(tvCmdPan, "Pan"), I::Command(tvCmdZoomDynamic, "Zoom Dynamic"),
                         I::Command(tvCmdZoomWindow, "Zoom Window"),
                         I::Command(tvCmdZoomToFit, "Zoom to Fit"), I::Separator(),
                         I::Command(tvCmdIsometric, "Isometric")})}}});
        return uiRegisterStrings(kViewStrings);
    }();
    (void)registered;
    AddModeCommands();
    AddClipCommands();

    GetCommands().Add(tvCmdReset, [this] { ResetView(); });
    // The index is copied into k because the handler runs long after the loop variable is gone.
    // Two ids may share one orientation: tvCmdFront and 32858 both call ShowStandardView(1).
    for (auto [id, index] : kStandardViewCommands)
        GetCommands().Add(id, [this, k = index] { ShowStandardView(k); });
    AddPrintCommands();
}

void tv3DView::AddModeCommands() {
    GetCommands().Add(
        tvCmdSelect,
        [this] {
            if (tvICadSys* cad = GetCadSystem()) cad->SetMode(tvModeSelect);
        },
        [this](uiCommandState& s) {
            if (tvICadSys* cad = GetCadSystem())
                cad->UpdateModeCommand(s, tvModeSelect);
            else
                s.Enable(false);
        });
    // The command id is computed from the mode, so the ids from tvCmdRotate on must have the same
    // order and spacing as the modes from tvModeRotate on. Pan, for instance, gets tvCmdRotate +
    // (tvModePan - tvModeRotate). Reordering one enumeration alone would bind a mode to another
    // command.
    for (int mode : {tvModeRotate, tvModePan, tvModeZoomDynamic, tvModeZoomWindow})
        GetCommands().Add(
            tvCmdRotate + mode - tvModeRotate,
            [this, mode] {
                if (tvICadSys* cad = GetCadSystem()) cad->SetMode(mode);
            },
            [this, mode](uiCommandState& s) {
                s.Enable(GetCadSystem() != nullptr);
                s.SetCheck(GetCadMode() == mode ? 1 : 0);
            });
    // The render and the clipping refresh follow the fit because the camera may have moved, and
    // they also run when there is no CAD system to do the fitting.
    GetCommands().Add(tvCmdZoomToFit, [this] {
        if (tvICadSys* cad = GetCadSystem()) cad->AnimatedFitAll();
        Render();
        RefreshClipping();
    });
    GetCommands().Add(
        tvCmdPerspective,
        [this] {
            // Nothing is toggled or drawn unless the view's GL context can be made current. The
            // render mode and culling commands below follow the same pattern.
            if (!MakeCurrent()) return;
            m_view->GetCamera()->TogglePerspective();
            Render();
        },
        [this](uiCommandState& s) {
            s.Enable(m_view != nullptr);
            s.SetCheck(m_view && m_view->GetCamera()->IsPerspective() ? 1 : 0);
        });
    GetCommands().Add(
        tvCmdShaded,
        [this] {
            if (!MakeCurrent()) return;
            m_view->SetRenderMode(LUMO_DRAW_SHADED_DEFAULT);
            Render();
        },
        [this](uiCommandState& s) {
            s.Enable(m_view != nullptr);
            s.SetCheck(m_view && m_view->GetRenderMode() == LUMO_DRAW_SHADED_DEFAULT ? 1 : 0);
        });
    // While a tool draws the model the point cloud is not offered; the mode itself goes back to shaded
    // when the tool becomes current (OnToolSwitched), not here.
    GetCommands().Add(
        tvCmdPointCloud,
        [this] {
            if (!MakeCurrent()) return;
            m_view->SetRenderMode(LUMO_DRAW_HIDDEN_LINE);
            Render();
        },
        [this](uiCommandState& s) {
            // The tick needs more than the render mode: with a current tool the entry is disabled
            // and unticked, even if the mode is still LUMO_DRAW_HIDDEN_LINE at that moment.
            CNativeTVApp* app = tvGetApp();
            const bool tool = app && app->HasCurrentTool();
            s.Enable(m_view && !tool);
            s.SetCheck(m_view && !tool && m_view->GetRenderMode() == LUMO_DRAW_HIDDEN_LINE ? 1 : 0);
        });
    GetCommands().Add(
        tvCmdCulling,
        [this] {
            if (!MakeCurrent()) return;
            m_view->ToggleCulling();
            Render();
        },
        [this](uiCommandState& s) {
            s.Enable(m_view != nullptr);
            s.SetCheck(m_view && m_view->IsCulling() ? 1 : 0);
        });

    // The probe kinds: choosing the active kind again, while probing, goes back to Select.
    const auto probeEnabled = [this] {
        CNativeTVApp* app = tvGetApp();
        qmMetaDoc* doc = app && app->HasCurrentTool() ? CurrentToolDoc() : nullptr;
        return GetCadSystem() && doc && doc->HasResults();
    };
    GetCommands().Add(
        tvCmdPointClick,
        [this] {
            // The second argument tells whether point click was already the active kind, so
            // SetModeIf must see m_probeMode before the next line changes it. From hover (0) it
            // passes 0 and the kind becomes 1; a second click passes 1.
            if (tvICadSys* cad = GetCadSystem()) cad->SetModeIf(tvModeProbe, m_probeMode);
            m_probeMode = 1;
        },
        [this, probeEnabled](uiCommandState& s) {
            const bool on = probeEnabled();
            s.Enable(on);
            // Dereferencing the CAD system needs no further check here, because probeEnabled gives
            // true only when GetCadSystem returned one.
            if (on) GetCadSystem()->UpdateModeCommandIf(s, tvModeProbe, m_probeMode);
        });
    GetCommands().Add(
        tvCmdMouseHover,
        [this] {
            // The mirror image of point click: the kind is 0 here, so the test is inverted. Coming
            // from point click (1) it passes 0, and choosing hover again passes 1. Again the old
            // kind is read before it is overwritten.
            if (tvICadSys* cad = GetCadSystem()) cad->SetModeIf(tvModeProbe, m_probeMode == 0 ? 1 : 0);
            m_probeMode = 0;
        },
        [this, probeEnabled](uiCommandState& s) {
            const bool on = probeEnabled();
            s.Enable(on);
            if (on) GetCadSystem()->UpdateModeCommandIf(s, tvModeProbe, m_probeMode == 0 ? 1 : 0);
        });
}

void tv3DView::AddClipCommands() {
    GetCommands().Add(
        tvCmdClip, [this] { OnClip(); }, [this](uiCommandState& s) { s.SetCheck(m_clippingOn ? 1 : 0); });
    GetCommands().Add(
        tvCmdFlip,
        [this] {
            if (!MakeCurrent()) return;
            m_plane->Flip();
            RefreshClipping();
            Render();
        },
        [this](uiCommandState& s) { s.Enable(m_clippingOn); });
    // The wish to see the cap is kept in m_showCap even while the command is disabled. With
    // m_showCap true and a tool whose document refuses caps, the entry is greyed and unticked;
    // once that tool is gone and clipping is on, the tick returns without a new click.
    GetCommands().Add(
        tvCmdShowCap,
        [this] {
            m_showCap = !m_showCap;
            Render();
        },
        [this](uiCommandState& s) {
            qmMetaDoc* doc = CurrentToolDoc();
            CNativeTVApp* app = tvGetApp();
            const bool tool = app && app->HasCurrentTool();
            const bool on = m_clippingOn && (!tool || (doc && doc->CanShowCap()));
            s.Enable(on);
            s.SetCheck(on && m_showCap ? 1 : 0);
        });
    // The tick has the opposite sense to the plane's state: it is set while the plane is hidden.
    // Hiding the plane leaves m_clippingOn as it is, so the cut remains in force.
    GetCommands().Add(
        tvCmdHidePlane,
        [this] {
            if (ToolIsCheckerOrNone()) m_plane->ToggleVisible();
            Render();
        },
        [this](uiCommandState& s) {
            const bool on = m_clippingOn && ToolIsCheckerOrNone();
            s.Enable(on);
            s.SetCheck(on && !m_plane->IsVisible() ? 1 : 0);
        });
    GetCommands().Add(
        tvCmdClipAtSelection, [this] { OnClipAtSelection(); },
        [this](uiCommandState& s) {
            qmMetaView* toolView = CurrentToolView();
            s.Enable(toolView && toolView->CanClipAtSelection());
        });
    // Both entries share one handler, and the captured id later tells OnSectionAtPlane which
    // application command to run.
    for (int id : {tvCmdSectionAt2D, tvCmdSectionAt3D})
        GetCommands().Add(
            id, [this, id] { OnSectionAtPlane(id); },
            [this](uiCommandState& s) { s.Enable(m_clippingOn && ToolIsCheckerOrNone()); });
}

QMenu* tv3DView::ShowContextMenu(const QPoint& globalPoint) {
    tvMenu menu;
    if (!menu.LoadMenu(kContextMenu)) return nullptr;
    // QMenu::popup returns at once, so the menu has to outlive this call and is held in
    // m_contextMenu. The previous one is deleted only here, after the resource has loaded; a
    // failed load returns null and leaves the old menu alone.
    delete m_contextMenu;
    m_contextMenu = new QMenu(this);
    menu.BuildPopup(m_contextMenu, 0, m_contextActions);
    m_contextMenu->popup(globalPoint);
    return m_contextMenu;
}

void tv3DView::OnClip() {
    if (!MakeCurrent()) return;
    // Two kinds of state are at work: m_clippingOn is what holds now, m_savedClipState is what the
    // checker gets back. If clipping is on under the checker and another tool turns it off,
    // m_clippingOn becomes false while the saved value stays true, and OnToolSwitched turns it on
    // again for the checker.
    if (!ToolIsCheckerOrNone()) {
        // Another tool's plane: shown without handles; the checker's saved state is left alone.
        m_plane->ShowHandles(false);
        m_plane->SetVisible(true);
        m_clippingOn = !m_clippingOn;
        m_clippingOn ? m_plane->Apply() : glDisable(GL_CLIP_PLANE0);
    } else {
        m_clippingOn = !m_clippingOn;
        m_savedClipState = m_clippingOn;
        m_plane->SetVisible(m_clippingOn);
        m_plane->ShowHandles(m_clippingOn);
        if (m_clippingOn) {
            m_plane->Apply();
        } else {
            glDisable(GL_CLIP_PLANE0);
            glDisable(GL_BLEND);
        }
    }
    RefreshClipping();
    Render();
}

void tv3DView::ClipAtPlane(const hvpexVec3& point, const hvpexVec3& normal) {
    // Clipping that was off is switched on and also saved, so a later change to the checker keeps
    // it. If it was already on, the saved state is not touched and only the plane moves.
    if (!m_clippingOn) {
        m_clippingOn = true;
        m_savedClipState = true;
        if (MakeCurrent()) glEnable(GL_CLIP_PLANE0);
    }
    m_plane->SetPlane(point, normal);
    RefreshClipping();
    Render();
    m_planePlacedByClip = true;
}

void tv3DView::OnClipAtSelection() {
    qmMetaView* toolView = CurrentToolView();
    if (!toolView || !m_view) return;
    uiWaitCursor wait;
    hvpexVec3 point, normal;
    // Without a plane from the selection the method ends here, before the highlight, the camera or
    // the clipping has been changed.
    if (!toolView->GetSelectionPlane(point, normal)) return;
    toolView->HighlightCurrentRegion();
    double box[6] = {0, 0, 0, 0, 0, 0};
    toolView->GetHighlightedRegionBox(box);
    // The box holds the minimum corner in elements 0 to 2 and the maximum in 3 to 5. A box of {0,
    // 0, 0, 10, 4, 2} gives the centre (5, 2, 1).
    const hvpexVec3 centre((box[0] + box[3]) / 2.0, (box[1] + box[4]) / 2.0, (box[2] + box[5]) / 2.0);
    // The clip planes go off and the square is hidden so that the uncut model is shown and fitted
    // while the camera turns. ClipAtPlane brings the cut back after the pan.
    if (MakeCurrent()) tvDisableClipPlanes();
    m_plane->SetVisible(false);
    m_plane->ShowHandles(false);
    Render();
    if (tvICadSys* cad = GetCadSystem()) cad->AnimatedFitAll();
    m_plane->SetPlane(point, normal);
    CreateAnimation(GetTriangleCount());
    const bool animated = AnimationOptions().first;
    const tvFrameFn frame = [this](const tvCameraState& state) { ShowAnimationFrame(state); };
    tvCameraState state = CameraState();
    m_animation->RotateToOpposite(state, -normal, animated, frame);
    m_animation->PanTo(state, centre, animated, frame);
    ClipAtPlane(point, normal);
    // ClipAtPlane has rendered the view since the last step, so the zoom starts from the camera's
    // present state and not from the copy the turn and pan worked on.
    state = CameraState();
    m_animation->ZoomToBox(state, box, kZoomFraction, animated, frame);
    m_animation->SetDirection(normal.x, normal.y, normal.z);
}

void tv3DView::OnSectionAtPlane(int commandId) {
    if (!m_clippingOn) {
        uiShowMessage(tvStrCreateClippingPlane, uiButtons::Ok);
        return;
    }
    CNativeTVApp* app = tvGetApp();
    if (!app) return;
    tvBatchSettings& batch = app->GetBatchSettings();
    // Three corners of the square define the section plane. They are stored and marked as set
    // before the command runs, so that the section tool can find them in the batch settings.
    m_plane->GetCorners(&batch.points[0], &batch.points[1], &batch.points[2]);
    for (bool& set : batch.pointSet)
        set = true;
    app->GetCommands().Execute(commandId == tvCmdSectionAt2D ? kAppSection2D : kAppSection3D);
    // The tool is looked up after Execute because the command may have changed it; a pointer
    // fetched earlier could belong to the previous tool. If no tool or document results, the
    // method stops with the batch points still set.
    qmMetaTool* tool = app->GetCurrentTool();
    qmMetaDoc* doc = tool ? CurrentToolDoc() : nullptr;
    if (!doc) return;
    tvIPanelDlgSectionPlane* panel = doc->GetSectionPlanePanel();
    if (panel) panel->SelectPlaneKind(tvCmdPlaneThreePoints);
    // OnToolSwitched clears this flag, so it can be set only after the command that may switch
    // tools. Setting it before Execute could lose it.
    m_sectionPlaced = true;
    Render();
    if (panel) panel->Calculate();
    if (tool->IsLocateMode())
        if (qmMetaView* toolView = CurrentToolView()) toolView->SetHasResults(false);
}

// Turns clipping on where the plane already stands, unlike ClipAtPlane, which moves it. The
// checker's saved state is not written and nothing is rendered here, so a caller that needs a new
// picture must ask for one.
void tv3DView::SwitchClippingOn() {
    m_clippingOn = true;
    m_planePlacedByClip = true;
    m_plane->ShowHandles(false);
    m_plane->SetVisible(true);
    RefreshClipping();
}

void tv3DView::OnToolSwitched() {
    CNativeTVApp* app = tvGetApp();
    const std::string name = app ? app->GetCurrentToolName() : std::string();
    // Only the checker gets its saved clipping state back. For another tool, or none, m_clippingOn
    // and the plane's visibility stay as they were before the switch.
    if (name == kChecker) {
        m_clippingOn = m_savedClipState;
        m_plane->SetVisible(m_clippingOn);
        m_plane->ShowHandles(m_clippingOn);
    }
    // A tool draws the model itself: no point cloud while it is current.
    if (app && app->HasCurrentTool() && m_view && m_view->GetRenderMode() == LUMO_DRAW_HIDDEN_LINE &&
        MakeCurrent())
        m_view->SetRenderMode(LUMO_DRAW_SHADED_DEFAULT);
    RefreshClipping();
    m_sectionPlaced = false;
}

// Resets the view, then turns, pans and zooms to the box. One camera state is handed from step to
// step, and the view is reset first so that the result does not depend on where the user had left
// the camera.
void tv3DView::TurnToBox(const hvpexVec3& direction, const double box[6]) {
    const auto [animated, viewAngle] = AnimationOptions();
    ResetView();
    CreateAnimation(GetTriangleCount());
    const tvFrameFn frame = [this](const tvCameraState& state) { ShowAnimationFrame(state); };
    tvCameraState state = CameraState();
    // The caller's direction, when it gives one, points from the box towards the eye.
    if (direction.Length() > 1e-5) m_animation->RotateTo(state, direction, animated, frame);
    const hvpexVec3 centre((box[0] + box[3]) / 2.0, (box[1] + box[4]) / 2.0, (box[2] + box[5]) / 2.0);
    m_animation->PanTo(state, centre, animated, frame);
    if (viewAngle > 0.0)
        if (auto* camera = dynamic_cast<lmoCamera*>(GetCamera()); camera && MakeCurrent()) {
            camera->Rotate(viewAngle, true, true, true);
            Render();
        }
    RefreshClipping();
    // The extra turn bypasses the local state, so it is read again. Zooming from the old copy
    // would start from the orientation before that turn.
    state = CameraState();
    m_animation->ZoomToBox(state, box, kZoomFraction, animated, frame);
}

void tv3DView::ShowRegion(tvCriticalRegion* region, const hvpexVec3& direction, const double box[6]) {
    qmMetaView* toolView = CurrentToolView();
    if (!toolView) return;
    uiWaitCursor wait;
    // The highlight is set before the camera starts to move. With no tool view to hold it, the
    // method returns and leaves the camera where it is.
    toolView->SetHighlightedRegion(region);
    TurnToBox(direction, box);
}

void tv3DView::ShowProfileItem(tvProfileItem* item, const hvpexVec3& direction, const double box[6]) {
    qmMetaView* toolView = CurrentToolView();
    if (!toolView) return;
    uiWaitCursor wait;
    toolView->SetHighlightedProfileItem(item);
    TurnToBox(direction, box);
}
