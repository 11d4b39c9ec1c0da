/*
 * Pairs each caption id with its text and registers the pairs through a function-local static,
 * whose initialiser runs on the first call only.
 */
#include "tvPanelStrings.h"

#include "uiStringTable.h"

namespace {
const uiStringEntry kStrings[] = {
    {tvStrSectionMethod, "Method"},   {tvStrSectionPlaneDefinition, "Plane Definition"},
    {tvStrSectionResults, "Results"}, {tvStrSectionModelVisibility, "Model Visibility"},
    {tvStrSectionSummary, "Summary"}, {tvStrSectionTransparency, "Transparency"},
};
} // namespace

void tvRegisterPanelStrings() {
    static const bool registered = uiRegisterStrings(kStrings);
    (void)registered;
}
