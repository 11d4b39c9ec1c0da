/*
 * Keeps the state of the one progress dialog and turns percent reports into bar positions. The
 * outermost indicator creates the dialog and publishes it through an atomic pointer; indicators
 * nested in it only raise a count and report to the same dialog. A report goes from the indicator
 * to the model, which works out the position, and on to the view only if no update is pending. The
 * mutex guards creation and closing, while reports read the pointer without it, so workers must
 * have stopped reporting before the outermost indicator ends.
 */
#include "tvProgressModel.h"

#include <cstddef>

namespace {
// Texts are compared up to this many characters before a field is rewritten.
constexpr size_t kTextCompareLength = 1023;
// The bar's step when a stageless computation reports less than one percent.
constexpr int kBarStep = 10;

struct ProgressGlobals {
    std::mutex mutex; // guards the nesting, the dialog and the factory
    std::atomic<bool> enabled{false};
    int nesting = 0;
    std::unique_ptr<tvProgressDialogModel> dialog;
    // Borrowed from dialog above, which owns the model; atomic so that a report needs no lock.
    std::atomic<tvProgressDialogModel*> current{nullptr};
    tvProgressViewFactory factory;
};

ProgressGlobals& Globals() {
    static ProgressGlobals globals;
    return globals;
}

tvProgressDialogModel* Current() {
    return Globals().current.load();
}

// A difference beyond the first 1023 characters counts as no change.
bool SameText(const std::string& a, const std::string& b) {
    return a.compare(0, kTextCompareLength, b, 0, kTextCompareLength) == 0;
}
} // namespace

tvBarMove tvProgressBarMove(int stageCount, int stage, const std::vector<int>& weights, double p) {
    tvBarMove move;
    // Without stages 0.4 asks for a step, while 37.9 sets the bar to 37.
    if (stageCount < 1 || stage < 0) {
        move.kind = p < 1.0 ? tvBarMove::Step : tvBarMove::Set;
        move.position = static_cast<int>(p);
        return move;
    }
    double s, e;
    // With weights 20, 50, 30, stage 1 covers 20 to 70, so p = 40 gives 20 + 50 * 0.4 = 40. A
    // stage beyond the weights falls back to equal shares: stage 1 of 4 covers 25 to 50, and p =
    // 50 gives 37.5, cut to 37.
    if (!weights.empty() && stage < stageCount && stage < static_cast<int>(weights.size())) {
        int before = 0;
        for (int i = 0; i < stage; ++i)
            before += weights[i];
        s = before;
        e = s + weights[stage];
    } else {
        s = stage * 100.0 / stageCount;
        e = (stage + 1) * 100.0 / stageCount;
    }
    double position = s + (e - s) * p / 100.0;
    // Written as a negation so that NaN is caught as well as a negative position; the bar then
    // stays unchanged.
    if (!(position >= 0.0)) return move;
    move.kind = tvBarMove::Set;
    move.position = static_cast<int>(position);
    return move;
}

tvProgressDialogModel::tvProgressDialogModel(int stageCount, std::vector<int> weights)
    : m_stageCount(stageCount), m_weights(std::move(weights)), m_owner(std::this_thread::get_id()) {}

tvProgressDialogModel::~tvProgressDialogModel() {
    // The window first: it may still read the model while it goes.
    m_view.reset();
}

void tvProgressDialogModel::AttachView(std::unique_ptr<tvProgressView> view) {
    m_view = std::move(view);
}

bool tvProgressDialogModel::ShouldContinue() {
    bool go = m_continue.load();
    // Only the thread that built the model handles window events here; workers just read the flag.
    if (m_view && std::this_thread::get_id() == m_owner) m_view->ProcessEvents();
    return go;
}

void tvProgressDialogModel::SetPercent(double p) {
    tvBarMove move = tvProgressBarMove(m_stageCount, m_stage.load(), m_weights, p);
    if (move.kind == tvBarMove::Set) {
        Post(move.position);
    } else if (move.kind == tvBarMove::Step) {
        int now = m_latest.load();
        // Steps run 0, 10, ... 100 and then start again at 0; from 95 the next step would be 105,
        // so it also wraps to 0.
        int next = now + kBarStep > 100 ? 0 : now + kBarStep;
        // Of several threads stepping at once one moves the bar: a step is not a count.
        if (m_latest.compare_exchange_strong(now, next)) Post(next);
    }
}

void tvProgressDialogModel::Post(int position) {
    // Stored before the pending check: when an update is already on its way, it will pick up this
    // newer position, and nothing more needs posting.
    m_latest.store(position);
    if (position == m_shown.load()) return;
    // The exchange lets exactly one of several threads reporting at once do the posting.
    if (m_pending.exchange(true)) return;
    m_posts.fetch_add(1);
    if (m_view)
        m_view->PostBarUpdate();
    else
        TakeBarPosition();
}

