/*
 * Keeps each warning's flag in the settings; a true doNotShowAgain stores "0", which later reads
 * back as flag 0.
 */
#include "tvWarnings.h"

#include "uiSettings.h"

void tvIsWarningEnabled(const std::string& key, int& flag) {
    flag = uiSettings().ReadInt(kWarningsGroup, key, 1);
}

bool tvStoreWarningChoice(const std::string& key, bool doNotShowAgain) {
    return uiSettings().WriteString(kWarningsGroup, key, doNotShowAgain ? "0" : "1");
}
