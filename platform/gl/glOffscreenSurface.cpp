/*
 * Creates EGL pbuffers that desktop OpenGL can draw on without a window, together with the
 * contexts for them. Create gets the process-wide display, picks a config, makes the pbuffer and
 * records in the layout what the driver really gave. CreateContext then builds a context from that
 * same config and wraps it in a glEglContext, which borrows the display and surface but owns the
 * context.
 */
#include "glOffscreenSurface.h"

#include "glContext.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <climits>
#include <cstring>
#include <vector>

namespace {

void SetError(std::string* error, const char* text) {
    if (error) *error = text;
}

// One display for the process: eglTerminate would end every surface made on it.
EGLDisplay SurfacelessDisplay() {
    // Runs once, on the first call, and a failure is kept as well: later calls get EGL_NO_DISPLAY
    // without another attempt.
    static const EGLDisplay display = [] {
        const char* extensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
        if (!extensions || !std::strstr(extensions, "EGL_MESA_platform_surfaceless")) return EGL_NO_DISPLAY;
        EGLDisplay d = eglGetPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        if (d == EGL_NO_DISPLAY) return EGL_NO_DISPLAY;
        EGLint major = 0, minor = 0;
        if (!eglInitialize(d, &major, &minor)) return EGL_NO_DISPLAY;
        return d;
    }();
    return display;
}

EGLint Attrib(EGLDisplay display, EGLConfig config, EGLint name) {
    EGLint value = 0;
    eglGetConfigAttrib(display, config, name, &value);
    return value;
}

EGLConfig ChooseConfig(EGLDisplay display, const glPixelFormat& format) {
    // These sizes are minimums to EGL: 16 colour bits ask for 5 per channel, which still admits a
    // 5-6-5 config.
    const EGLint channel = format.colorBits / 3;
    const EGLint attribs[] = {EGL_SURFACE_TYPE,
                              EGL_PBUFFER_BIT,
                              EGL_RENDERABLE_TYPE,
                              EGL_OPENGL_BIT,
                              EGL_COLOR_BUFFER_TYPE,
                              EGL_RGB_BUFFER,
                              EGL_RED_SIZE,
                              channel,
                              EGL_GREEN_SIZE,
                              channel,
                              EGL_BLUE_SIZE,
                              channel,
                              EGL_DEPTH_SIZE,
                              format.depthBits,
                              EGL_NONE};
    EGLint count = 0;
    if (!eglChooseConfig(display, attribs, nullptr, 0, &count) || count <= 0) return nullptr;
    std::vector<EGLConfig> configs(static_cast<size_t>(count));
    // The second call fills the array and sets count again, so the loop covers just the configs
    // written.
    if (!eglChooseConfig(display, attribs, configs.data(), count, &count)) return nullptr;
    EGLConfig best = nullptr;
    long bestCost = LONG_MAX;
    for (EGLint i = 0; i < count; ++i) {
        EGLConfig c = configs[static_cast<size_t>(i)];
        // EGL sorts deeper colour first; only the exact sizes are wanted.
        if (Attrib(display, c, EGL_RED_SIZE) + Attrib(display, c, EGL_GREEN_SIZE) +
                Attrib(display, c, EGL_BLUE_SIZE) !=
            format.colorBits)
            continue;
        // The lowest cost wins, and the first one on a tie. Wanting depth 16 with no alpha or
        // stencil, a config with depth 24 costs 8, one that adds 8 stencil bits costs 108, and one
        // with a caveat at least 1000. The depth term is not negative because EGL returns at least
        // the depth asked for.
        long cost = 0;
        cost += 1000L * (Attrib(display, c, EGL_CONFIG_CAVEAT) != EGL_NONE);
        cost += 100L * (Attrib(display, c, EGL_ALPHA_SIZE) != format.alphaBits);
        cost += 100L * (Attrib(display, c, EGL_STENCIL_SIZE) != format.stencilBits);
        cost += Attrib(display, c, EGL_DEPTH_SIZE) - format.depthBits;
        if (cost < bestCost) {
            bestCost = cost;
            best = c;
        }
    }
    return best;
}

class glEglContext final : public glContext {
public:
    glEglContext(EGLDisplay display, EGLSurface surface, EGLContext context)
        : m_display(display), m_surface(surface), m_context(context) {}
    ~glEglContext() override {
        // EGL only marks a context for deletion while it is current, so it is released first and
        // can go at once.
        if (IsCurrent()) eglMakeCurrent(m_display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        eglDestroyContext(m_display, m_context);
    }

    bool MakeCurrent() override {
        ReleaseCurrentGlx();
        // The bound API is per thread.
        return eglBindAPI(EGL_OPENGL_API) && eglMakeCurrent(m_display, m_surface, m_surface, m_context);
    }
    bool IsCurrent() const override { return eglGetCurrentContext() == m_context; }
    // Has no effect on a pbuffer, so a caller may swap whatever the kind of surface.
    void SwapBuffers() override { eglSwapBuffers(m_display, m_surface); }
    bool IsDoubleBuffered() const override { return false; }

private:
    EGLDisplay m_display;
    EGLSurface m_surface;
    EGLContext m_context;
};

} // namespace

std::unique_ptr<glOffscreenSurface>
glOffscreenSurface::Create(int width, int height, const glPixelFormat& format, std::string* error) {
    if (width <= 0 || height <= 0 || width > 16384 || height > 16384) {
        SetError(error, "off-screen size out of range");
        return nullptr;
    }
    EGLDisplay display = SurfacelessDisplay();
    if (display == EGL_NO_DISPLAY) {
        SetError(error, "no EGL surfaceless platform");
        return nullptr;
    }
    EGLConfig config = ChooseConfig(display, format);
    if (!config) {
        SetError(error, "no EGL config matches the pixel format");
        return nullptr;
    }
    // The limit belongs to the config, so it can only be checked once one is chosen.
    if (width > Attrib(display, config, EGL_MAX_PBUFFER_WIDTH) ||
        height > Attrib(display, config, EGL_MAX_PBUFFER_HEIGHT)) {
        SetError(error, "off-screen size beyond the driver's pbuffer limit");
        return nullptr;
    }
    const EGLint attribs[] = {EGL_WIDTH, width, EGL_HEIGHT, height, EGL_NONE};
    EGLSurface surface = eglCreatePbufferSurface(display, config, attribs);
    if (surface == EGL_NO_SURFACE) {
        SetError(error, "cannot create the EGL pbuffer");
        return nullptr;
    }
    // The constructor is private, which rules out make_unique. Once m_surface is set, the
    // destructor frees the pbuffer.
    std::unique_ptr<glOffscreenSurface> self(new glOffscreenSurface);
    self->m_display = display;
    self->m_config = config;
    self->m_surface = surface;
    self->m_width = width;
    self->m_height = height;
    glPixelLayout& layout = self->m_layout;
    layout.format.doubleBuffer = false;
    // Read from the config and not from the request, since alpha, depth and stencil may differ
    // from what was asked.
    layout.format.alphaBits = Attrib(display, config, EGL_ALPHA_SIZE);
    layout.format.depthBits = Attrib(display, config, EGL_DEPTH_SIZE);
    layout.format.stencilBits = Attrib(display, config, EGL_STENCIL_SIZE);
    layout.format.accumBits = 0;
    layout.redBits = Attrib(display, config, EGL_RED_SIZE);
    layout.greenBits = Attrib(display, config, EGL_GREEN_SIZE);
    layout.blueBits = Attrib(display, config, EGL_BLUE_SIZE);
    layout.format.colorBits = layout.redBits + layout.greenBits + layout.blueBits;
    // Blue is lowest: 8-8-8 gives shifts of 16, 8 and 0 for red, green and blue, and 5-6-5 gives
    // 11, 5 and 0.
    layout.blueShift = 0;
    layout.greenShift = layout.blueBits;
    layout.redShift = layout.blueBits + layout.greenBits;
    return self;
}

glOffscreenSurface::~glOffscreenSurface() {
    // The display stays initialised, as other surfaces share it.
    if (m_surface) eglDestroySurface(static_cast<EGLDisplay>(m_display), static_cast<EGLSurface>(m_surface));
}

bool glOffscreenSurface::GetSize(int& width, int& height) const {
    width = m_width;
    height = m_height;
    return true;
}

std::unique_ptr<glContext> glOffscreenSurface::CreateContext() {
    EGLDisplay display = static_cast<EGLDisplay>(m_display);
    // eglCreateContext makes a context for the API bound on this thread, which is OpenGL ES until
    // changed.
    if (!eglBindAPI(EGL_OPENGL_API)) return nullptr;
    EGLContext context = eglCreateContext(display, static_cast<EGLConfig>(m_config), EGL_NO_CONTEXT, nullptr);
    if (context == EGL_NO_CONTEXT) return nullptr;
    return std::make_unique<glEglContext>(display, static_cast<EGLSurface>(m_surface), context);
}
