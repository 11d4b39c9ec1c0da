/*
 * Swaps the process-wide message sink and file dialog runner for scripted ones during a test and
 * builds a sheet that owns a scripted UI. The plain pointers sink, dialogs and ui refer to objects
 * owned elsewhere, so they are usable only between SetUp and TearDown. A test queues answers
 * through them, calls the sheet, and then reads the messages and run counters.
 */
#pragma once
// A settings test: a temporary configuration folder, scripted messages and file dialogs, and a sheet whose
// windows answer as scripted.

#include "tvOptionsSheet.h"
#include "uiFileDialog.h"
#include "uiMessageSink.h"
#include "uiTempConfig.h"

#include <gtest/gtest.h>

#include <deque>
#include <fstream>
#include <functional>
#include <sstream>

// Each window run calls the next scripted step with the sheet; no step left: the window is cancelled.
class tvScriptedSettingsUi : public tvISettingsUi {
public:
    using Step = std::function<bool(tvOptionsSheet&)>;
    bool RunAccessFailure(tvOptionsSheet& sheet) override { return Next(&accessRuns, sheet); }
    bool RunSheet(tvOptionsSheet& sheet) override { return Next(&sheetRuns, sheet); }

    std::deque<Step> steps;
    int accessRuns = 0;
    int sheetRuns = 0;

private:
    // Counts the run even when no step is left. The step is taken off the queue before it runs, so
    // a window opened from inside it gets the next step and not the same one.
    bool Next(int* runs, tvOptionsSheet& sheet) {
        ++*runs;
        if (steps.empty()) return false;
        Step step = std::move(steps.front());
        steps.pop_front();
        return step(sheet);
    }
};

class tvSettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto s = std::make_unique<uiScriptedMessageSink>();
        sink = s.get();
        previousSink = uiSetMessageSink(std::move(s));
        auto d = std::make_unique<uiScriptedFileDialogRunner>();
        dialogs = d.get();
        previousDialogs = uiSetFileDialogRunner(std::move(d));
        auto u = std::make_unique<tvScriptedSettingsUi>();
        // The pointer is taken here because the next line moves ownership into the sheet.
        ui = u.get();
        sheet = std::make_unique<tvOptionsSheet>(std::move(u));
    }
    void TearDown() override {
        // The sheet goes first, while the scripted sink and dialogs it may use are still
        // installed.
        sheet.reset();
        uiSetMessageSink(std::move(previousSink));
        uiSetFileDialogRunner(std::move(previousDialogs));
    }
    std::string DefaultPath() const { return config.Dir() + "/Tavrin/Options/tavrinsettings.tvopt"; }
    std::string Write(const std::string& name, const std::string& text) const {
        const std::string p = config.Dir() + "/" + name;
        // Binary mode on both sides keeps line ends untouched, so tests can compare texts byte for
        // byte.
        std::ofstream(p, std::ios::binary) << text;
        return p;
    }
    // A missing file reads as an empty string, the same as an empty one.
    static std::string Read(const std::string& path) {
        std::ifstream f(path, std::ios::binary);
        std::stringstream s;
        s << f.rdbuf();
        return s.str();
    }
    // A settings file of the given page elements.
    std::string WriteSettings(const std::string& name, const std::string& elements) const {
        return Write(name, "<?xml version=\"1.0\"?>\n<TavrinSettings version=\"2.4\">" + elements +
                               "</TavrinSettings>\n");
    }

    uiTempConfig config;
    uiScriptedMessageSink* sink = nullptr;
    uiScriptedFileDialogRunner* dialogs = nullptr;
    tvScriptedSettingsUi* ui = nullptr;
    std::unique_ptr<tvOptionsSheet> sheet;

private:
    std::unique_ptr<uiMessageSink> previousSink;
    std::unique_ptr<uiFileDialogRunner> previousDialogs;
};
