/*
 * Lets a test run the application's start-up and read back what it did. tvRecordingParts fills a
 * tvAppParts with factories, which create the frame, the options sheet and the tools when they are
 * called, and with an opener that exists at once. These objects and the callbacks share one raw
 * tvStepLog pointer, so the log must outlive them all. Tests reach the frame and the opener
 * through raw pointers, which are good just as long as the owners keep the objects.
 */
#pragma once
// Recording stand-ins for the application's parts: every step start-up takes is written to one log, so
// tests can check its order; the frame keeps its menus as plain trees.

#include "CNativeTVApp.h"
#include "CNativeTVDoc.h"
#include "qmMetaTool.h"
#include "tvMenu.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

// Steps are plain texts in the order they happened, and both searches compare the whole text.
struct tvStepLog {
    std::vector<std::string> steps;
    bool Has(const std::string& step) const {
        for (const std::string& s : steps)
            if (s == step) return true;
        return false;
    }
    // Gives the first match, or -1 if the step never happened. As -1 is below every real index, a
    // test of order should also check that the earlier step is there.
    int IndexOf(const std::string& step) const {
        for (size_t i = 0; i < steps.size(); ++i)
            if (steps[i] == step) return static_cast<int>(i);
        return -1;
    }
};

class tvRecordingFrame : public tvIMainFrame {
public:
    explicit tvRecordingFrame(tvStepLog* log) : m_log(log) {}
    bool LoadFrame() override {
        m_log->steps.push_back("frame");
        // Read after the step is logged, so a refused load still appears in the log.
        return loads;
    }
    void HideAllBars() override { m_log->steps.push_back("hide bars"); }
    void HideStatusBar() override { m_log->steps.push_back("hide status bar"); }
    void ShowMainWindow(bool visible) override { m_log->steps.push_back(visible ? "show" : "show hidden"); }
    void UpdateWindow() override {}
    // Hands out the menu on show by reference: edits made through it do not go into the stored
    // default menu.
    tvMenu& GetMenu() override { return m_current; }
    void SetDefaultMenu(const tvMenu& menu) override { m_default = menu; }
    void SetDocumentMenu(const tvMenu& menu) override { m_document = menu; }
    // Replaces the menu on show with the default one, including edits made to it through GetMenu.
    void ShowDefaultMenu() override { m_current = m_default; }
    void DrawMenuBar() override {}
    CChildFrame* GetActiveFrame() const override { return nullptr; }
    // Null unless the test sets activeDocument; the frame does not own what it points to. The
    // active view works the same way.
    CNativeTVDoc* GetActiveDocument() const override { return activeDocument; }
    tvView* GetActiveView() const override { return activeView; }
    CNativeTVView* GetActiveTVView() const override { return nullptr; }
    void ClearReadout() override { m_log->steps.push_back("clear read-out"); }
    void ShowThicknessReadout(double thickness, const hvpexVec3& p) override {
        m_log->steps.push_back("thickness read-out " + Text(thickness) + " at " + Text(p));
    }
    void ShowSphereReadout(double contact, double diameter, const hvpexVec3& p) override {
        m_log->steps.push_back("sphere read-out " + Text(contact) + " " + Text(diameter) + " at " + Text(p));
    }
    static std::string Text(double v) {
        char buf[32];
        // Three decimals make the logged text predictable: 2 becomes "2.000", and a point reads
        // "1.000 2.000 3.000".
        std::snprintf(buf, sizeof buf, "%.3f", v);
        return buf;
    }
    static std::string Text(const hvpexVec3& p) { return Text(p.x) + " " + Text(p.y) + " " + Text(p.z); }
    // Bar commands go to their own list, so they do not shift positions in the step log.
    void HideBarList2() override { bars.push_back("hide bar list 2"); }
    void ShowToolBars(int tool) override { bars.push_back("show tool bars " + std::to_string(tool)); }
    void SetCaption(const std::string& caption) override { caption_ = caption; }

    bool loads = true;
    std::vector<std::string> bars; // what the tool commands did to the bars, in order
    std::string caption_;
    CNativeTVDoc* activeDocument = nullptr;
    tvView* activeView = nullptr;
    tvMenu m_current, m_default, m_document;

private:
    tvStepLog* m_log;
};

