#pragma once
// Printing of a 3D view: the view is drawn once more into an off-screen GL image of its window's size,
// the colour legend, the units line and the model name go over it, and the image is fitted onto the
// page. Also the GL state of a fresh context, shared with the program's lights.

#include <QImage>
#include <QRect>

#include <memory>
#include <string>

class QPainter;
class glContext;
class glContextBinding;
class glOffscreenSurface;
class tvIPanelDlgColorBand;

// What a print needs of the view it prints.
class tvIPrintSource {
public:
    virtual ~tvIPrintSource() = default;
    // The window's client size: the size of the off-screen image.
    virtual void GetImageSize(int& width, int& height) const = 0;
    // The camera's viewport, which sizes the overlays.
    virtual void GetViewportSize(int& width, int& height) const = 0;
    // Display lists and textures of the current context go; called in the window's context before the
    // print and in the off-screen context after its drawing, so no name is deleted in a context that
    // did not make it.
    virtual void ReleaseDisplayLists() = 0;
    // The colour-band panel makes the colour texture again in the current context (no panel: nothing).
    virtual void RebuildColors() = 0;
    // The scene pass of the view into the current context.
    virtual void DrawScene() = 0;
    // The current tool's colour bands when it has results; null: no legend.
    virtual const tvIPanelDlgColorBand* GetLegendBands() const = 0;
    virtual bool ShowOutsideRange() const = 0;
    // The percentage column belongs to the thickness checker.
    virtual bool LegendWithShares() const = 0;
    virtual std::string GetUnitName() const = 0;
    virtual std::string GetModelName() const = 0;
};

class tvGLObj {
public:
    tvGLObj();
    virtual ~tvGLObj();
    tvGLObj(const tvGLObj&) = delete;
    tvGLObj& operator=(const tvGLObj&) = delete;

    // Normals normalised, depth test (less or equal), white clear colour, smooth shading, both faces
    // filled; lights 0, 1 and 3 set (not enabled) as the 3D view sets its own.
    static void InitGL();

    // The off-screen image of w x h made current (the current context kept to be put back); false, and
    // nothing changed, when it cannot be had.
    virtual bool BeginOffscreen(int width, int height);
    // The image drawn since BeginOffscreen (top row first); the kept context is current again. A null
    // image when no off-screen image was begun.
    virtual QImage EndOffscreen();

    // One page: the image of the view with its legend and title, fitted onto the page rectangle of the
    // painter's device. False when the off-screen image could not be set up (nothing is drawn).
    virtual bool Print(QPainter& painter, const QRect& page, tvIPrintSource& source);

    static void DrawPrintLegend(const tvIPrintSource& source);
    static void DrawPrintTitle(const tvIPrintSource& source);

    // Releases the off-screen objects and puts the kept context back.
    void ReleaseContexts();

private:
    std::unique_ptr<glOffscreenSurface> m_surface;
    std::unique_ptr<glContext> m_context;
    std::unique_ptr<glContextBinding> m_saved;
    int m_width = 0, m_height = 0;
};

// Prints the view into a one-page PDF file; false when the file cannot be written or the off-screen
// image cannot be set up.
bool tvPrintToPdf(const std::string& path, tvIPrintSource& source);
