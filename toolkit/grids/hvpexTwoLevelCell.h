#pragma once

#include "hvpexCell.h"

class hvpexTwoLevelGrid;

// A top cell of the two-level grid; once refined its facets live in a child grid over the cell's box.
class hvpexTwoLevelCell : public hvpexCell {
public:
    hvpexTwoLevelCell(int ci, int cj, int ck, hvpexTwoLevelGrid* owner)
        : hvpexCell(ci, cj, ck), m_owner(owner) {}
    ~hvpexTwoLevelCell();

    // Builds the child grid, moves the cell's facets into it and frees the cell's own list.
    void Refine(double childSize);
    hvpexTwoLevelGrid* GetChild() const { return m_child; }
    hvpexTwoLevelGrid* GetOwner() const { return m_owner; }

private:
    hvpexTwoLevelGrid* m_child = nullptr;
    hvpexTwoLevelGrid* m_owner;
};
