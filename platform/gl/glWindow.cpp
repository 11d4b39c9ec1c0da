/*
 * Creates X11 windows that GLX can draw on, and the contexts that go with them. Create works in a
 * fixed order because each step feeds the next: display, screen, FBConfig, visual, then colormap
 * and window. The chosen FBConfig is kept so that CreateContext makes contexts compatible with the
 * window. X requests fail asynchronously, so several calls run under a glErrorTrap, whose Failed
 * waits for the server before success is reported.
 */
#include "glWindow.h"

#include "glContext.h"
#include "glErrorTrap.h"

#include <GL/glx.h>

#include <chrono>
#include <climits>
#include <thread>

namespace {

void SetError(std::string* error, const char* text) {
    if (error) *error = text;
}

// Splits a channel mask into its width and position: 0xF800 is shifted right 11 times to reach its
// lowest set bit and then has 5 ones, giving bits 5 and shift 11. A zero mask returns early, since
// the first loop would never end on it.
void MaskToBits(unsigned long mask, int& bits, int& shift) {
    bits = 0;
    shift = 0;
    if (mask == 0) return;
    while (!(mask & 1ul)) {
        mask >>= 1;
        ++shift;
    }
    while (mask & 1ul) {
        mask >>= 1;
        ++bits;
    }
}

int Attrib(Display* display, GLXFBConfig config, int name) {
    int value = 0;
    glXGetFBConfigAttrib(display, config, name, &value);
    return value;
}

// Closest config to the format, as a pixel-format chooser would pick it: exact colour sizes
// are required, every other difference costs.
GLXFBConfig ChooseConfig(Display* display, int screen, const glPixelFormat& format) {
    // GLX takes these sizes as minimums, so 16 colour bits ask for 5 per channel and the exact
    // total is checked in the loop.
    const int channel = format.colorBits / 3;
    const int attribs[] = {GLX_DRAWABLE_TYPE,
                           GLX_WINDOW_BIT,
                           GLX_RENDER_TYPE,
                           GLX_RGBA_BIT,
                           GLX_X_RENDERABLE,
                           True,
                           GLX_DOUBLEBUFFER,
                           format.doubleBuffer ? True : False,
                           GLX_RED_SIZE,
                           channel,
                           GLX_GREEN_SIZE,
                           channel,
                           GLX_BLUE_SIZE,
                           channel,
                           GLX_DEPTH_SIZE,
                           format.depthBits,
                           None};
    int count = 0;
    GLXFBConfig* configs = glXChooseFBConfig(display, screen, attribs, &count);
    if (!configs) return nullptr;
    GLXFBConfig best = nullptr;
    long bestCost = LONG_MAX;
    for (int i = 0; i < count; ++i) {
        GLXFBConfig c = configs[i];
        const int red = Attrib(display, c, GLX_RED_SIZE);
        const int green = Attrib(display, c, GLX_GREEN_SIZE);
        const int blue = Attrib(display, c, GLX_BLUE_SIZE);
        // A visual ID of 0 means the config has no X visual, and a window cannot be made with it.
        if (red + green + blue != format.colorBits || Attrib(display, c, GLX_VISUAL_ID) == 0) continue;
        const int accum = Attrib(display, c, GLX_ACCUM_RED_SIZE) + Attrib(display, c, GLX_ACCUM_GREEN_SIZE) +
                          Attrib(display, c, GLX_ACCUM_BLUE_SIZE) + Attrib(display, c, GLX_ACCUM_ALPHA_SIZE);
        // The first config with the lowest cost wins. For 24 colour bits, depth 16 and nothing
        // else, a TrueColor config with depth 24 costs 8, and 108 if it also has stencil bits.
        // Another visual class adds only 2, so it loses to an equal TrueColor config but beats one
        // with 8 more depth bits.
        long cost = 0;
        cost += 1000L * (Attrib(display, c, GLX_CONFIG_CAVEAT) != GLX_NONE);
        cost += 100L * (Attrib(display, c, GLX_ALPHA_SIZE) != format.alphaBits);
        cost += 100L * (Attrib(display, c, GLX_STENCIL_SIZE) != format.stencilBits);
        cost += 100L * (accum != format.accumBits);
        cost += Attrib(display, c, GLX_DEPTH_SIZE) - format.depthBits;
        cost += 2L * (Attrib(display, c, GLX_X_VISUAL_TYPE) != GLX_TRUE_COLOR);
        if (cost < bestCost) {
            bestCost = cost;
            best = c;
        }
    }
    // Frees the array alone; the config handles in it stay valid.
    XFree(configs);
    return best;
}

class glGlxContext final : public glContext {
public:
    glGlxContext(Display* display, Window window, GLXContext context)
        : m_display(display), m_window(window), m_context(context) {}
    ~glGlxContext() override {
        if (IsCurrent()) glXMakeContextCurrent(m_display, None, None, nullptr);
        glXDestroyContext(m_display, m_context);
    }

