/*
 * Finds and releases whichever GLX or EGL context the calling thread has current, asking each API
 * for the display to use rather than keeping any state.
 */
#include "glContext.h"

#include <EGL/egl.h>
#include <GL/gl.h>
#include <GL/glx.h>

glContext::~glContext() = default;

unsigned glContext::CurrentDrawBuffer() {
    GLboolean doubleBuffered = GL_FALSE;
    glGetBooleanv(GL_DOUBLEBUFFER, &doubleBuffered);
    return doubleBuffered ? GL_BACK : GL_FRONT;
}

void glContext::ReleaseCurrent() {
    ReleaseCurrentGlx();
    ReleaseCurrentEgl();
}

void glContext::ReleaseCurrentGlx() {
    if (glXGetCurrentContext() != nullptr) {
        if (Display* display = glXGetCurrentDisplay()) glXMakeContextCurrent(display, None, None, nullptr);
    }
}

void glContext::ReleaseCurrentEgl() {
    // With no context current, EGL has no current display to hand over either.
    if (eglGetCurrentContext() != EGL_NO_CONTEXT) {
        EGLDisplay display = eglGetCurrentDisplay();
        eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    }
}
