#pragma once
// String ids of the settings file's and the options sheet's texts.

enum tvSettingsStringId : int {
    tvStrActivatesAllWarnings = 143,
    tvStrRangeNotNumeric = 146,
    tvStrRangeTooLarge = 147,
    tvStrRangeMissing = 148,
    tvStrRangeMinNotBelowMax = 149,
    tvStrAngleOutOfRange = 158,
    tvStrSettingsReadWriteFailed = 160,
    tvStrAngleNotNumeric = 161,
    tvStrRestoreDefaultsQuestion = 163,
    tvStrLoadSettings = 174,
    tvStrSaveAs = 180,
    tvStrNotASettingsFile = 181,
    tvStrCouldNotLoadSettings = 182,
    tvStrCouldNotModifySettings = 183,
    tvStrCheckPermissions = 184,
    tvStrImportantResultsOnly = 62023,
    tvStrOn = 62024,
    tvStrOff = 62025,
    tvStrOptions = 62026,
    tvStrEnterInteger = 61712,
};

// Adds the settings texts to the string table (done on first use as well).
void tvRegisterSettingsStrings();
