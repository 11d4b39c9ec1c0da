/*
 * Pairs the ids of the section-plane texts with their English wording in one constant table and
 * hands that table to the string registry when tvRegisterSectionPanelStrings is called.
 */
#include "tvSectionPanelStrings.h"

#include "uiStringTable.h"

namespace {
const uiStringEntry kStrings[] = {
    {tvStrInvalidCoordinates, "Please enter valid coordinates"},
    {tvStrKindXY, "XY Plane"},
    {tvStrKindYZ, "YZ Plane"},
    {tvStrKindXZ, "XZ Plane"},
    {tvStrKindFace, "Face Selection"},
    {tvStrKindThreePoint, "Three Point"},
    {tvStrStepTip, "Enter Step Size"},
    {tvStrIncrementTip, "Increment Plane"},
    {tvStrDecrementTip, "Decrement Plane"},
    {tvStrBoxLimitReached, "Body's bounding box limit reached.\nSpecifying lower step size may help."},
    {tvStrStepNotPositive, "Please enter non-zero positive value for 'Step Size'."},
    {tvStrStepTooLarge, "The value entered for 'Step Size' cannot be greater than 1000."},
    {tvStrStepNotNumeric, "Please enter a valid numeric value for 'Step Size'."},
    {tvStrCoarse, "Coarse"},
    {tvStrMedium, "Medium"},
    {tvStrFine, "Fine"},
};
} // namespace

void tvRegisterSectionPanelStrings() {
    // The static's initialiser runs on the first call alone, even when threads race, so repeated
    // calls do not register the table twice.
    static const bool registered = uiRegisterStrings(kStrings);
    (void)registered;
}
