/*
 * Fetches predefined critical limits from the running application's options sheet; the enum value
 * is itself the row number.
 */
#include "Sec3DCriticalLimits.h"

#include "CNativeTVApp.h"
#include "tvOptionsSheet.h"

void tvSectionCriticalLimits(tvSectionLimitsRow row, double& lo, double& hi) {
    CNativeTVApp* app = tvGetApp();
    auto* sheet = app ? dynamic_cast<tvOptionsSheet*>(app->GetOptionsSheet()) : nullptr;
    if (sheet) sheet->ColorBand().GetPredefinedRange(static_cast<int>(row), &lo, &hi);
}
