/*
 * Registers the summary's texts once, on the first call, so the text builders can call it at every
 * entry.
 */
#include "tvSummaryStrings.h"

#include "uiStringTable.h"

namespace {
// The "Summary" entry shares its id and text with the side panel's caption table; keep the two
// alike.
const uiStringEntry kStrings[] = {
    {tvStrMinThickness, "Min Thickness"},
    {tvStrMaxThickness, "Max Thickness"},
    {tvStrAvgThickness, "Avg Thickness"},
    {tvStrTotalTime, "Total Time"},
    {tvStrSec, "Sec"},
    {tvStrArea, "Area"},
    {tvStrSummarySection, "Summary"},
    {tvStrNoAnalysis, "Analysis could not be performed due to geometry constraints"},
    {tvStrShowResultTable, "Show Result Table"},
    {tvStrRange, "Range"},
};
} // namespace

void tvRegisterSummaryStrings() {
    static const bool registered = uiRegisterStrings(kStrings);
    (void)registered;
}
