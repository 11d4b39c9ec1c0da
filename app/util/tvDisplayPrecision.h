#pragma once
// Process-wide display precision: the number of decimal places of every shown number and the
// half-unit tolerance that colour bands, region finders and mesh colouring compare values with.

#include <functional>

int tvGetDecimalPlaces();
// 0.5 x 10^-n; 0 until tvSetDecimalPlaces is first called.
double tvGetHalfUnitTolerance();
// 10^n (1 / 10^|n| for negative n); 0 until tvSetDecimalPlaces is first called.
double tvGetDecimalScale();
// Stores n, the scale and the tolerance; when n changes, runs the change hook (the shell refreshes
// the current tool's colour-band, summary and critical-region panels there).
void tvSetDecimalPlaces(int n);

// The shell installs the panel refresh here, so this layer knows nothing of tools or panels.
void tvSetDecimalPlacesChangedHook(std::function<void(int)> hook);
