#pragma once

#include "glSurface.h"

#include <memory>
#include <string>

// An off-screen drawable of a fixed size, for printing and for tests: an EGL pbuffer on Mesa's
// surfaceless platform with the desktop OpenGL API, so it needs no X server. Pbuffers are
// single-buffered; the colour and depth sizes follow the format.
class glOffscreenSurface final : public glSurface {
public:
    // Returns null, with the reason in `error` when given, for a size outside 1..16384 or
    // beyond what the driver allows, or when EGL or a matching config cannot be had.
    static std::unique_ptr<glOffscreenSurface> Create(int width, int height,
                                                      const glPixelFormat& format = glPixelFormat(),
                                                      std::string* error = nullptr);
    ~glOffscreenSurface() override;

    bool GetSize(int& width, int& height) const override;
    glPixelLayout GetPixelLayout() const override { return m_layout; }
    std::unique_ptr<glContext> CreateContext() override;

private:
    glOffscreenSurface() = default;

    void* m_display = nullptr;
    void* m_config = nullptr;
    void* m_surface = nullptr;
    int m_width = 0;
    int m_height = 0;
    glPixelLayout m_layout;
};
