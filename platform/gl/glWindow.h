#pragma once

#include "glSurface.h"

#include <memory>
#include <string>

struct _XDisplay;

// An X11 window made with the visual of a GLX FBConfig chosen for a pixel format, either
// top-level or hosted as a child of another window (the program's 3D view widget).
class glWindow final : public glSurface {
public:
    // display null: the default display is opened and owned by the window. parent 0: a
    // top-level window on the display's default screen. Returns null, with the reason in
    // `error` when given, when the display, a matching FBConfig or the window cannot be had.
    static std::unique_ptr<glWindow> Create(_XDisplay* display, unsigned long parent, int width, int height,
                                            const glPixelFormat& format = glPixelFormat(),
                                            std::string* error = nullptr);
    ~glWindow() override;

    _XDisplay* GetDisplay() const { return m_display; }
    unsigned long GetXWindow() const { return m_window; }

    // Maps the window and waits (at most two seconds) until the server has mapped it.
    bool Show();
    void Hide();
    bool Resize(int width, int height);

    bool GetSize(int& width, int& height) const override;
    glPixelLayout GetPixelLayout() const override { return m_layout; }
    std::unique_ptr<glContext> CreateContext() override;
    bool SetPalette(const std::vector<glPaletteEntry>& entries) override;

private:
    glWindow() = default;

    _XDisplay* m_display = nullptr;
    bool m_ownsDisplay = false;
    unsigned long m_window = 0;
    unsigned long m_colormap = 0;
    void* m_fbConfig = nullptr;
    glPixelLayout m_layout;
};