    bool MakeCurrent() override {
        ReleaseCurrentEgl();
        // GLX can report a bad window as an X error instead of a return value, so both are
        // checked.
        glErrorTrap trap(m_display);
        const Bool made = glXMakeContextCurrent(m_display, m_window, m_window, m_context);
        return !trap.Failed() && made;
    }
    bool IsCurrent() const override { return glXGetCurrentContext() == m_context; }
    void SwapBuffers() override { glXSwapBuffers(m_display, m_window); }
    bool IsDoubleBuffered() const override { return true; }

private:
    Display* m_display;
    Window m_window;
    GLXContext m_context;
};

} // namespace

std::unique_ptr<glWindow> glWindow::Create(_XDisplay* display, unsigned long parent, int width, int height,
                                           const glPixelFormat& format, std::string* error) {
    if (width <= 0 || height <= 0 || width > 32767 || height > 32767) {
        SetError(error, "window size out of range");
        return nullptr;
    }
    // Made before anything is acquired, so that on the early returns below the destructor undoes
    // what was done so far, such as opening the display.
    std::unique_ptr<glWindow> self(new glWindow);
    if (!display) {
        display = XOpenDisplay(nullptr);
        if (!display) {
            SetError(error, "cannot open the X display");
            return nullptr;
        }
        self->m_ownsDisplay = true;
    }
    self->m_display = display;

    int screen = DefaultScreen(display);
    if (parent == 0) {
        parent = RootWindow(display, screen);
    } else {
        glErrorTrap trap(display);
        XWindowAttributes attributes{};
        const Status got = XGetWindowAttributes(display, parent, &attributes);
        if (trap.Failed() || !got) {
            SetError(error, "the parent window does not exist");
            return nullptr;
        }
        // A child window must be on its parent's screen, so the config and visual are looked up
        // there.
        screen = XScreenNumberOfScreen(attributes.screen);
    }

    int major = 0, minor = 0;
    // FBConfigs came with GLX 1.3: 1.2 is refused, while 1.4 and 2.0 pass.
    if (!glXQueryVersion(display, &major, &minor) || major < 1 || (major == 1 && minor < 3)) {
        SetError(error, "the X server has no GLX 1.3");
        return nullptr;
    }
    GLXFBConfig config = ChooseConfig(display, screen, format);
    if (!config) {
        SetError(error, "no GLX FBConfig matches the pixel format");
        return nullptr;
    }
    // Allocated for the caller, so each way out after the null check has to XFree it.
    XVisualInfo* visual = glXGetVisualFromFBConfig(display, config);
    if (!visual) {
        SetError(error, "the GLX FBConfig has no visual");
        return nullptr;
    }
    glPixelLayout& layout = self->m_layout;
    layout.format.doubleBuffer = Attrib(display, config, GLX_DOUBLEBUFFER) != 0;
    layout.format.alphaBits = Attrib(display, config, GLX_ALPHA_SIZE);
    layout.format.depthBits = Attrib(display, config, GLX_DEPTH_SIZE);
    layout.format.stencilBits = Attrib(display, config, GLX_STENCIL_SIZE);
    layout.format.accumBits =
        Attrib(display, config, GLX_ACCUM_RED_SIZE) + Attrib(display, config, GLX_ACCUM_GREEN_SIZE) +
        Attrib(display, config, GLX_ACCUM_BLUE_SIZE) + Attrib(display, config, GLX_ACCUM_ALPHA_SIZE);
    layout.palette = visual->c_class == PseudoColor || visual->c_class == GrayScale;
    if (layout.palette) {
        // An indexed visual has no channel masks: its pixels are laid out as the palette
        // encodes them, 3-3-2 with red lowest for 8 bits.
        const int bits = visual->depth;
        layout.format.colorBits = bits;
        // Spreads the bits so that the three add up to the total: 8 gives 10/3 = 3, 9/3 = 3 and
        // 8/3 = 2, with shifts 0, 3 and 6.
        layout.redBits = (bits + 2) / 3;
        layout.greenBits = (bits + 1) / 3;
        layout.blueBits = bits / 3;
        layout.redShift = 0;
        layout.greenShift = layout.redBits;
        layout.blueShift = layout.redBits + layout.greenBits;
    } else {
        MaskToBits(visual->red_mask, layout.redBits, layout.redShift);
        MaskToBits(visual->green_mask, layout.greenBits, layout.greenShift);
        MaskToBits(visual->blue_mask, layout.blueBits, layout.blueShift);
        layout.format.colorBits = layout.redBits + layout.greenBits + layout.blueBits;
    }

    {
        // Both create calls return an ID before the server has acted, so only Failed shows whether
        // they worked. After a failure the destructor may be given IDs the server never accepted;
        // its own trap absorbs those errors.
        glErrorTrap trap(display);
        // AllocAll makes the cells writable, which XStoreColors in SetPalette needs. A TrueColor
        // visual rejects it, hence AllocNone otherwise.
        self->m_colormap = XCreateColormap(display, RootWindow(display, screen), visual->visual,
                                           layout.palette ? AllocAll : AllocNone);
        XSetWindowAttributes attributes{};
        // A window whose visual differs from its parent's needs its own colormap and border pixel;
        // the inherited defaults would give BadMatch.
        attributes.colormap = self->m_colormap;
        attributes.border_pixel = 0;
        // Without a background the server does not paint the window before GL does.
        attributes.background_pixmap = None;
        self->m_window =
            XCreateWindow(display, parent, 0, 0, static_cast<unsigned>(width), static_cast<unsigned>(height),
                          0, visual->depth, InputOutput, visual->visual,
                          CWColormap | CWBorderPixel | CWBackPixmap, &attributes);
        if (trap.Failed() || self->m_window == 0) {
            XFree(visual);
            SetError(error, "cannot create the X window");
            return nullptr;
        }
    }
    XFree(visual);
    self->m_fbConfig = config;
    XFlush(display);
    return self;
}

