/*
 * Judges a typed cell text in a fixed order: empty, then column range, then a clash with another
 * item's label.
 */
#include "tvCellNameCheck.h"

#include <algorithm>
#include <cctype>

namespace {
bool SameIgnoringCase(const std::string& a, const std::string& b) {
    // The sizes are compared first because std::equal reads as many characters from b as a has.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // The cast matters: tolower is undefined for the negative values a plain char can
               // hold.
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}
} // namespace

tvCellNameResult tvCheckCellName(const std::string& text, const std::vector<std::string>& labels,
                                 int editedItem, int editedSubItem, int columnCount) {
    if (text.empty()) return tvCellNameResult::Empty;
    // Comes after the empty test, so empty text is refused for any sub-item.
    if (editedSubItem < 0 || editedSubItem >= columnCount) return tvCellNameResult::Accepted;
    for (std::size_t i = 0; i < labels.size(); ++i)
        if (static_cast<int>(i) != editedItem && SameIgnoringCase(labels[i], text))
            return tvCellNameResult::Duplicate;
    return tvCellNameResult::Accepted;
}
