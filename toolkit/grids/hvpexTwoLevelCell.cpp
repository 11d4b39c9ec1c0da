/*
 * Splits a top cell into a child grid that the cell then owns, handing over its facets before
 * emptying its list.
 */
#include "hvpexTwoLevelCell.h"

#include "hvpexTwoLevelGrid.h"

hvpexTwoLevelCell::~hvpexTwoLevelCell() {
    delete m_child;
}

void hvpexTwoLevelCell::Refine(double childSize) {
    if (m_child || !m_owner) return;
    hvpexBox box;
    m_owner->GetCellBox(i, j, k, &box);
    m_child = m_owner->CreateChild(box, childSize);
    for (int n = 0; n < GetCount(); ++n)
        m_child->Insert(GetAt(n));
    Clear();
}