class tvRecordingSheet : public tvIOptionsSheet {
public:
    tvRecordingSheet(tvStepLog* log, bool proceed) : m_log(log), m_proceed(proceed) {}
    bool LoadSettings() override {
        m_log->steps.push_back("settings");
        // False stands for settings that tell start-up not to go on; the step is logged either
        // way.
        return m_proceed;
    }

private:
    tvStepLog* m_log;
    bool m_proceed;
};

class tvRecordingOpener : public tvIDocumentOpener {
public:
    explicit tvRecordingOpener(tvStepLog* log) : m_log(log) {}
    CNativeTVDoc* OpenDocumentFile(const std::string& path) override {
        // The import mode is read from the application at the moment of the call, so tvGetApp has
        // to return one by then.
        m_log->steps.push_back("open " + path + (tvGetApp()->IsImportMode() ? " (import)" : ""));
        // Checked after logging, so a failed open still leaves its step.
        if (!opens) return nullptr;
        documents.push_back(std::make_unique<CNativeTVDoc>());
        // The opener keeps ownership. Each document has its own allocation, so pointers given out
        // earlier stay good while the vector grows.
        return documents.back().get();
    }
    CNativeTVDoc* NewDocument() override { return nullptr; }

    bool opens = true;
    std::vector<std::unique_ptr<CNativeTVDoc>> documents;

private:
    tvStepLog* m_log;
};

class tvRecordingTool : public qmMetaTool {
public:
    tvRecordingTool(CNativeTVApp* app, std::string name, tvStepLog* log)
        : qmMetaTool(app), m_name(std::move(name)), m_log(log) {
        // Reads the member, because the parameter name has already been moved from.
        m_log->steps.push_back("create " + m_name);
    }
    int Initialize() override {
        m_log->steps.push_back("initialise " + m_name);
        return 0;
    }
    void GetName(std::string& out) const override { out = m_name; }
    // Logs the command number after the tool's name, as in "start Gap Analysis ... 7" for command
    // 7.
    void Start(int commandId) override {
        m_log->steps.push_back("start " + m_name + " " + std::to_string(commandId));
    }

private:
    std::string m_name;
    tvStepLog* m_log;
};

// Parts that record into log; the frame pointer is left in *frame for the test to look at.
inline tvAppParts tvRecordingParts(tvStepLog* log, tvRecordingFrame** frame, bool settingsProceed = true,
                                   tvRecordingOpener** opener = nullptr) {
    tvAppParts parts;
    // The frame is made when this factory runs, so *frame is not set before then, and the caller's
    // pointer variable must still exist at that time.
    parts.mainFrame = [log, frame](CNativeTVApp&) {
        auto f = std::make_unique<tvRecordingFrame>(log);
        if (frame) *frame = f.get();
        return f;
    };
    parts.optionsSheet = [log, settingsProceed] {
        // Creating the sheet and loading its settings are two steps, "options sheet" and then
        // "settings".
        log->steps.push_back("options sheet");
        return std::make_unique<tvRecordingSheet>(log, settingsProceed);
    };
    auto o = std::make_unique<tvRecordingOpener>(log);
    // Unlike the frame, the opener is known on return. Its address has to be taken before the move
    // below empties o.
    if (opener) *opener = o.get();
    parts.opener = std::move(o);
    // One factory per tool, in this order; each keeps its own copy of the name for when it is
    // called.
    for (const char* name :
         {"Thickness Checker", "Voxel Comparator", "Section Thickness", "Gap Analysis ...", "Section 2D"})
        parts.tools.push_back([log, n = std::string(name)](CNativeTVApp* app) {
            return std::make_unique<tvRecordingTool>(app, n, log);
        });
    parts.showSplash = [log] { log->steps.push_back("splash"); };
    // Runs no job: it logs the step and returns 0.
    parts.runBatch = [log](CNativeTVApp&, tvCommandLineInfo&) {
        log->steps.push_back("batch job");
        return 0;
    };
    // Records the status, for example "quit 0", and lets the test carry on.
    parts.postQuit = [log](int status) { log->steps.push_back("quit " + std::to_string(status)); };
    return parts;
}
