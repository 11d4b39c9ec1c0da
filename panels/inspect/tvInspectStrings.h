#pragma once
// String ids of the inspection dialogs' texts.

enum tvInspectStringId : int {
    tvStrCommentTooLong = 199,
    tvStrNotInspected = 61651,
    tvStrRelevant = 61652,
    tvStrIrrelevant = 61653,
};

// Adds the texts to the string table (done on first use as well).
void tvRegisterInspectStrings();
