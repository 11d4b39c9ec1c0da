#pragma once
// Coordinate texts of the plane and coordinate dialogs: "x, y, z" written with "%f, %f, %f" and read back
// piece by piece, strictly (exactly three plain decimal numbers) or leniently (what is there).

#include <string>

// True when every character is a decimal digit, also for an empty text.
bool tvIsAllDigits(const std::string& text);
// Splits at "," (empty pieces dropped). Validated: false unless there are exactly three pieces, each all
// digits once its full stops, hyphens and blanks are removed (out untouched then). Lenient: the first
// three pieces (at most) replace the leading values of out. Each piece is read as strtod reads it in the
// C locale.
bool tvParseCoordinates(const std::string& text, bool validate, float out[3]);
std::string tvCoordinateText(const float p[3]);
