#pragma once
// The 3D view of one opened model: a native child widget whose GL window (an X11 child window of its
// winId, or an off-screen image without an X server) the viewer draws in. It owns the viewer view, its
// lights (GL state of its own context) and its look-and-feel; it draws the document's display mesh,
// redraws on resize and expose, hands input to the look-and-feel, and prints itself.

#include "CNativeTVView.h"
#include "ILumoViewListener.h"
#include "tvAnimation.h"
#include "tvCadViewHost.h"
#include "tvCadViewServices.h"
#include "tvColor.h"
#include "tvGLObj.h"
#include "uiCommandTable.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <string>

class CNativeTVDoc;
class ILumoScene;
class ILumoView;
class QMenu;
class QPrinter;
class uiCommandActions;
class qmMetaDoc;
class qmMetaView;
class glSurface;
class tvClippingPlane;
class tvCriticalRegion;
class tvModelDocument;
class tvProfileItem;

// Command ids of the view's menus, tool bars and context menu.
enum tv3DViewCommandId : int {
    tvCmdPerspective = 32772,
    tvCmdRotate = 32773,
    tvCmdPan = 32774,
    tvCmdZoomDynamic = 32775,
    tvCmdZoomWindow = 32776,
    tvCmdSelect = 32777,
    tvCmdShaded = 32778,
    tvCmdPointCloud = 32779,
    tvCmdReset = 32780,
    tvCmdCulling = 32782,
    tvCmdZoomToFit = 32784,
    tvCmdIsometric = 32844,
    tvCmdFront = 32845,
    tvCmdBack = 32846,
    tvCmdLeft = 32847,
    tvCmdRight = 32848,
    tvCmdTop = 32849,
    tvCmdBottom = 32850,
    tvCmdMouseHover = 32925,
    tvCmdSectionAt2D = 32951,
    tvCmdSectionAt3D = 32952,
    tvCmdPointClick = 32976,
    tvCmdClip = 32993,
    tvCmdHidePlane = 32994,
    tvCmdFlip = 32995,
    tvCmdShowCap = 32997,
    tvCmdClipAtSelection = 32998,
    tvCmdViewPrint = 57607,
    tvCmdViewPrintDirect = 57608,
    tvCmdViewPrintPreview = 57609,
};

// String id of "Please create the clipping plane".
constexpr int tvStrCreateClippingPlane = 61684;

