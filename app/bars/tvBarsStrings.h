#pragma once
// String ids of the bars' and small controls' texts.

enum tvBarsStringId : int {
    tvStrContactDistance = 137,
    tvStrDiameter = 140,
    tvStrDialogNotCreated = 61564,
    tvStrInsertItemFailed = 61565,
    tvStrThickness = 61661,
    tvStrCoordinates = 61662,
};

// Adds the texts to the string table (done on first use as well).
void tvRegisterBarsStrings();
