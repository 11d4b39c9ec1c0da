#pragma once

// The context current on this thread, of either API, kept so that another context (a print
// context, say) can be made current for a while and this one put back afterwards.
class glContextBinding {
public:
    static glContextBinding Current();

    bool IsNone() const { return m_api == Api::Unbound; }
    // Makes the kept binding current again (no context at all when none was kept); false when
    // that fails, for instance because its drawable has gone.
    bool Restore() const;

private:
    enum class Api { Unbound, Glx, Egl };

    Api m_api = Api::Unbound;
    void* m_display = nullptr;
    void* m_context = nullptr;
    unsigned long m_glxDraw = 0;
    unsigned long m_glxRead = 0;
    void* m_eglDraw = nullptr;
    void* m_eglRead = nullptr;
};
