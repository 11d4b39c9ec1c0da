/*
 * Tags framing the geometry file; each width includes the closing zero byte.
 */
#pragma once

#include <cstddef>

// Framing of the geometry file.
inline constexpr const char* kGeomVersion = "2.4";
inline constexpr const char* kGeomBegin = "STARTTV";
inline constexpr const char* kGeomEnd = "ENDTV";
inline constexpr size_t kGeomVersionWidth = 15;
inline constexpr size_t kGeomTagWidth = 10;
