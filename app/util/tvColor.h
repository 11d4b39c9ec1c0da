#pragma once
// Colours as the program stores them: one int with red in the low byte, then green, then blue.

#include <cstdint>

using tvColorRef = std::uint32_t;

constexpr tvColorRef tvRGB(int r, int g, int b) {
    return static_cast<tvColorRef>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}
constexpr int tvRedOf(tvColorRef c) {
    return static_cast<int>(c & 0xFF);
}
constexpr int tvGreenOf(tvColorRef c) {
    return static_cast<int>((c >> 8) & 0xFF);
}
constexpr int tvBlueOf(tvColorRef c) {
    return static_cast<int>((c >> 16) & 0xFF);
}
