#pragma once
// The check of a name typed into a list cell: not empty, and not the label of another item.

#include <string>
#include <vector>

enum class tvCellNameResult { Accepted, Empty, Duplicate };

// labels: the first-column text of every item. Labels are compared whole and without regard to ASCII
// case; the edited item's own label is no duplicate. The duplicate test applies only to a sub-item that
// is one of the list's columns.
tvCellNameResult tvCheckCellName(const std::string& text, const std::vector<std::string>& labels,
                                 int editedItem, int editedSubItem, int columnCount);
