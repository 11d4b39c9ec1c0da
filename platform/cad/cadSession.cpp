#include "cadSession.h"

#include <cstdio>
#include <cstdlib>

cadSession& cadSession::Get() {
    static cadSession session;
    return session;
}

cadSession::cadSession() : m_debug(std::getenv("CAD_HOST_DEBUG") != nullptr) {}

void cadSession::DebugLine(const char* text) const {
    if (m_debug) std::printf("%s\n", text);
}

void cadSession::Notify(const std::string& title, const std::string& text) const {
    if (m_notifier) {
        m_notifier(title, text);
        return;
    }
    std::fprintf(stderr, "[%s] %s\n", title.c_str(), text.c_str());
}

std::string cadSession::GetTempFolder() const {
    std::string folder = m_tempFolder;
    if (folder.empty()) {
        const char* env = std::getenv("TMPDIR");
        folder = env && *env ? env : "/tmp";
    }
    if (folder.back() != '/') folder += '/';
    return folder;
}

HRESULT cadSession::GetLengthDecimals(bool readOnly, int& out) const {
    if (!m_settingsReachable) return E_FAIL;
    out = readOnly ? m_decimalsReadOnly : m_decimalsReadWrite;
    return S_OK;
}

void cadSession::SetLengthDecimals(int readWrite, int readOnly) {
    m_decimalsReadWrite = readWrite;
    m_decimalsReadOnly = readOnly;
}

cadEditor* cadSession::OpenEditor(cadDocument* document) {
    m_editor.reset();
    if (!document) return nullptr;
    m_editor = std::make_unique<cadEditor>();
    m_editor->document = document;
    return m_editor.get();
}
