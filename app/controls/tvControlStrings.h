#pragma once
// String ids of the shared controls' texts.

enum tvControlStringId : int {
    tvStrNameAlreadyExists = 134, // follows the name: "<name> already exists. ..."
    tvStrEnterValidName = 136,
    tvStrOpenUsingDefaultXsl = 61576,
    tvStrSelect = 61670,
    tvStrCancel = 61674,
};

// Adds the controls' texts to the string table (done on first use as well).
void tvRegisterControlStrings();
