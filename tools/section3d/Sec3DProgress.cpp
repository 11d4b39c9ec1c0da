/*
 * Runs a section measurement under a progress dialog and feeds the toolkit's stage reports to that
 * dialog. The measuring function reads the panel, then starts a worker that fills the indicator
 * slot and calls the attempt. The callback finds the indicator through that slot and scales counts
 * by the last announced total. Both globals are atomic because the callback can run on other
 * threads.
 */
#include "Sec3DProgress.h"

#include "tvSectionStrings.h"

#include "tvIPanelDlgSectionPlane.h"
#include "tvProgressModel.h"
#include "tvProgramInfo.h"
#include "tvRunWithProgress.h"
#include "tvSectionViewAccess.h"
#include "uiStringTable.h"

#include <atomic>

namespace {
std::atomic<tvMultiProgressIndicator*> g_indicator{nullptr};
std::atomic<int> g_total{0};

// Stage 2 announcing 400 followed by stage 3 reporting 100 shows 25 percent; a total of zero shows
// 0 instead of dividing by it.
void Percent(tvMultiProgressIndicator& indicator, int count) {
    const int total = g_total.load();
    indicator.SetPercent(total ? static_cast<double>(count) / total * 100.0 : 0.0);
}
} // namespace

Sec3DProgressSlot::Sec3DProgressSlot(tvMultiProgressIndicator* indicator) {
    tvRegisterSectionStrings();
    g_indicator.store(indicator);
}

// Emptying the slot makes later callbacks answer 0, and it happens on every exit from the worker's
// scope. Slots must not be nested, as the inner one would also clear the outer one's indicator.
Sec3DProgressSlot::~Sec3DProgressSlot() {
    g_indicator.store(nullptr);
}

int Sec3DProgressCallback(unsigned stage, int count) {
    tvMultiProgressIndicator* indicator = g_indicator.load();
    if (!indicator || !indicator->ShouldContinue()) return 0;
    switch (stage) {
    case 0:
    case 2:
        indicator->SetStage(stage == 0 ? 0 : 1);
        indicator->SetStatusText(1, uiLoadString(stage == 0 ? tvStrSec3DSetup : tvStrSec3DProcessing), "");
        g_total.store(count);
        break;
    case 1:
    case 3:
        Percent(*indicator, count);
        break;
    default:
        break;
    }
    return 1;
}

int Sec3DMeasureAtPanelPlane(tvIPanelDlgSectionPlane* panel, const std::string& modelName, int failed,
                             const std::function<int(const hvpexVec3&, const hvpexVec3&, double)>& attempt) {
    hvpexVec3 point, normal;
    if (!panel || !panel->GetPlanePoint(point) || !panel->GetPlaneNormal(normal)) return failed;
    // The panel is read here, on the UI thread; the worker only runs the toolkit.
    const double meshSize = panel->GetResolution();
    bool reversed = false;
    static const int kWeights[2] = {5, 95};
    tvSetProgressDisplayEnabled(!tvIsBatchMode() && !tvIsImportMode());
    const int code = tvRunWithProgress(2, kWeights, [&](tvMultiProgressIndicator& indicator) {
        Sec3DProgressSlot slot(&indicator);
        indicator.SetCaption(indicator.GetCaption() + modelName);
        // Announces a total of 100 and reports all of it, so the setup stage starts out full.
        Sec3DProgressCallback(0, 100);
        Sec3DProgressCallback(1, 100);
        int rc = attempt(point, normal, meshSize);
        // Only the caller's failure code leads to a second attempt; a cancel or any other code is
        // returned as it is.
        if (rc == failed) {
            reversed = true;
            rc = attempt(point, normal * -1.0, meshSize);
        }
        return rc;
    });
    // The panel is touched only after the worker is done, and it is reversed whenever the second
    // attempt ran, whatever that attempt returned.
    if (reversed) panel->ReversePlaneNormal();
    return code;
}
