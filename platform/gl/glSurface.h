#pragma once

#include "glPixelFormat.h"

#include <memory>
#include <vector>

class glContext;

// What a view draws on: an X11 window (glWindow) or an off-screen buffer (glOffscreenSurface).
// This is the window handle the viewer takes.
class glSurface {
public:
    virtual ~glSurface();
    glSurface(const glSurface&) = delete;
    glSurface& operator=(const glSurface&) = delete;

    // Drawable size in pixels; false when it cannot be read.
    virtual bool GetSize(int& width, int& height) const = 0;
    virtual glPixelLayout GetPixelLayout() const = 0;
    // A new context for drawing on this surface, or null when none can be made.
    virtual std::unique_ptr<glContext> CreateContext() = 0;
    // Installs the colours of a colour-indexed surface; false when it has no palette.
    virtual bool SetPalette(const std::vector<glPaletteEntry>& entries);

protected:
    glSurface() = default;
};
