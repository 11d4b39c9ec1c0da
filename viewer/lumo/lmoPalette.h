#pragma once

#include "glPixelFormat.h"

#include <vector>

// The colours of a colour-indexed surface: 2^(colour bits) entries, each channel taken from
// its bits of the index and scaled to 0..255; for the 8-bit 3-3-2 layout (red lowest) twelve
// entries are the system's static colours. Empty for layouts of more than 12 bits.
std::vector<glPaletteEntry> lmoBuildPalette(const glPixelLayout& layout);
