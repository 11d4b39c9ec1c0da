/*
 * Reads coordinate texts by cutting them at commas, testing the pieces if asked, and converting
 * the first three; writing uses six decimals.
 */
#include "tvCoordinateText.h"

#include "tvNumberText.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {
std::vector<std::string> Pieces(const std::string& text) {
    std::vector<std::string> out;
    size_t start = 0;
    // After a trailing comma start equals the size; the empty rest is dropped, so "1,2," gives two
    // pieces.
    while (start <= text.size()) {
        const size_t comma = text.find(',', start);
        const size_t end = comma == std::string::npos ? text.size() : comma;
        if (end > start) out.push_back(text.substr(start, end - start));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return out;
}

bool IsPlainNumber(std::string piece) {
    piece.erase(
        std::remove_if(piece.begin(), piece.end(), [](char c) { return c == '.' || c == '-' || c == ' '; }),
        piece.end());
    return tvIsAllDigits(piece);
}
} // namespace

bool tvIsAllDigits(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool tvParseCoordinates(const std::string& text, bool validate, float out[3]) {
    const std::vector<std::string> pieces = Pieces(text);
    // Tested before any conversion, so a refusal leaves out untouched.
    if (validate && (pieces.size() != 3 || !std::all_of(pieces.begin(), pieces.end(), IsPlainNumber)))
        return false;
    for (size_t i = 0; i < pieces.size() && i < 3; ++i)
        out[i] = static_cast<float>(tvTextToDouble(pieces[i]));
    return true;
}

std::string tvCoordinateText(const float p[3]) {
    // The largest float takes 47 characters with sign and six decimals; three of them, the
    // separators and the end mark need 146.
    char text[160];
    std::snprintf(text, sizeof(text), "%f, %f, %f", p[0], p[1], p[2]);
    return text;
}
