#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "hvpexTolerances.h"
#include "hvpexVec3.h"

// Merges a batch of points as the vertex hash does one by one (a point becomes the first stored point within
// kSamePointTol on every axis), for the common batch where that answer does not depend on the hash's tree:
// every merge is of identical positions, and no two distinct positions lie within the tolerance. Then the
// merged point of a position is the first point at exactly that position, numbered in order of first
// appearance. Points beyond kVertexHashReach are never merged, as the hash stores none of them.
//
// point(i) gives point i of count. On success index[i] is the merged point of point i and first[k] the first
// point of merged point k; false (both emptied) when the batch is not of that kind and the caller must merge
// one by one.
class hvpexPointMerge {
public:
    template <class PointFn>
    static bool Merge(int count, PointFn point, std::vector<int>& index, std::vector<int>& first) {
        index.assign(count, -1);
        first.clear();
        if (!MergeIdentical(count, point, index, first) || !DistinctApart(point, first)) {
            index.clear();
            first.clear();
            return false;
        }
        return true;
    }

    // The hash root's own point-in-box test.
    static bool InReach(const hvpexVec3& p) {
        const double lo = -kVertexHashReach - kBoxSlack, hi = kVertexHashReach + kBoxSlack;
        return lo < p.x && p.x < hi && lo < p.y && p.y < hi && lo < p.z && p.z < hi;
    }

private:
    // Open addressing over a power-of-two table of point numbers (-1 free).
    struct Table {
        explicit Table(size_t n) {
            size_t size = 16;
            while (size < 2 * n)
                size *= 2;
            slots.assign(size, -1);
            mask = size - 1;
        }
        std::vector<int> slots;
        size_t mask;
    };

    // Every input bit reaches the low bits the table uses: a float's double has 29 zero low bits.
    static uint64_t Mix(uint64_t h, uint64_t v) {
        uint64_t x = h ^ (v + 0x9E3779B97F4A7C15ull);
        x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
        x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
        return x ^ (x >> 31);
    }
    static uint64_t Bits(double d) {
        if (d == 0.0) d = 0.0; // -0 and +0 are one position
        uint64_t b;
        std::memcpy(&b, &d, sizeof b);
        return b;
    }
    static uint64_t PositionKey(const hvpexVec3& p) {
        return Mix(Mix(Mix(0, Bits(p.x)), Bits(p.y)), Bits(p.z));
    }

    template <class PointFn>
    static bool MergeIdentical(int count, PointFn& point, std::vector<int>& index, std::vector<int>& first) {
        Table table(static_cast<size_t>(count));
        for (int i = 0; i < count; ++i) {
            const hvpexVec3 p = point(i);
            if (!InReach(p)) {
                index[i] = static_cast<int>(first.size());
                first.push_back(i);
                continue;
            }
            for (size_t s = PositionKey(p) & table.mask;; s = (s + 1) & table.mask) {
                int k = table.slots[s];
                if (k < 0) {
                    table.slots[s] = static_cast<int>(first.size());
                    index[i] = static_cast<int>(first.size());
                    first.push_back(i);
                    break;
                }
                const hvpexVec3 q = point(first[k]);
                if (q.x == p.x && q.y == p.y && q.z == p.z) {
                    index[i] = k;
                    break;
                }
            }
        }
        return true;
    }

    // Cells larger than the tolerance, so a point's tolerance box mostly touches one cell.
    static constexpr double kCell = 10.0 * kSamePointTol;

    static int64_t CellOf(double c) { return static_cast<int64_t>(std::floor(c / kCell)); }
    static uint64_t CellKey(int64_t x, int64_t y, int64_t z) {
        return Mix(Mix(Mix(1, static_cast<uint64_t>(x)), static_cast<uint64_t>(y)), static_cast<uint64_t>(z));
    }

    // True when no two distinct positions in reach are within the tolerance on every axis.
    template <class PointFn> static bool DistinctApart(PointFn& point, const std::vector<int>& first) {
        const int n = static_cast<int>(first.size());
        struct Cell {
            int64_t x, y, z;
            int head;
        };
        std::vector<Cell> cells;
        std::vector<int> next(n, -1);
        Table table(static_cast<size_t>(n));
        auto find = [&](int64_t x, int64_t y, int64_t z, bool add) -> int {
            for (size_t s = CellKey(x, y, z) & table.mask;; s = (s + 1) & table.mask) {
                int c = table.slots[s];
                if (c < 0) {
                    if (!add) return -1;
                    table.slots[s] = static_cast<int>(cells.size());
                    cells.push_back({x, y, z, -1});
                    return table.slots[s];
                }
                if (cells[c].x == x && cells[c].y == y && cells[c].z == z) return c;
            }
        };
        // Twice the tolerance as reach, so rounding at a cell border never hides a neighbour.
        const double reach = 2.0 * kSamePointTol;
        for (int k = 0; k < n; ++k) {
            const hvpexVec3 p = point(first[k]);
            if (!InReach(p)) continue;
            int64_t lo[3] = {CellOf(p.x - reach), CellOf(p.y - reach), CellOf(p.z - reach)};
            int64_t hi[3] = {CellOf(p.x + reach), CellOf(p.y + reach), CellOf(p.z + reach)};
            for (int64_t cz = lo[2]; cz <= hi[2]; ++cz)
                for (int64_t cy = lo[1]; cy <= hi[1]; ++cy)
                    for (int64_t cx = lo[0]; cx <= hi[0]; ++cx) {
                        int c = find(cx, cy, cz, false);
                        for (int j = c < 0 ? -1 : cells[c].head; j >= 0; j = next[j]) {
                            const hvpexVec3 q = point(first[j]);
                            if (std::fabs(p.x - q.x) < kSamePointTol &&
                                std::fabs(p.y - q.y) < kSamePointTol && std::fabs(p.z - q.z) < kSamePointTol)
                                return false;
                        }
                    }
            int c = find(CellOf(p.x), CellOf(p.y), CellOf(p.z), true);
            next[k] = cells[c].head;
            cells[c].head = k;
        }
        return true;
    }
};
