#pragma once
// String ids of the gap analysis tool's texts and of its file dialog.

enum gaStringId : int {
    gaStrBadStep = 112,
    gaStrStepNotPositive = 113,
    gaStrStepTooHigh = 114,
    gaStrBadSag = 115,
    gaStrSagOutOfRange = 116,
    gaStrBadMinimumDeviation = 117,
    gaStrMinimumDeviationTooHigh = 118,
    gaStrPanelTransparency = 61522,
    gaStrCouldNotCompute = 61561,
    gaStrReferenceNameEmpty = 61566,
    gaStrCompareNameEmpty = 61567,
    gaStrReferenceMissing = 61568,
    gaStrCompareSameAsReference = 61569,
    gaStrCompareMissing = 61570,
    gaStrReferenceNotStl = 61571,
    gaStrCompareNotStl = 61572,
    gaStrInterrupted = 61575,
};

// Adds the texts to the string table (done on first use as well).
void gaRegisterStrings();
