#pragma once
// A progress window that records what it is asked to do and takes bar updates only when told.

#include "tvProgressModel.h"

#include <atomic>
#include <string>
#include <vector>

struct tvRecordedWindows {
    int made = 0;
    int shown = 0;
    int destroyed = 0;
    std::vector<std::pair<int, std::string>> texts;
    std::atomic<int> posts{0};
};

class tvProgressRecorder : public tvProgressView {
public:
    explicit tvProgressRecorder(tvRecordedWindows& log) : m_log(log) { ++m_log.made; }
    ~tvProgressRecorder() override { ++m_log.destroyed; }
    void Show() override { ++m_log.shown; }
    void PostBarUpdate() override { m_log.posts.fetch_add(1); }
    void SetText(int field, const std::string& text) override { m_log.texts.emplace_back(field, text); }
    void SetCaption(const std::string&) override {}

private:
    tvRecordedWindows& m_log;
};

// Installs recorders for the test's lifetime, with the display on; restores the defaults after.
class tvRecordingProgress {
public:
    tvRecordingProgress() {
        tvSetProgressDisplayEnabled(true);
        tvSetProgressViewFactory(
            [this](tvProgressDialogModel&) { return std::make_unique<tvProgressRecorder>(log); });
    }
    ~tvRecordingProgress() {
        tvSetProgressViewFactory(nullptr);
        tvSetProgressDisplayEnabled(false);
    }
    tvRecordedWindows log;
};
