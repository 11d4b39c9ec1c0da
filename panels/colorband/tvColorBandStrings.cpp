/*
 * Holds the texts of the colour-band panel and hands them to the shared string table the first
 * time a panel asks.
 */
#include "tvColorBandStrings.h"

#include "tvBandModel.h"
#include "uiStringTable.h"

namespace {
const uiStringEntry kStrings[] = {
    {tvStrInvalidThickness, "Invalid thickness value."},
    {tvStrValueBetweenMinMax,
     "Please enter the value between Min and Max values. If you really want to edit the "
     "value, then change the Min-Max values."},
    {tvStrValueTooLarge, "Thickness value entered cannot be greater than 99999. Please modify to continue."},
    {tvStrMinBelowMax, "Min value should be less than Max value."},
    {tvStrMaxAboveMin, "Max value should be greater than Min value."},
    {tvStrContinuousWarning,
     "Continuous mode uses averaging of thickness values for smooth color display. This "
     "may result in mismatch between actual thickness value and color displayed.\nDo you "
     "want to continue?"},
    {tvStrOutsideTip, "Display Thickness outside the Min/Max values entered"},
};
} // namespace

void tvRegisterColorBandStrings() {
    // The local static runs the registration on the first call only, so each panel constructor can
    // call this without adding the same table again.
    static const bool registered = uiRegisterStrings(kStrings);
    (void)registered;
}
