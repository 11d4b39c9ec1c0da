/*
 * Holds the texts of the section plane and the 3D section tool and enters them in the shared
 * string table. A caller registers them before loading or showing one by its id.
 */
#include "tvSectionStrings.h"

#include "uiStringTable.h"

namespace {
const uiStringEntry kStrings[] = {
    {tvStrSec3DSetup, "Setup ..."},
    {tvStrSec3DProcessing, "Processing ..."},
    {tvStrSec3DNoResultsKept, "Error: Body may be Open"},
    {tvStrSec3DNoPart, "Please open a part before running the tool"},
    {tvStrSec3DAlreadyRunning, "This tool is already running"},
    {tvStrSec3DCouldNotMesh, "Error: Could not mesh profile"},
    {tvStrFailedToDrawPlane, "Failed to draw plane"},
    {tvStrPlaneMissesModel, "Section plane does not pass through the model.\nPlease modify plane position "
                            "through 'Plane Definition' dialog."},
    {tvStrSec3DPlaneCaption, "Plane Definition"},
    {tvStrSec3DResultsCaption, "Results"},
    {tvStrSec3DVisibilityCaption, "Model Visibility"},
    {tvStrSec3DResolutionLabel, "Section Resolution"},
    {tvStrSec3DArea, "Area"},
};
} // namespace

void tvRegisterSectionStrings() {
    // The static is initialised on the first call only, so repeated calls do not register the
    // table again.
    static const bool registered = uiRegisterStrings(kStrings);
    (void)registered;
}