int tvProgressDialogModel::TakeBarPosition() {
    // Cleared before the read, so a position stored after the read posts again.
    m_pending.store(false);
    int position = m_latest.load();
    m_shown.store(position);
    return position;
}

void tvProgressDialogModel::SetStatusText(int line, const std::string& label, const std::string& detail) {
    const int first = line <= 1 ? 0 : 2;
    const std::string* values[2] = {&label, &detail};
    for (int i = 0; i < 2; ++i) {
        {
            std::lock_guard<std::mutex> lock(m_textMutex);
            if (SameText(m_texts[first + i], *values[i])) continue;
            m_texts[first + i] = *values[i];
        }
        // Called after the lock is released, so a view may read Text() from here without deadlock.
        if (m_view) m_view->SetText(first + i, *values[i]);
    }
}

std::string tvProgressDialogModel::Text(int field) const {
    std::lock_guard<std::mutex> lock(m_textMutex);
    return field >= 0 && field < 4 ? m_texts[field] : std::string();
}

void tvProgressDialogModel::SetCaption(const std::string& text) {
    {
        std::lock_guard<std::mutex> lock(m_textMutex);
        m_caption = text;
    }
    if (m_view) m_view->SetCaption(text);
}

std::string tvProgressDialogModel::Caption() const {
    std::lock_guard<std::mutex> lock(m_textMutex);
    return m_caption;
}

void tvSetProgressDisplayEnabled(bool enabled) {
    Globals().enabled.store(enabled);
}

bool tvIsProgressDisplayEnabled() {
    return Globals().enabled.load();
}

void tvSetProgressViewFactory(tvProgressViewFactory factory) {
    std::lock_guard<std::mutex> lock(Globals().mutex);
    Globals().factory = std::move(factory);
}

tvProgressDialogModel* tvCurrentProgressDialog() {
    return Current();
}

int tvProgressNestingCount() {
    std::lock_guard<std::mutex> lock(Globals().mutex);
    return Globals().nesting;
}

tvMultiProgressIndicator::tvMultiProgressIndicator(int stageCount, const int* weights) {
    ProgressGlobals& g = Globals();
    if (!g.enabled.load()) return;
    std::unique_lock<std::mutex> lock(g.mutex);
    m_counted = true;
    // A nested indicator's stage count and weights are not used; the outermost one's stay in
    // force.
    if (g.nesting++ > 0) return;
    std::vector<int> copy;
    // Reads exactly stageCount values, so the array must hold that many; the copy frees the caller
    // from keeping it.
    if (weights && stageCount > 0) copy.assign(weights, weights + stageCount);
    g.dialog = std::make_unique<tvProgressDialogModel>(stageCount, std::move(copy));
    tvProgressViewFactory factory = g.factory;
    tvProgressDialogModel* dialog = g.dialog.get();
    g.current.store(dialog);
    // The window is made outside the lock: showing it runs the window system's events.
    lock.unlock();
    if (factory) {
        dialog->AttachView(factory(*dialog));
        if (dialog->View()) dialog->View()->Show();
    }
}

tvMultiProgressIndicator::~tvMultiProgressIndicator() {
    if (!m_counted) return;
    ProgressGlobals& g = Globals();
    // Declared outside the locked block so that the dialog and its window are destroyed after the
    // mutex is free. The pointer is cleared first, so new reports find no dialog.
    std::unique_ptr<tvProgressDialogModel> closing;
    {
        std::lock_guard<std::mutex> lock(g.mutex);
        if (--g.nesting > 0) return;
        g.current.store(nullptr);
        closing = std::move(g.dialog);
    }
}

bool tvMultiProgressIndicator::ShouldContinue() {
    tvProgressDialogModel* dialog = Current();
    return dialog ? dialog->ShouldContinue() : true;
}

void tvMultiProgressIndicator::SetStage(int stage) {
    if (tvProgressDialogModel* dialog = Current()) dialog->SetStage(stage);
}

bool tvMultiProgressIndicator::SetPercent(double percent) {
    tvProgressDialogModel* dialog = Current();
    if (!dialog) return false;
    dialog->SetPercent(percent);
    return dialog->ShouldContinue();
}

bool tvMultiProgressIndicator::SetStatusText(int line, const std::string& label, const std::string& detail) {
    tvProgressDialogModel* dialog = Current();
    if (!dialog) return false;
    dialog->SetStatusText(line, label, detail);
    return dialog->ShouldContinue();
}

void tvMultiProgressIndicator::SetCaption(const std::string& text) {
    if (tvProgressDialogModel* dialog = Current()) dialog->SetCaption(text);
}

std::string tvMultiProgressIndicator::GetCaption() const {
    tvProgressDialogModel* dialog = Current();
    return dialog ? dialog->Caption() : std::string();
}
