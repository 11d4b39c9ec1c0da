#pragma once
// String ids of the model loader's and the opening's messages.

enum tvModelStringId : int {
    tvStrTvxCorrupt = 106,
    tvStrTvxBelow20 = 107,
    tvStrTvxMissing = 108,
    tvStrTvxNoReadAccess = 109,
    tvStrTvxNoSpace = 110,
    tvStrTvxNewerVersion = 111,
    tvStrCouldNotLoadModel = 61547,
    tvStrInvalidModelData = 61692,
    tvStrIncorrectGeometry = 61693,
    tvStrFailedToOpenFile = 61694,
    tvStrFileMightBeCorrupted = 61695,
};

// Adds the texts to the string table (done on first use by the loader and the opening as well).
void tvRegisterModelStrings();
