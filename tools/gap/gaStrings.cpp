/*
 * Pairs the tool's message ids with their texts and hands them to the shared string table, so that
 * callers can show a message by its id alone.
 */
#include "gaStrings.h"

#include "uiStringTable.h"

namespace {
// Every id of gaStringId has one row here; a new id needs its own row before its text can be
// found.
const uiStringEntry kStrings[] = {
    {gaStrBadStep, "Please enter valid Step value."},
    {gaStrStepNotPositive, "Please enter positive Step value."},
    {gaStrStepTooHigh, "Step value entered is too high."},
    {gaStrBadSag, "Please enter valid Sag value."},
    {gaStrSagOutOfRange, "Please enter Sag value between 0.001 and 1.0."},
    {gaStrBadMinimumDeviation, "Please enter valid 'Minimum Deviation'."},
    {gaStrMinimumDeviationTooHigh, "Minimum Deviation is too high."},
    {gaStrPanelTransparency, "Transparency"},
    {gaStrCouldNotCompute, "Error: Could not compute thickness over the given plane"},
    {gaStrReferenceNameEmpty, "Reference Surface FileName is Empty"},
    {gaStrCompareNameEmpty, "Compare Surface FileName is Empty"},
    {gaStrReferenceMissing, "Reference Surface File Does Not Exist"},
    {gaStrCompareSameAsReference, "Compare Surface Same As Reference Surface"},
    {gaStrCompareMissing, "Compare Surface File Does Not Exist"},
    {gaStrReferenceNotStl, "Reference Surface Is Not a STL File"},
    {gaStrCompareNotStl, "Compare Surface Is Not a STL File"},
    {gaStrInterrupted, "Process Interupted !"},
};
} // namespace

void gaRegisterStrings() {
    // A local static is initialised on the first call only, even when several threads arrive
    // together, so repeated calls do not register the rows again.
    static const bool registered = uiRegisterStrings(kStrings);
    (void)registered;
}
