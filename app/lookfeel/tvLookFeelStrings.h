#pragma once
// String ids of the look-and-feels' texts (the triad's axis labels).

enum tvLookFeelStringId : int {
    tvStrAxisX = 61633,
    tvStrAxisY = 61634,
    tvStrAxisZ = 61635,
};

// Adds the look-and-feels' texts to the string table (done on first use as well).
void tvRegisterLookFeelStrings();
