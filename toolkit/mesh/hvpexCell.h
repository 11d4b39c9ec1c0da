/*
 * Keeps the facets of one grid cell in a list that is created when the first facet arrives, so an
 * empty cell costs no list. The cell owns the list but not the facets in it.
 */
#pragma once

#include "hvpexPtrArray.h"

class hvpexLibFacet;

// One cell of a cell grid: its index and the facets that overlap it.
class hvpexCell {
public:
    hvpexCell(int ci, int cj, int ck) : i(ci), j(cj), k(ck) {}
    virtual ~hvpexCell() { delete facets; }
    // A copy would share the list, and both destructors would free it.
    hvpexCell(const hvpexCell&) = delete;
    hvpexCell& operator=(const hvpexCell&) = delete;

    virtual void Add(hvpexLibFacet* facet) {
        if (!facets) facets = new hvpexPtrArray(10, 5);
        facets->Add(facet);
    }
    virtual int GetCount() { return facets ? facets->GetCount() : 0; }
    virtual hvpexLibFacet* GetAt(int n) {
        return facets ? static_cast<hvpexLibFacet*>(facets->GetAt(n)) : nullptr;
    }
    virtual void Clear() {
        delete facets;
        facets = nullptr;
    }
    virtual int IsEmpty() { return !facets || facets->GetCount() == 0; }

    int i, j, k;
    int mark = 0;
    hvpexPtrArray* facets = nullptr;
};
