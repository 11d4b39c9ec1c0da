/*
 * Holds the rules behind the inspection dialogs as plain functions. The status and comment
 * functions register the string table before they use a text from it. The coordinate parser trims
 * each piece, checks its form and only then converts it, and it writes the caller's point last,
 * after all three values are known.
 */
#include "tvInspectModels.h"

#include "tvInspectStrings.h"

#include "hvpexLibBody.h"
#include "hvpexLibFace.h"
#include "tvNumberText.h"
#include "tvStrings.h"
#include "uiMessageSink.h"

#include <climits>

namespace {
// Comments of this many characters or more are refused.
constexpr size_t kCommentLimit = 256;

std::string Trim(const std::string& s) {
    const size_t b = s.find_first_not_of(" \t");
    // Empty or all-blank text has no first character to cut from, so it ends here.
    if (b == std::string::npos) return {};
    return s.substr(b, s.find_last_not_of(" \t") - b + 1);
}

// Digits with at most one leading "-" and one "."; no exponent, no blanks inside.
bool IsPlainDecimal(const std::string& s) {
    size_t digits = 0, points = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        if (c >= '0' && c <= '9')
            ++digits;
        else if (c == '.')
            ++points;
        else if (!(c == '-' && i == 0))
            return false;
    }
    // At least one digit is needed, so "-" and "." fail, while ".5" and "5." pass.
    return digits > 0 && points <= 1;
}
} // namespace

std::string tvRegionStatusText(int statusIndex) {
    tvRegisterInspectStrings();
    static const int kIds[] = {tvStrNotInspected, tvStrRelevant, tvStrIrrelevant};
    return statusIndex >= 1 && statusIndex <= 3 ? tvLoadString(kIds[statusIndex - 1]) : std::string();
}

bool tvAcceptRegionComment(const std::string& comment) {
    tvRegisterInspectStrings();
    size_t chars = 0; // UTF-8: every byte that does not continue a character starts one
    // In C3 A4 the first byte counts and the second does not, so the two bytes add one character.
    for (unsigned char c : comment)
        chars += (c & 0xC0) != 0x80;
    if (chars < kCommentLimit) return true;
    uiShowMessage(tvStrCommentTooLong);
    return false;
}

bool tvParseCoordinates(const std::string& text, hvpexVec3& point) {
    double values[3];
    int count = 0;
    size_t start = 0;
    // The <= lets a trailing comma produce one more, empty piece, so "1,2," is refused by the form
    // check.
    while (start <= text.size()) {
        const size_t comma = text.find(',', start);
        const std::string piece =
            Trim(text.substr(start, comma == std::string::npos ? comma : comma - start));
        // The count is tested before the store, so a fourth piece never reaches values[3].
        if (count == 3 || !IsPlainDecimal(piece)) return false;
        double v = 0.0;
        if (tvReadLeadingNumber(piece, &v) != piece.size()) return false;
        values[count++] = v;
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    if (count != 3) return false;
    point = hvpexVec3{values[0], values[1], values[2]};
    return true;
}

std::string tvDebugSaveText(const std::vector<std::string>& triangleLines,
                            const std::vector<std::string>& algorithmLines) {
    std::string text = "Selected Triangle Details:\n--------------------------\n";
    for (const std::string& line : triangleLines)
        text += line + "\n";
    text += "\n\nAlgorithm Related Details:\n--------------------------\n";
    for (const std::string& line : algorithmLines)
        text += line + "\n";
    return text;
}

hvpexLibFacet* tvFindDebugFacet(const hvpexLibBody* body, unsigned faceIndex, unsigned facetId) {
    // The INT_MAX limit keeps the cast below from turning an id such as 3000000000 into a negative
    // one; the face index is already bounded by the face count.
    if (!body || faceIndex >= static_cast<unsigned>(const_cast<hvpexLibBody*>(body)->GetFaceCount()) ||
        facetId > static_cast<unsigned>(INT_MAX))
        return nullptr;
    const hvpexLibFace* face = body->GetFace(static_cast<int>(faceIndex));
    return face ? face->GetFacetById(static_cast<int>(facetId)) : nullptr;
}
