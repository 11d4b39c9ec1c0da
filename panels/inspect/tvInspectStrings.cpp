/*
 * Holds the inspection texts by id and registers them together; a function-local static makes
 * later calls do nothing more.
 */
#include "tvInspectStrings.h"

#include "uiStringTable.h"

namespace {
const uiStringEntry kStrings[] = {
    {tvStrCommentTooLong, "Comments length should be less than 255 characters"},
    {tvStrNotInspected, "Not Inspected"},
    {tvStrRelevant, "Relevant"},
    {tvStrIrrelevant, "Irrelevant"},
};
} // namespace

void tvRegisterInspectStrings() {
    static const bool registered = uiRegisterStrings(kStrings);
    (void)registered;
}
