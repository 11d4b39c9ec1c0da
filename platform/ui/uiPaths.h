#pragma once
// Stands in for the system's known folders: the user's application-data folder and the folder of the
// running program.

#include <string>

// The user's configuration folder ($XDG_CONFIG_HOME, else ~/.config), without a trailing separator.
std::string uiAppDataFolder();
// The folder of the running program's executable, with a trailing '/'; empty when it cannot be found.
std::string uiProgramFolder();
