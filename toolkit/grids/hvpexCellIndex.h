#pragma once

#include <algorithm>
#include <cmath>

#include "hvpexBox.h"
#include "hvpexVec3.h"

// Cell arithmetic shared by the cell grids: cells of edge `size` from `origin`, n[a] along each axis.
struct hvpexCellIndex {
    const hvpexVec3& origin;
    double size;
    const int* n;

    void CellBox(int i, int j, int k, hvpexBox* out) const {
        const int idx[3] = {i, j, k};
        for (int a = 0; a < 3; ++a) {
            out->m[a] = origin[a] + idx[a] * size;
            out->m[a + 3] = out->m[a] + size;
        }
    }

    // Index range of the cells a box may touch: one cell of margin each side, clamped to the grid.
    void RangeOfBox(const hvpexBox& box, int lo[3], int hi[3]) const {
        for (int a = 0; a < 3; ++a) {
            double f0 = std::floor((box.Min(a) - origin[a]) / size) - 1.0;
            double f1 = std::ceil((box.Max(a) - origin[a]) / size) + 1.0;
            double top = n[a] - 1;
            lo[a] = static_cast<int>(std::clamp(f0, 0.0, top));
            hi[a] = static_cast<int>(std::clamp(f1, 0.0, top));
        }
    }

    // Calls fn(i, j, k) for every cell of the facet box's range that overlaps(box, cell box) accepts, in
    // i, j, k order.
    template <class Overlaps, class Fn>
    void ForEachCell(const hvpexBox& box, Overlaps overlaps, Fn fn) const {
        int lo[3], hi[3];
        RangeOfBox(box, lo, hi);
        for (int i = lo[0]; i <= hi[0]; ++i)
            for (int j = lo[1]; j <= hi[1]; ++j)
                for (int k = lo[2]; k <= hi[2]; ++k) {
                    hvpexBox cb;
                    CellBox(i, j, k, &cb);
                    if (overlaps(box, cb)) fn(i, j, k);
                }
    }
};
