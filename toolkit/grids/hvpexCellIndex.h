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
#pragma GCC unroll 3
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

    // Calls fn(i, j, k) for every cell of the box's range that is not apart from it by more than `apart` on
    // some axis and that overlaps(cell box, inside) accepts, in i, j, k order; inside tells that the box lies
    // wholly in the cell. The box tests are settled per axis once, so only the cells near the box are made.
    template <class Overlaps, class Fn>
    void ForEachNearCell(const hvpexBox& box, double apart, Overlaps overlaps, Fn fn) const {
        int lo[3], hi[3];
        RangeOfBox(box, lo, hi);
        // The range is at most a few cells wider than the box, so most facets need no heap.
        constexpr int kSmall = 16;
        struct Axis {
            int first = 0, count = 0;
            int index[kSmall];
            double min[kSmall], max[kSmall];
            bool inside[kSmall];
        };
        Axis axes[3];
        for (int a = 0; a < 3; ++a) {
            Axis& ax = axes[a];
            if (hi[a] - lo[a] + 1 > kSmall) {
                ForEachCell(
                    box,
                    [&](const hvpexBox& b, const hvpexBox& cb) {
                        return NearAndOverlaps(b, cb, apart, overlaps);
                    },
                    fn);
                return;
            }
            for (int i = lo[a]; i <= hi[a]; ++i) {
                // The same expressions as CellBox, so the bounds are the same doubles.
                const double cmin = origin[a] + i * size;
                const double cmax = cmin + size;
                if (box.Min(a) > cmax + apart || box.Max(a) < cmin - apart) continue;
                ax.index[ax.count] = i;
                ax.min[ax.count] = cmin;
                ax.max[ax.count] = cmax;
                ax.inside[ax.count] = !(box.Min(a) < cmin || box.Max(a) > cmax);
                ++ax.count;
            }
            if (ax.count == 0) return;
        }
        for (int x = 0; x < axes[0].count; ++x)
            for (int y = 0; y < axes[1].count; ++y)
                for (int z = 0; z < axes[2].count; ++z) {
                    hvpexBox cb;
                    const int pick[3] = {x, y, z};
                    bool inside = true;
                    for (int a = 0; a < 3; ++a) {
                        cb.m[a] = axes[a].min[pick[a]];
                        cb.m[a + 3] = axes[a].max[pick[a]];
                        inside = inside && axes[a].inside[pick[a]];
                    }
                    if (overlaps(cb, inside)) fn(axes[0].index[x], axes[1].index[y], axes[2].index[z]);
                }
    }

    template <class Overlaps>
    static bool NearAndOverlaps(const hvpexBox& b, const hvpexBox& cb, double apart,
                                const Overlaps& overlaps) {
        bool inside = true;
        for (int a = 0; a < 3; ++a) {
            if (b.Min(a) > cb.Max(a) + apart || b.Max(a) < cb.Min(a) - apart) return false;
            if (b.Min(a) < cb.Min(a) || b.Max(a) > cb.Max(a)) inside = false;
        }
        return overlaps(cb, inside);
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
