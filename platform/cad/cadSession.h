#pragma once

#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "cadDocument.h"
#include "cadProcess.h"
#include "cadPtr.h"
#include "cadSelectionSet.h"
#include "cadTypes.h"
#include "cadViewer.h"

// The editor of the current window: its document and selection sets.
struct cadEditor {
    cadRef<cadDocument> document;
    cadSelectionSet cso; // current selection
    cadSelectionSet hso; // highlight
    cadViewer viewer;    // the window's 3D viewer
};

// The running host: main-window flag, notification windows, temporary folder, clock, process launcher,
// length-unit settings, platform level and the current editor. One per process; tests replace its parts.
class cadSession {
public:
    static cadSession& Get();

    // Without a main window (batch use) messages go to standard output.
    bool HasMainWindow() const { return m_mainWindow; }
    void SetMainWindow(bool present) { m_mainWindow = present; }
    // Shows a notification window and waits for OK; the default writes the window to stderr.
    using Notifier = std::function<void(const std::string& title, const std::string& text)>;
    void SetNotifier(Notifier notifier) { m_notifier = std::move(notifier); }
    void Notify(const std::string& title, const std::string& text) const;

    // The temporary folder, ending with '/': TMPDIR, else /tmp.
    std::string GetTempFolder() const;
    void SetTempFolder(std::string folder) { m_tempFolder = std::move(folder); }

    // Seconds since 1970; replaceable so that file names made from the time are testable.
    std::time_t Now() const { return m_clock ? m_clock() : std::time(nullptr); }
    void SetClock(std::function<std::time_t()> clock) { m_clock = std::move(clock); }

    cadProcessLauncher& GetLauncher() const { return m_launcher ? *m_launcher : m_systemLauncher; }
    // Not owned: the caller keeps the launcher alive while it is installed; null restores the system's.
    void SetLauncher(cadProcessLauncher* launcher) { m_launcher = launcher; }

    // Opens a page or file with the system's browser; replaceable so that tests see what was opened. The
    // default hands the path to xdg-open as one argument, never through a shell.
    using UrlOpener = std::function<bool(const std::string& path)>;
    void SetUrlOpener(UrlOpener opener) { m_urlOpener = std::move(opener); }
    bool OpenUrl(const std::string& path) const;

    // Decimals of lengths in editable and in read-only fields; E_FAIL while the settings cannot be reached.
    HRESULT GetLengthDecimals(bool readOnly, int& out) const;
    void SetLengthDecimals(int readWrite, int readOnly);
    void SetSettingsReachable(bool reachable) { m_settingsReachable = reachable; }

    // The host's debug switch (on when CAD_HOST_DEBUG is set at start): plug-ins' trace lines go to
    // standard output only while it is on, so batch consoles stay clean.
    bool IsDebug() const { return m_debug; }
    void SetDebug(bool on) { m_debug = on; }
    void DebugLine(const char* text) const;

    int GetVersion() const { return 5; }
    int GetRelease() const { return 28; }

    // Exits around every automation call: the object's interface name and the operation's number.
    using AutomationExit = std::function<void(const char* interfaceName, int method)>;
    void SetAutomationExits(AutomationExit before, AutomationExit after) {
        m_exitBefore = std::move(before);
        m_exitAfter = std::move(after);
    }
    void ExitBeforeCall(const char* interfaceName, int method) const {
        if (m_exitBefore) m_exitBefore(interfaceName, method);
    }
    void ExitAfterCall(const char* interfaceName, int method) const {
        if (m_exitAfter) m_exitAfter(interfaceName, method);
    }

    cadEditor* GetCurrentEditor() { return m_current; }
    // Closes every window and makes one editor on the document current (null leaves none).
    cadEditor* OpenEditor(cadDocument* document);
    // The layout's windows, each an editor on a document. OpenWindow adds one and makes it current;
    // CloseWindow removes one (the last remaining becomes current) and then runs the close-ended callbacks.
    cadEditor* OpenWindow(cadDocument* document);
    void CloseWindow(cadEditor* editor);
    const std::vector<std::unique_ptr<cadEditor>>& GetWindows() const { return m_windows; }
    // Callbacks of the editors' close-ended event, by the identifier AddCloseCallback gives.
    int AddCloseCallback(std::function<void()> callback);
    void RemoveCloseCallback(int id);
    size_t GetCloseCallbackCount() const { return m_closeCallbacks.size(); }

private:
    cadSession();
    bool m_mainWindow = true;
    Notifier m_notifier;
    std::string m_tempFolder;
    std::function<std::time_t()> m_clock;
    cadProcessLauncher* m_launcher = nullptr;
    mutable cadSystemLauncher m_systemLauncher;
    UrlOpener m_urlOpener;
    bool m_settingsReachable = true;
    bool m_debug = false;
    int m_decimalsReadWrite = 3;
    int m_decimalsReadOnly = 3;
    std::vector<std::unique_ptr<cadEditor>> m_windows;
    cadEditor* m_current = nullptr; // one of m_windows
    std::vector<std::pair<int, std::function<void()>>> m_closeCallbacks;
    int m_nextCallback = 1;
    AutomationExit m_exitBefore;
    AutomationExit m_exitAfter;
};

// Brackets one automation call with the session's exits (after-call also on early returns).
class cadAutomationCall {
public:
    cadAutomationCall(const char* interfaceName, int method) : m_name(interfaceName), m_method(method) {
        cadSession::Get().ExitBeforeCall(m_name, m_method);
    }
    ~cadAutomationCall() { cadSession::Get().ExitAfterCall(m_name, m_method); }
    cadAutomationCall(const cadAutomationCall&) = delete;
    cadAutomationCall& operator=(const cadAutomationCall&) = delete;

private:
    const char* m_name;
    int m_method;
};
