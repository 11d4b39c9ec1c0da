/*
 * Puts the texts of the bars and small controls into the shared string table under their ids.
 */
#include "tvBarsStrings.h"

#include "uiStringTable.h"

namespace {
const uiStringEntry kStrings[] = {
    {tvStrContactDistance, "Contact Distance: "},
    {tvStrDiameter, "Diameter:"},
    {tvStrDialogNotCreated, "The Dialog was not created"},
    {tvStrInsertItemFailed, "Insert Item failed"},
    {tvStrThickness, "Thickness: "},
    {tvStrCoordinates, "Coordinates: "},
};
} // namespace

void tvRegisterBarsStrings() {
    // The static local runs the registration once, however many controls call this.
    static const bool registered = uiRegisterStrings(kStrings);
    (void)registered;
}