glWindow::~glWindow() {
    if (m_display) {
        // The window may already be gone along with its parent, and the trap keeps that from being
        // fatal. It must end before XCloseDisplay, because its destructor still syncs the
        // connection.
        glErrorTrap trap(m_display);
        if (m_window) XDestroyWindow(m_display, m_window);
        if (m_colormap) XFreeColormap(m_display, m_colormap);
    }
    if (m_ownsDisplay && m_display) XCloseDisplay(m_display);
}

bool glWindow::Show() {
    XMapWindow(m_display, m_window);
    // Polled rather than waited for as an event: a host toolkit may own the event queue.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    for (;;) {
        // The query is a round trip, so it also sends the map request. IsUnviewable counts as
        // mapped, so a child under a hidden parent does not wait for the deadline.
        XWindowAttributes attributes{};
        if (!XGetWindowAttributes(m_display, m_window, &attributes)) return false;
        if (attributes.map_state != IsUnmapped) return true;
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

void glWindow::Hide() {
    XUnmapWindow(m_display, m_window);
    XFlush(m_display);
}

bool glWindow::Resize(int width, int height) {
    if (width <= 0 || height <= 0 || width > 32767 || height > 32767) return false;
    XResizeWindow(m_display, m_window, static_cast<unsigned>(width), static_cast<unsigned>(height));
    XFlush(m_display);
    return true;
}

bool glWindow::GetSize(int& width, int& height) const {
    glErrorTrap trap(m_display);
    XWindowAttributes attributes{};
    const Status got = XGetWindowAttributes(m_display, m_window, &attributes);
    // On failure width and height keep their old values.
    if (trap.Failed() || !got) return false;
    width = attributes.width;
    height = attributes.height;
    return true;
}

std::unique_ptr<glContext> glWindow::CreateContext() {
    glErrorTrap trap(m_display);
    GLXContext context =
        glXCreateNewContext(m_display, static_cast<GLXFBConfig>(m_fbConfig), GLX_RGBA_TYPE, nullptr, True);
    if (trap.Failed() || !context) {
        // An X error can come with a non-null handle, which still has to be freed.
        if (context) glXDestroyContext(m_display, context);
        return nullptr;
    }
    return std::make_unique<glGlxContext>(m_display, m_window, context);
}

bool glWindow::SetPalette(const std::vector<glPaletteEntry>& entries) {
    if (!m_layout.palette || entries.empty()) return false;
    // With 8 colour bits there are 256 cells. Entries beyond that are ignored, and cells without
    // an entry keep their colours.
    const int size = 1 << m_layout.format.colorBits;
    std::vector<XColor> colors;
    for (int i = 0; i < size && i < static_cast<int>(entries.size()); ++i) {
        XColor c{};
        c.pixel = static_cast<unsigned long>(i);
        // Widens 8 bits to 16 so that the ends match: 255 * 257 = 65535, and 128 becomes 32896.
        c.red = static_cast<unsigned short>(entries[i].red * 257);
        c.green = static_cast<unsigned short>(entries[i].green * 257);
        c.blue = static_cast<unsigned short>(entries[i].blue * 257);
        c.flags = DoRed | DoGreen | DoBlue;
        colors.push_back(c);
    }
    glErrorTrap trap(m_display);
    XStoreColors(m_display, m_colormap, colors.data(), static_cast<int>(colors.size()));
    return !trap.Failed();
}
