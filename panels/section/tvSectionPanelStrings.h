/*
 * Fixes the number under which each text of the section-plane panel is registered and declares the
 * call that registers them.
 */
#pragma once
// String ids of the section-plane panel's and the create-plane dialog's texts.

enum tvSectionPanelStringId : int {
    tvStrInvalidCoordinates = 133,
    tvStrKindXY = 32816,
    tvStrKindYZ = 32817,
    tvStrKindXZ = 32818,
    tvStrKindFace = 32819,
    tvStrKindThreePoint = 32820,
    tvStrStepTip = 61579,
    tvStrIncrementTip = 61580,
    tvStrDecrementTip = 61581,
    tvStrBoxLimitReached = 61668,
    tvStrStepNotPositive = 62013,
    tvStrStepTooLarge = 62014,
    tvStrStepNotNumeric = 62015,
    tvStrCoarse = 62018,
    tvStrMedium = 62019,
    tvStrFine = 62020,
};

// May be called more than once; the first call does the work.
void tvRegisterSectionPanelStrings();
