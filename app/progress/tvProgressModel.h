#pragma once
// The progress display of long computations, without Qt: bar positions from stages and weights, the
// cancel flag, the nesting of indicators and the coalescing of bar updates. One window (a view) at most
// for the whole program; the program's Qt layer supplies it through a factory, tests a recorder.
//
// Threads: SetPercent and ShouldContinue may be called from any thread at once (the toolkit's OpenMP
// workers report through them); the view is created and destroyed on the thread that made the outermost
// indicator.

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// What SetPercent does to the bar.
struct tvBarMove {
    enum Kind { Unchanged, Step, Set } kind = Unchanged;
    int position = 0;
};
// p in percent of the current stage. Without stages (count below 1 or stage below 0) p below 1 steps the
// bar; with stages the stage's share [s, e] comes from the weights (percent) or from equal shares.
tvBarMove tvProgressBarMove(int stageCount, int stage, const std::vector<int>& weights, double p);

// The window behind a dialog. Every call but Show may come from any thread; Post... never waits.
class tvProgressView {
public:
    virtual ~tvProgressView() = default;
    virtual void Show() = 0;
    // A bar update is pending: the view takes the position with tvProgressDialogModel::TakeBarPosition
    // on its own thread.
    virtual void PostBarUpdate() = 0;
    // field 0 first label, 1 first detail, 2 second label, 3 second detail.
    virtual void SetText(int field, const std::string& text) = 0;
    virtual void SetCaption(const std::string& text) = 0;
    // Handles pending input of the window; called on the view's thread only.
    virtual void ProcessEvents() {}
};

// The one dialog of the outermost indicator.
class tvProgressDialogModel {
public:
    tvProgressDialogModel(int stageCount, std::vector<int> weights);
    ~tvProgressDialogModel();
    tvProgressDialogModel(const tvProgressDialogModel&) = delete;
    tvProgressDialogModel& operator=(const tvProgressDialogModel&) = delete;

    void AttachView(std::unique_ptr<tvProgressView> view);
    tvProgressView* View() const { return m_view.get(); }

    // The Cancel button's handler; the window stays until its indicator ends.
    void Cancel() { m_continue.store(false); }
    bool ContinueFlag() const { return m_continue.load(); }
    // The flag, after the window's pending input when called on the window's thread.
    bool ShouldContinue();

    void SetStage(int stage) { m_stage.store(stage); }
    int Stage() const { return m_stage.load(); }
    int StageCount() const { return m_stageCount; }
    void SetPercent(double p);
    // Bar updates stay coalesced: one pending at a time, none for the position already shown.
    int TakeBarPosition();
    int ShownPosition() const { return m_shown.load(); }
    long PostedUpdates() const { return m_posts.load(); }

    void SetStatusText(int line, const std::string& label, const std::string& detail);
    std::string Text(int field) const;
    void SetCaption(const std::string& text);
    std::string Caption() const;

private:
    void Post(int position);

    const int m_stageCount;
    const std::vector<int> m_weights;
    std::atomic<int> m_stage{-1};
    std::atomic<bool> m_continue{true};
    std::atomic<int> m_latest{0};
    std::atomic<int> m_shown{0};
    std::atomic<bool> m_pending{false};
    std::atomic<long> m_posts{0};
    mutable std::mutex m_textMutex;
    std::string m_texts[4];
    std::string m_caption;
    std::thread::id m_owner;
    std::unique_ptr<tvProgressView> m_view;
};

// Whether indicators made from now on show a window (off in batch runs).
void tvSetProgressDisplayEnabled(bool enabled);
bool tvIsProgressDisplayEnabled();
// Makes the window of a new dialog; without one a dialog has no window (its state still works).
using tvProgressViewFactory = std::function<std::unique_ptr<tvProgressView>(tvProgressDialogModel&)>;
void tvSetProgressViewFactory(tvProgressViewFactory factory);
// The current dialog, or null; and the number of live indicators that counted in the nesting.
tvProgressDialogModel* tvCurrentProgressDialog();
int tvProgressNestingCount();

// A stack object for the duration of a computation; nested indicators share the outermost one's dialog.
class tvMultiProgressIndicator {
public:
    // weights: stageCount percentages, or null for equal shares.
    explicit tvMultiProgressIndicator(int stageCount = 0, const int* weights = nullptr);
    virtual ~tvMultiProgressIndicator();
    tvMultiProgressIndicator(const tvMultiProgressIndicator&) = delete;
    tvMultiProgressIndicator& operator=(const tvMultiProgressIndicator&) = delete;

    // True without a dialog: a run with no window cannot be cancelled.
    bool ShouldContinue();
    void SetStage(int stage);
    // False without a dialog; otherwise ShouldContinue.
    bool SetPercent(double percent);
    // line 1 or less: the first line; texts are rewritten only when they change.
    bool SetStatusText(int line, const std::string& label, const std::string& detail);
    void SetCaption(const std::string& text);
    std::string GetCaption() const;

private:
    // Whether this one was counted in the nesting: only those may close the dialog.
    bool m_counted = false;
};
