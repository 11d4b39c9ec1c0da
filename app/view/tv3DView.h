#pragma once
// The 3D view of one opened model: a native child widget whose GL window (an X11 child window of its
// winId, or an off-screen image without an X server) the viewer draws in. It owns the viewer view, its
// lights (GL state of its own context) and its look-and-feel; it draws the document's display mesh,
// redraws on resize and expose, hands input to the look-and-feel, and prints itself.

#include "CNativeTVView.h"
#include "ILumoViewListener.h"
#include "tvCadViewHost.h"
#include "tvColor.h"
#include "tvGLObj.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <string>

class CNativeTVDoc;
class ILumoView;
class QPrinter;
class qmMetaDoc;
class qmMetaView;
class glSurface;
class tvModelDocument;

class tv3DView : public QWidget, public CNativeTVView, public ILumoViewListener, public tvIPrintSource {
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
    ILumoCamera* GetCamera() const override;
    void Redraw() override;
    void ResetView() override;
    tvICadSys* GetLookFeel() const override { return GetCadSystem(); }
    void GetClientSize(int& width, int& height) const override;
    bool CaptureClient(int width, int height, QImage* out) override;
    bool IsPrintPreview() const override { return m_printPreview; }
    void SwitchClippingOn() override { m_planePlacedByClip = true; }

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
    // Print (57607) and Print Preview (57609) in the view's command table.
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
};