class tv3DView : public QWidget,
                 public CNativeTVView,
                 public ILumoViewListener,
                 public tvIPrintSource,
                 public tvCadViewServices {
public:
    // The document is observed; it outlives the view.
    explicit tv3DView(tvModelDocument* document, QWidget* parent = nullptr);
    ~tv3DView() override;

    // Drawn by GL alone: Qt paints nothing on the window.
    QPaintEngine* paintEngine() const override { return nullptr; }

    // Makes the GL window (hosted in the widget on X11, off screen otherwise) and the viewer view on it,
    // sets the lights and shows the document's model scene. False, and the view stays blank, when GL
    // cannot be had.
    bool InitialUpdate();
    bool HasViewer() const { return m_view != nullptr; }

    // One frame: the background, the display mesh and the overlays, then the swap.
    void Render();
    // The look-and-feel of the model's CAD system (empty or unknown: the default).
    void SetCadSystem(const std::string& cadName);
    tvICadSys* GetCadSystem() const { return m_cadHost.GetCadSys(); }
    // The Display page's custom background; without one the look-and-feel draws its own.
    void SetCustomBackground(std::optional<tvColorRef> color) { m_customBackground = color; }
    // The options changed: the probe mode is read again from its source on every refresh.
    void SetProbeModeSource(std::function<int()> source) { m_probeModeSource = std::move(source); }
    void OnOptionsChanged();
    int GetProbeMode() const { return m_probeMode; }

    // The most recently made 3D view that still exists; null after it is destroyed.
    static tv3DView* GetCurrent();

    // CNativeTVView.
    int GetCadMode() const override;
    void EnterProbeMode() override;
    void EnterSelectMode() override;
    ILumoCamera* GetCamera() const override;
    void Redraw() override;
    // Looks along the clipping plane's normal while clipping is on; otherwise the tool's reset, or the
    // model fitted in the default orientation.
    void ResetView() override;
    void ResetCamera() override;
    void SetViewMatrix(const double matrix[16]) override;
    void GetClipPlane(hvpexVec3* point, hvpexVec3* normal) const override;
    void SetClipPlane(const hvpexVec3& point, const hvpexVec3& normal) override;
    void OnToolSwitched() override;
    void ClipAtPlane(const hvpexVec3& point, const hvpexVec3& normal) override;

    // tvCadViewServices: what the look-and-feel's moves ask of the view.
    long long GetTriangleCount() const override;
    bool IsClipping() const override { return m_clippingOn; }
    bool ToolZoomWindow(int x0, int y0, int x1, int y1) override;
    bool ToolSetRotationCentreAt(int x, int y) override;

    // The model's clip plane, its square and handles: applied when clipping is on, hover cleared, the
    // window repainted at once.
    void RefreshClipping();
    bool IsClippingOn() const { return m_clippingOn; }
    bool GetSavedClipState() const { return m_savedClipState; }
    tvClippingPlane& GetClippingPlane() { return *m_plane; }
    // From the scene's bound box (by default the viewer's scene), once the scene is built.
    void InitClippingPlane(ILumoScene* scene = nullptr);
    // Once, for the triangle count of the opened model; later calls keep the first.
    void CreateAnimation(long triangles);
    tvAnimation* GetAnimation() const { return m_animation.get(); }
    // Standard orientation 0 (the camera's default) to 6; false for any other index.
    bool ShowStandardView(int index);
    // The locate operations: the region highlighted by the current tool view, then the view turned to
    // look at the box (min x, y, z, max x, y, z). Nothing without a current tool view.
    void ShowRegion(tvCriticalRegion* region, const hvpexVec3& direction, const double box[6]);
    void ShowProfileItem(tvProfileItem* item, const hvpexVec3& direction, const double box[6]);
    // The animation's steps, by the Critical Thickness page's "Use Animation" and view angle.
    void SetAnimationOptionsSource(std::function<std::pair<bool, double>()> source) {
        m_animationOptions = std::move(source);
    }

    // Context menu 8001 ("RMB Menu") at the screen point, not waiting for a choice; the one shown last
    // until the next (null before the first).
    QMenu* ShowContextMenu(const QPoint& globalPoint);
    QMenu* GetContextMenu() const { return m_contextMenu; }
    bool MakeCurrent();
    qmMetaDoc* GetCurrentToolDoc() const { return CurrentToolDoc(); }
    tvICadSys* GetLookFeel() const override { return GetCadSystem(); }
    void GetClientSize(int& width, int& height) const override;
    bool CaptureClient(int width, int height, QImage* out) override;
    bool IsPrintPreview() const override { return m_printPreview; }
    // An imported section's plane: clipping on, the plane shown as another tool's (no handles).
    void SwitchClippingOn() override;

    // ILumoViewListener: the scene pass and the overlay pass of every frame.
    void OnDraw() override;
    void OnPresent() override;

    // tvIPrintSource.
    void GetImageSize(int& width, int& height) const override;
    void GetViewportSize(int& width, int& height) const override;
    void ReleaseDisplayLists() override;
    void RebuildColors() override;
    void DrawScene() override;
    const tvIPanelDlgColorBand* GetLegendBands() const override;
    bool ShowOutsideRange() const override;
    bool LegendWithShares() const override;
    std::string GetUnitName() const override;
    std::string GetModelName() const override;
    void SetModelName(std::string name) { m_modelName = std::move(name); }

    // The document as the tool framework knows it: the current tool's document and view for it are
    // found through it. Observed.
    void SetToolDocument(CNativeTVDoc* document) { m_toolDocument = document; }
    CNativeTVDoc* GetToolDocument() const { return m_toolDocument; }
    // One page of the view on the printer; false, after its message, when the print image cannot be had.
    bool Print(QPrinter& printer);

    // The thickness checker's two points, drawn red and blue while a section was placed at the plane.
    void SetMarker(const double first[3], const double second[3]);
    void SetPlanePlacedByClip(bool on) { m_planePlacedByClip = on; }
    void ClearPlaneMovedFlag() { m_planePlacedByClip = false; }
    void SetSectionPlaced(bool on) { m_sectionPlaced = on; }
    void ClearSectionFlag() { m_sectionPlaced = false; }
    // The specular colour of lights 0 and 1 of this view.
    void SetLightsSpecular(const float rgba[4]);
    void ShowModelScene();
    void ShowSecondScene();
    void SetShowCap(bool on) { m_showCap = on; }
    bool GetShowCap() const { return m_showCap; }

    // The frame read back from the GL window (top row first); null without a viewer.
    QImage GrabFrame();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    void AddCommands();
    void AddModeCommands();
    void AddClipCommands();
    void OnClip();
    void OnClipAtSelection();
    void OnSectionAtPlane(int commandId);
    void TurnToBox(const hvpexVec3& direction, const double box[6]);
    // The camera state the animation moves, and each of its frames written back and rendered.
    tvCameraState CameraState() const;
    void ShowAnimationFrame(const tvCameraState& state);
    std::pair<bool, double> AnimationOptions() const;
    bool ToolIsCheckerOrNone() const;
    // Print (57607), Print Preview (57609) and direct print (57608) in the view's command table.
    void AddPrintCommands();
    void OnFilePrint();
    void OnFilePrintPreview();
    qmMetaDoc* CurrentToolDoc() const;
    qmMetaView* CurrentToolView() const;
    void SetLights();
    void DrawMarkers();
    void DrawBackground();
    void DrawMesh();

    tvModelDocument* m_document;            // observed
    CNativeTVDoc* m_toolDocument = nullptr; // observed
    std::unique_ptr<glSurface> m_window;
    std::unique_ptr<ILumoView> m_view;
    tvCadViewHost m_cadHost;
    std::optional<tvColorRef> m_customBackground;
    std::function<int()> m_probeModeSource;
    int m_probeMode = 0;
    bool m_showCap = false;
    bool m_printing = false;
    bool m_printPreview = false;
    bool m_planePlacedByClip = false;
    bool m_sectionPlaced = false;
    double m_markers[2][3] = {{0, 0, 0}, {0, 0, 0}};
    std::string m_modelName;
    std::unique_ptr<tvClippingPlane> m_plane;
    std::unique_ptr<tvAnimation> m_animation;
    std::function<std::pair<bool, double>()> m_animationOptions;
    bool m_clippingOn = false;
    bool m_savedClipState = false;
    uiCommandRoute m_contextRoute;                // the view's own commands: every item of its menu
    uiCommandActions* m_contextActions = nullptr; // child of the view
    QMenu* m_contextMenu = nullptr;               // child of the view
};
