/*
 * Default for surfaces without a palette: SetPalette ignores the entries and refuses.
 */
#include "glSurface.h"

glSurface::~glSurface() = default;

bool glSurface::SetPalette(const std::vector<glPaletteEntry>&) {
    return false;
}
