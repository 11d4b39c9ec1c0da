#pragma once
// String ids of the thickness checker's texts.

enum tckStringId : int {
    tckStrCaption = 61493,
    tckStrSetup = 61527,
    tckStrProcessing = 61528,
    tckStrLoading = 61529,
    tckStrNoPart = 61555,
    tckStrAlreadyRunning = 61556,
    tckStrDebugDialogFailed = 61558,
};

// Adds the texts to the string table (done on first use as well).
void tckRegisterStrings();
