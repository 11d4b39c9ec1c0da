#pragma once
// The progress and splash texts by string id.

#include <string>

enum tvProgressStringId : int {
    kTvStrSplashFont = 61687,
};

std::string tvLoadProgressString(int id);
