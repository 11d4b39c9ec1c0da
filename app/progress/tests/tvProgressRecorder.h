#pragma once
// A progress window that records what it is asked to do and takes bar updates only when told.

#include "tvProgressModel.h"

#include <omp.h>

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

// Reports a million measured facets of stage 1 from 15 OpenMP threads, as the toolkit's measuring loop
// does; afterEach runs on thread 0 after each of its reports.
template <class F> void tvReportAMillionFromFifteenThreads(tvMultiProgressIndicator& indicator, F afterEach) {
    indicator.SetStage(1);
    std::atomic<long> measured{0};
    const long total = 1000000;
#pragma omp parallel for num_threads(15) schedule(static)
    for (long i = 0; i < total; ++i) {
        long done = measured.fetch_add(1) + 1;
        indicator.SetPercent(100.0 * done / total);
        if (indicator.ShouldContinue() && omp_get_thread_num() == 0) afterEach();
    }
}
