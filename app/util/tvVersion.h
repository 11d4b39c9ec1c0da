#pragma once
// The program's version: the product text shown to users and the file version of settings and layouts.

inline constexpr const char* kTavrinProductVersion = "2.4 SP4";
inline constexpr const char* kTavrinFileVersion = "2.4";
