/*
 * Feeds the progress indicator of the current run from the toolkit's callbacks and from the run's
 * own loading steps. The indicator and the two totals are process-wide atomics: stages 0 and 2
 * store a total, and stages 1 and 3 divide by it, so they must follow their opening stage.
 */
#include "tckProgress.h"

#include "tckStrings.h"

#include "hvpexLibrary.h"
#include "tvProgressModel.h"
#include "tvStrings.h"

#include <atomic>

namespace {
std::atomic<tvMultiProgressIndicator*> g_slot{nullptr};
std::atomic<int> g_insertTotal{0};
std::atomic<int> g_measureTotal{0};

void Status(tvMultiProgressIndicator& indicator, int id) {
    tckRegisterStrings();
    indicator.SetStatusText(1, tvLoadString(id), "");
}
} // namespace

tckProgressSlot::tckProgressSlot(tvMultiProgressIndicator* indicator) {
    g_slot.store(indicator);
}

tckProgressSlot::~tckProgressSlot() {
    // Clears to null instead of restoring an earlier indicator, so two slots must not overlap.
    g_slot.store(nullptr);
}

tckProgressInstall::tckProgressInstall(hvpexLibrary& library) : m_library(library) {
    m_library.SetProgressCallback(tckProgressCallback);
}

tckProgressInstall::~tckProgressInstall() {
    m_library.SetProgressCallback(nullptr);
}

int tckProgressCallback(unsigned stage, int count) {
    tvMultiProgressIndicator* indicator = g_slot.load();
    // An empty slot stops the run just as a cancel does, so the slot must be set before the
    // callback can fire.
    if (!indicator || !indicator->ShouldContinue()) return 0;
    switch (stage) {
    case 0:
        indicator->SetStage(2);
        Status(*indicator, tckStrSetup);
        g_insertTotal.store(count);
        break;
    case 1: {
        const int total = g_insertTotal.load();
        indicator->SetPercent(total ? static_cast<double>(count) / total * 100.0 : 0.0);
        break;
    }
    case 2:
        indicator->SetStage(3);
        g_measureTotal.store(count);
        Status(*indicator, tckStrProcessing);
        break;
    case 3: {
        const int total = g_measureTotal.load();
        // Of 250 facets, count 26 gives 10 and is shown, count 30 gives 12 and is not.
        const int percent = total ? static_cast<int>(static_cast<double>(count) / total * 100.0) : 0;
        // Whole tens only: the callback runs once per facet on every worker.
        if (percent % 10 == 0) indicator->SetPercent(percent);
        break;
    }
    default:
        break;
    }
    return 1;
}

bool tckProgressStep(int step) {
    tvMultiProgressIndicator* indicator = g_slot.load();
    if (!indicator || !indicator->ShouldContinue()) return false;
    indicator->SetStage(step == 1000 ? 0 : 1);
    indicator->SetPercent(100);
    Status(*indicator, tckStrLoading);
    // Asked again, so a cancel that arrives during the update still stops the run.
    return indicator->ShouldContinue();
}
