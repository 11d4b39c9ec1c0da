#pragma once

// A GL rendering context made for one surface (glSurface::CreateContext). The surface must
// outlive its contexts.
class glContext {
public:
    virtual ~glContext();
    glContext(const glContext&) = delete;
    glContext& operator=(const glContext&) = delete;

    // Makes the context current on the calling thread. glvnd lets a thread have only one
    // current context across GLX and EGL, so one of the other API is released first.
    virtual bool MakeCurrent() = 0;
    virtual bool IsCurrent() const = 0;
    virtual void SwapBuffers() = 0;
    virtual bool IsDoubleBuffered() const = 0;

    // The colour buffer a frame goes into for whatever context is current on this thread
    // (the view's own or a print context): GL_BACK when double-buffered, else GL_FRONT.
    static unsigned CurrentDrawBuffer();
    // Leaves no context current on this thread, whichever API made the current one.
    static void ReleaseCurrent();

protected:
    glContext() = default;
    static void ReleaseCurrentGlx();
    static void ReleaseCurrentEgl();
};
