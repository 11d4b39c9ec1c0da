#pragma once
// Suppressible warnings: one value per warning key in the registry subkey "Warnings", "1" shows the warning
// and "0" suppresses it.

#include <string>

// The subkey of the warnings; the options' "Show All Warnings" deletes it.
inline constexpr const char* kWarningsGroup = "Warnings";

// flag := the stored value as a base-10 integer; 1 when it is missing or holds no whole number.
void tvIsWarningEnabled(const std::string& key, int& flag);
// Stores the answer of the warning's "Do not show again"; false when the store cannot be written.
bool tvStoreWarningChoice(const std::string& key, bool doNotShowAgain);
