#pragma once
// String ids of the 2D section tool's own texts (the shared section texts are in tvSectionStrings.h).

enum Sec2DStringId : int {
    tvStrSec2DCouldNotCompute = 61554,
    tvStrSec2DResolutionLabel = 61525,
    tvStrSec2DLength = 62006,
    tvStrSec2DMethodCaption = 61494,
};

void Sec2DRegisterStrings();
