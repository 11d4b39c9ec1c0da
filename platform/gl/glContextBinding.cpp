/*
 * Records the calling thread's current GLX or EGL binding and puts it back later. Current copies
 * the display, context and both drawables as plain handles without owning them, so they must still
 * exist when Restore runs. Restore first clears the thread, then rebinds through the API that was
 * recorded.
 */
#include "glContextBinding.h"

#include "glContext.h"
#include "glErrorTrap.h"

#include <EGL/egl.h>
#include <GL/glx.h>

glContextBinding glContextBinding::Current() {
    glContextBinding binding;
    if (GLXContext context = glXGetCurrentContext()) {
        binding.m_api = Api::Glx;
        binding.m_display = glXGetCurrentDisplay();
        binding.m_context = context;
        binding.m_glxDraw = glXGetCurrentDrawable();
        binding.m_glxRead = glXGetCurrentReadDrawable();
    } else if (EGLContext eglContext = eglGetCurrentContext(); eglContext != EGL_NO_CONTEXT) {
        binding.m_api = Api::Egl;
        binding.m_display = eglGetCurrentDisplay();
        binding.m_context = eglContext;
        binding.m_eglDraw = eglGetCurrentSurface(EGL_DRAW);
        binding.m_eglRead = eglGetCurrentSurface(EGL_READ);
    }
    return binding;
}

bool glContextBinding::Restore() const {
    glContext::ReleaseCurrent();
    switch (m_api) {
    // The release above has already left the thread with no context.
    case Api::Unbound:
        return true;
    case Api::Glx: {
        Display* display = static_cast<Display*>(m_display);
        // A drawable destroyed meanwhile raises an X error, which the trap turns into false.
        glErrorTrap trap(display);
        const Bool made =
            glXMakeContextCurrent(display, m_glxDraw, m_glxRead, static_cast<GLXContext>(m_context));
        return !trap.Failed() && made;
    }
    case Api::Egl:
        return eglBindAPI(EGL_OPENGL_API) &&
               eglMakeCurrent(static_cast<EGLDisplay>(m_display), static_cast<EGLSurface>(m_eglDraw),
                              static_cast<EGLSurface>(m_eglRead), static_cast<EGLContext>(m_context));
    }
    return false;
}
