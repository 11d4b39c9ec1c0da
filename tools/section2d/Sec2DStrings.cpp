/*
 * Registers the tool's own texts under their ids.
 */
#include "Sec2DStrings.h"

#include "uiStringTable.h"

namespace {
const uiStringEntry kStrings[] = {
    {tvStrSec2DCouldNotCompute, "Error: Could not compute thickness on profile"},
    {tvStrSec2DResolutionLabel, "Profile Resolution"},
    {tvStrSec2DLength, "Length"},
    {tvStrSec2DMethodCaption, "2D Thickness at Section"},
};
} // namespace

void Sec2DRegisterStrings() {
    // The static's initialiser runs on the first call only, so repeated calls are harmless.
    static const bool registered = uiRegisterStrings(kStrings);
    (void)registered;
}
