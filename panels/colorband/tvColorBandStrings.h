#pragma once
// Texts of the colour-band panel: its controls, its refusals of typed boundaries and its warning.

enum tvColorBandStringId : int {
    tvStrContinuousWarning = 61543,
    tvStrOutsideTip = 61582,
};

void tvRegisterColorBandStrings();
