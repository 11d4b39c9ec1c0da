#pragma once
// String ids of the section plane's and the 3D section tool's texts.

enum tvSectionStringId : int {
    tvStrSec3DSetup = 61527,
    tvStrSec3DProcessing = 61528,
    tvStrSec3DNoResultsKept = 61553,
    tvStrSec3DNoPart = 61555,
    tvStrSec3DAlreadyRunning = 61556,
    tvStrSec3DCouldNotMesh = 61560,
    tvStrFailedToDrawPlane = 61562,
    tvStrPlaneMissesModel = 141,
    tvStrSec3DPlaneCaption = 61518,
    tvStrSec3DResultsCaption = 61519,
    tvStrSec3DVisibilityCaption = 61520,
    tvStrSec3DResolutionLabel = 61524,
    tvStrSec3DArea = 61666,
};

// Adds the texts to the string table (done on first use as well).
void tvRegisterSectionStrings();
