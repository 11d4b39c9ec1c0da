/*
 * Pairs the checker's string ids with their English texts and hands them to the string table.
 */
#include "tckStrings.h"

#include "uiStringTable.h"

namespace {
const uiStringEntry kStrings[] = {
    {tckStrCaption, "Thickness Checker"},
    {tckStrSetup, "Setup ..."},
    {tckStrProcessing, "Processing ..."},
    {tckStrLoading, "Loading ..."},
    {tckStrNoPart, "Please open a part before running the tool"},
    {tckStrAlreadyRunning, "This tool is already running"},
    {tckStrDebugDialogFailed, "Error while creating Debug Dialog"},
};
} // namespace

void tckRegisterStrings() {
    // The static's initialiser runs on the first call only, so repeated calls register nothing
    // twice.
    static const bool registered = uiRegisterStrings(kStrings);
    (void)registered;
}
