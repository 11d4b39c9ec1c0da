#pragma once
// Numbers as the shell reads, shows and rounds them, independent of the user's locale and always with
// the current display precision.

#include <cstddef>
#include <string>

// Reads the leading number as strtod would in the C locale (blanks, a sign, digits, exponent, inf, nan):
// the characters used, 0 (value untouched) when there is no number.
size_t tvReadLeadingNumber(const std::string& text, double* value);
// The leading number of the text (leading blanks and a sign allowed); 0 when there is none.
double tvTextToDouble(const std::string& text);
// The number read from the text ends exactly at its end; an empty text counts as numeric.
bool tvIsNumericText(const std::string& text);
// "%4.*f" with the current decimal places.
std::string tvFormatNumber(double x);
// When the text is one finite number of at least 0, rewrites it with the current decimal places and
// returns true; otherwise leaves it and returns false.
bool tvNormalizeNumberText(std::string* text);
// x shown with the current decimal places, read back.
double tvRoundToDecimalPlaces(double x);
// Half up to 5 decimals for values of at least 0; negative values are cut towards 0. Magnitudes beyond
// the 64-bit range of millionths come back unchanged (a double holds no fifth decimal there).
double tvRoundTo5Decimals(double x);
// The centre of the band of v among n equal bands over [min, max]; -1 when v lies outside; min when the
// range or the band count is empty.
double tvBandCentreValue(double min, double max, int n, double v);

// Fixed-point text of x with places decimals ("%.*f"), padded with blanks on the left to width.
std::string tvFixedText(double x, int places, int width = 0);
