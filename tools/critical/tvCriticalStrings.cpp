/*
 * Binds the ids of the critical-region texts to their English wording and hands the whole table to
 * the string registry. The texts cover region list labels, tool tips and input error messages.
 * Registration happens on the first call, so it has to come before a text is looked up by its id.
 */
#include "tvCriticalStrings.h"

#include "uiStringTable.h"

namespace {
// Each row carries its own id, so a text is tied to that id and not to its position. The array and
// its literals have static storage and stay valid for the whole run, even for a reader that keeps
// pointers to them.
const uiStringEntry kStrings[] = {
    {tvStrRegionMax, "Max"},
    {tvStrOutOfMemory, "The system has run out of memory."},
    {tvStrLocateFailed, "Failed to compute critical thickness for this value."},
    {tvStrResetWarning, "\nResults of current analysis will be lost. Do you want to continue?"},
    {tvStrBetween, "Between"},
    {tvStrMinDeviation, "Min. Deviation on Model:"},
    {tvStrMaxDeviation, "Max. Deviation on Model:"},
    {tvStrOutside, "Outside"},
    {tvStrCutOffOrder, "First cut-off value must be less than second cut-off value."},
    {tvStrCommentTooLong, "Comments length should be less than 255 characters"},
    {tvStrLessThan, "Less Than"},
    {tvStrGreaterThan, "Greater Than"},
    {tvStrInvalidCutOff, "Please Enter the Valid Cut-off Thickness"},
    {tvStrRegionMin, "Min"},
    {tvStrRegionTitle, "Region"},
    {tvStrRegionColor, "Color"},
    {tvStrApplyTip, "Click here to get the list of all critical regions"},
    {tvStrRegionStatus, "Status"},
    {tvStrRegionComment, "Comment"},
    {tvStrNotInspected, "Not Inspected"},
    {tvStrRelevant, "Relevant"},
    {tvStrIrrelevant, "Irrelevant"},
    {tvStrAllStatus, "All Status"},
    {tvStrDeselectTip, "Deselect the selected region"},
    {tvStrResetTip, "Clear the list"},
    {tvStrInvalidSize, "Please Enter Valid Area / Length Value"},
    {tvStrMinOnModel, "Min. Thickness on Model:"},
    {tvStrMaxOnModel, "Max. Thickness on Model:"},
    {tvStrMinOnSection, "Min. Thickness on Section:"},
    {tvStrMaxOnSection, "Max. Thickness on Section:"},
    {tvStrShowAreas, "Show Areas Greater Than"},
    {tvStrShowLengths, "Show Lengths Greater Than"},
    {tvStrStepNotPositive, "Please enter non-zero positive value for 'Offset Step'."},
    {tvStrStepTooLarge, "The value entered for 'Offset Step' cannot be greater than 1000."},
    {tvStrStepNotNumeric, "Please enter a valid numeric value for 'Offset Step'."},
    {tvStrMultiplePlanesTip, "Enables critical region analysis on multiple section planes."},
    {tvStrPlaneDownTip, "Decrement plane and find critical regions automatically."},
    {tvStrPlaneUpTip, "Increment plane and find critical regions automatically."},
};
} // namespace

void tvRegisterCriticalStrings() {
    // The initialiser of a static local runs once, on the first call, and the language guards it
    // against concurrent first calls. Later calls skip it, so callers may repeat the call freely.
    static const bool registered = uiRegisterStrings(kStrings);
    (void)registered;
}
