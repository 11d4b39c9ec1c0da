/*
 * A slot publishes the indicator in an atomic pointer and clears it when it goes, so the callback
 * reports progress and lets the run go on only while a slot lives. Stage 2 stores the total that
 * stage 3 divides by.
 */
#include "gaProgress.h"

#include "tvSectionStrings.h"

#include "tvProgressModel.h"
#include "uiStringTable.h"

#include <atomic>

namespace {
std::atomic<tvMultiProgressIndicator*> g_indicator{nullptr};
std::atomic<int> g_total{0};
} // namespace

gaProgressSlot::gaProgressSlot(tvMultiProgressIndicator* indicator) {
    tvRegisterSectionStrings();
    g_indicator.store(indicator);
}

gaProgressSlot::~gaProgressSlot() {
    g_indicator.store(nullptr);
}

int gaProgressCallback(unsigned stage, int count) {
    tvMultiProgressIndicator* indicator = g_indicator.load();
    if (!indicator || !indicator->ShouldContinue()) return 0;
    if (stage == 2) {
        indicator->SetStage(1);
        g_total.store(count);
        indicator->SetStatusText(1, uiLoadString(tvStrSec3DProcessing), "");
    } else if (stage == 3) {
        const int total = g_total.load();
        // Without a total the bar stays at 0 instead of dividing by zero. A count of 50 out of 200
        // gives 25, passed on as 2500.
        const int p = total ? static_cast<int>(static_cast<double>(count) / total * 100.0) : 0;
        // Each of the 100 stages is one percent of the bar: p stages on from the start of stage 1.
        indicator->SetPercent(p * 100.0);
    }
    return 1;
}
