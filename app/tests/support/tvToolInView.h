#pragma once
// A model shown in a real 3D view of a window, in an application with one real tool and stand-ins for
// the rest: the tools' window tests start from it. Messages are recorded, the settings live in a
// temporary folder, and the model's records are written into a temporary folder of the test's own.

#include "tvToolTestParts.h"
#include "uiTempConfig.h"

#include "tv3DView.h"
#include "tvColor.h"
#include "tvModelDoc.h"

#include <QWidget>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

class CChildFrame;
class uiMessageSink;
class uiScriptedMessageSink;

// Where the 3D view is shown: alone in a plain top-level window, or in the model's frame as the program
// makes it (the form view on the left, the 3D view on the right) in a main window.
enum class tvViewHost { Window, ChildFrame };

// Every field has an initializer, so that a test names only those it changes.
struct tvToolViewSetup {
    tvToolSlot slot = tvToolSlot::Thickness;
    tvToolFactory tool{};          // the real tool in the slot
    std::string model{};           // the model file opened
    std::string reference{};       // a reference model loaded after it (gap analysis); empty: none
    int width = 320, height = 240; // of the window
    tvViewHost host = tvViewHost::Window;
    std::optional<tvColorRef> background = tvRGB(20, 60, 200); // none: the settings' background
    std::optional<std::string> cadSystem{}; // a look-and-feel set on the view; none: as the view is made
    bool activeView = true;                 // the frame's active view is the 3D view
};

class tvToolInView {
public:
    // The test's folder is <temp>/<tag>-<pid>; files to open may be written into it before Show.
    explicit tvToolInView(const std::string& tag);
    ~tvToolInView();
    tvToolInView(const tvToolInView&) = delete;
    tvToolInView& operator=(const tvToolInView&) = delete;

    // Opens the model (its path name in the test's folder), shows it in the 3D view, starts the
    // application and makes the tool documents, the model the active one. False when a step fails; the
    // step is named in failure.
    bool Show(const tvToolViewSetup& setup);

    uiTempConfig config;
    uiScriptedMessageSink* messages = nullptr; // the installed sink, owned by the message layer
    std::filesystem::path folder;
    tvModelDoc doc;
    std::unique_ptr<QWidget> window; // the plain window or the main window
    CChildFrame* child = nullptr;    // with tvViewHost::ChildFrame; a child of window
    tv3DView* view = nullptr;        // a child of window
    tvStepLog log;
    tvRecordingFrame* frame = nullptr;
    std::unique_ptr<CNativeTVApp> app;
    qmMetaTool* tool = nullptr; // the real one
    std::string failure;

private:
    bool Fail(const char* step);
    bool StartApp(const tvToolViewSetup& setup);
    bool ShowAlone(const tvToolViewSetup& setup);
    bool ShowInFrame(const tvToolViewSetup& setup);
    bool InitView(const tvToolViewSetup& setup);

    std::unique_ptr<uiMessageSink> m_previousSink;
    tvViewHost m_host = tvViewHost::Window;
};
