/*
 * Holds the process-wide state of the host: replaceable services, settings and the open windows.
 * The notifier, URL opener and temporary folder fall back to system defaults while unset. The
 * window list owns the editors and the current editor is a plain pointer into it, so opening and
 * closing windows must keep the two in step.
 */
#include "cadSession.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

cadSession& cadSession::Get() {
    static cadSession session;
    return session;
}

// The variable's presence alone switches tracing on, even with an empty value; it is read once, at
// the first Get.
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
        // An empty TMPDIR counts as unset, so folder is not empty when back() reads it below;
        // "/var/tmp" becomes "/var/tmp/".
        folder = env && *env ? env : "/tmp";
    }
    if (folder.back() != '/') folder += '/';
    return folder;
}

bool cadSession::OpenUrl(const std::string& path) const {
    if (m_urlOpener) return m_urlOpener(path);
    return GetLauncher().Start({"xdg-open", path}, false, nullptr);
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
    // Reset before the editors are destroyed, so that it never dangles. Close callbacks do not run
    // on this path.
    m_current = nullptr;
    m_windows.clear();
    return document ? OpenWindow(document) : nullptr;
}

cadEditor* cadSession::OpenWindow(cadDocument* document) {
    if (!document) return nullptr;
    m_windows.push_back(std::make_unique<cadEditor>());
    m_windows.back()->document = document;
    m_current = m_windows.back().get();
    return m_current;
}

void cadSession::CloseWindow(cadEditor* editor) {
    auto it =
        std::find_if(m_windows.begin(), m_windows.end(), [&](const auto& w) { return w.get() == editor; });
    if (it == m_windows.end()) return;
    // The editor stays alive while the callbacks look at the layout, as the platform's does until it ends.
    std::unique_ptr<cadEditor> closing = std::move(*it);
    m_windows.erase(it);
    // With windows A, B and C, closing the current C makes B current, while closing A leaves C
    // current.
    if (m_current == editor) m_current = m_windows.empty() ? nullptr : m_windows.back().get();
    // The loop runs over a copy because a callback may add or remove callbacks; one removed during
    // the round still runs.
    for (const auto& [id, callback] : std::vector(m_closeCallbacks))
        callback();
}

int cadSession::AddCloseCallback(std::function<void()> callback) {
    m_closeCallbacks.emplace_back(m_nextCallback, std::move(callback));
    return m_nextCallback++;
}

void cadSession::RemoveCloseCallback(int id) {
    std::erase_if(m_closeCallbacks, [id](const auto& c) { return c.first == id; });
}
