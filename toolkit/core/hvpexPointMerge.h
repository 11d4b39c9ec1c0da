#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "hvpexThreads.h"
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
    static bool Merge(int count, PointFn point, std::unique_ptr<int[]>& index, std::vector<int>& first) {
        // Left uninitialised: the threads that fill it touch its pages first.
        index.reset(new int[static_cast<size_t>(count > 0 ? count : 0)]);
        first.clear();
        if (!MergeIdentical(count, point, index.get(), first) || !DistinctApart(point, first)) {
            index.reset();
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
    // Keys and the first point holding each, by open addressing; kept at most half full. The key is in the
    // slot, so a probe reads no point.
    class KeyTable {
    public:
        explicit KeyTable(size_t n) { Resize(n); }
        // The first point stored under the key, or point i, stored now.
        int FirstOf(uint64_t key, int i) {
            for (size_t s = key & m_mask;; s = (s + 1) & m_mask) {
                Slot& slot = m_slots[s];
                if (slot.first < 0) {
                    slot = {key, i};
                    if (2 * ++m_used > m_slots.size()) Resize(m_slots.size());
                    return i;
                }
                if (slot.key == key) return slot.first;
            }
        }

    private:
        struct Slot {
            uint64_t key;
            int first;
        };
        void Resize(size_t n) {
            size_t size = 16;
            while (size < 2 * n)
                size *= 2;
            std::vector<Slot> old(size, Slot{0, -1});
            old.swap(m_slots);
            m_mask = size - 1;
            for (const Slot& e : old)
                if (e.first >= 0)
                    for (size_t s = e.key & m_mask;; s = (s + 1) & m_mask)
                        if (m_slots[s].first < 0) {
                            m_slots[s] = e;
                            break;
                        }
        }
        std::vector<Slot> m_slots;
        size_t m_mask = 0;
        size_t m_used = 0;
    };

    // Each coordinate is folded and multiplied into the sum before the next comes, so that no change of
    // bits in two coordinates (two sign bits, say) can cancel; the finaliser brings every input bit to the
    // low bits the table uses (a float's double has 29 zero low bits).
    static uint64_t Hash3(uint64_t x, uint64_t y, uint64_t z) {
        uint64_t h = (x ^ (x >> 32)) * 0x9E3779B97F4A7C15ull + y;
        h = (h ^ (h >> 32)) * 0xC2B2AE3D27D4EB4Full + z;
        h ^= h >> 33;
        h *= 0xFF51AFD7ED558CCDull;
        h ^= h >> 33;
        h *= 0xC4CEB9FE1A85EC53ull;
        return h ^ (h >> 33);
    }
    static uint64_t Bits(double d) {
        if (d == 0.0) d = 0.0; // -0 and +0 are one position
        uint64_t b;
        std::memcpy(&b, &d, sizeof b);
        return b;
    }
    static uint64_t PositionKey(const hvpexVec3& p) { return Hash3(Bits(p.x), Bits(p.y), Bits(p.z)); }

    // Work is split by the top bits of a key into one table per part, each filled by one thread in point
    // order; so the answer is that of one table filled in point order, whatever the thread count.
    static int PartBits(int threads) {
        int bits = 0;
        while ((1 << bits) < threads && bits < 6)
            ++bits;
        return bits;
    }
    static int PartOf(uint64_t key, int bits) { return bits == 0 ? 0 : static_cast<int>(key >> (64 - bits)); }

    // index[i] := the merged point of point i, first := the first point of each merged point; false when
    // two positions share a key.
    template <class PointFn>
    static bool MergeIdentical(int count, PointFn& point, int* index, std::vector<int>& first) {
        const int threads = hvpexThreadCountFor(count);
        const int bits = PartBits(threads);
        const int parts = 1 << bits;
        std::unique_ptr<uint64_t[]> keys(new uint64_t[static_cast<size_t>(count)]);
        std::vector<int> sizes(static_cast<size_t>(parts) * threads, 0);
        int collided = 0;
        // index[i] first holds the first point at point i's position (i itself for points out of reach, -1
        // until found).
#pragma omp parallel num_threads(threads)
        {
            const int t = omp_get_thread_num();
#pragma omp for schedule(static)
            for (int i = 0; i < count; ++i) {
                const hvpexVec3 p = point(i);
                if (!InReach(p)) {
                    index[i] = i;
                    keys[i] = 0;
                    continue;
                }
                index[i] = -1;
                keys[i] = PositionKey(p);
                ++sizes[static_cast<size_t>(t) * parts + PartOf(keys[i], bits)];
            }
#pragma omp for schedule(static, 1)
            for (int part = 0; part < parts; ++part) {
                size_t n = 0;
                for (int k = 0; k < threads; ++k)
                    n += sizes[static_cast<size_t>(k) * parts + part];
                // Sized for a closed mesh's few corners per position; it grows when more are distinct.
                KeyTable table(n / 4);
                for (int i = 0; i < count; ++i)
                    if (PartOf(keys[i], bits) == part && index[i] != i) index[i] = table.FirstOf(keys[i], i);
            }
            // Equal keys were taken for equal positions; a position that shares its key with another would
            // show here, and the caller then merges one by one.
#pragma omp for schedule(static) reduction(| : collided)
            for (int i = 0; i < count; ++i) {
                if (index[i] == i) continue;
                const hvpexVec3 p = point(i), q = point(index[i]);
                if (!(p.x == q.x && p.y == q.y && p.z == q.z)) collided = 1;
            }
        }
        if (collided) return false;
        // Merged points numbered in order of first appearance: a prefix sum over blocks of points.
        keys.reset();
        std::unique_ptr<int[]> number(new int[static_cast<size_t>(count)]);
        std::vector<int> blockStart(static_cast<size_t>(threads) + 1, 0);
#pragma omp parallel num_threads(threads)
        {
            const int t = omp_get_thread_num(), team = omp_get_num_threads();
            const int lo = static_cast<int>(static_cast<long long>(count) * t / team);
            const int hi = static_cast<int>(static_cast<long long>(count) * (t + 1) / team);
            int n = 0;
            for (int i = lo; i < hi; ++i)
                n += index[i] == i;
            blockStart[t + 1] = n;
#pragma omp barrier
#pragma omp single
            for (int k = 0; k < team; ++k)
                blockStart[k + 1] += blockStart[k];
            n = blockStart[t];
            for (int i = lo; i < hi; ++i)
                if (index[i] == i) number[i] = n++;
#pragma omp single
            first.resize(static_cast<size_t>(blockStart[team]));
#pragma omp for schedule(static)
            for (int i = 0; i < count; ++i) {
                if (index[i] == i) first[number[i]] = i;
                index[i] = number[index[i]];
            }
        }
        return true;
    }

    // Cells well larger than the reach below, so a point's reach box mostly lies in one cell.
    static constexpr double kCell = 32.0 * kSamePointTol;

    // Any cell numbering that never decreases along an axis serves; this floor needs no library call.
    static int64_t CellOf(double c) {
        const double v = c * (1.0 / kCell);
        const int64_t i = static_cast<int64_t>(v);
        return i - (v < static_cast<double>(i) ? 1 : 0);
    }
    static uint64_t CellKey(int64_t x, int64_t y, int64_t z) {
        return Hash3(static_cast<uint64_t>(x), static_cast<uint64_t>(y), static_cast<uint64_t>(z) + 1);
    }

    // True when no two distinct positions in reach are within the tolerance on every axis. Every position
    // goes into its cell, then each looks at the cells around it; the answer does not depend on any order.
    template <class PointFn> static bool DistinctApart(PointFn& point, const std::vector<int>& first) {
        const int n = static_cast<int>(first.size());
        const int threads = hvpexThreadCountFor(n);
        const int bits = PartBits(threads);
        const int parts = 1 << bits;
        // A cell is found by its key alone: two cells that share a key only add points to compare.
        struct Slot {
            uint64_t key;
            int head; // -1: free
        };
        struct Part {
            std::vector<Slot> slots;
            size_t mask = 0;
        };
        std::vector<Part> part(static_cast<size_t>(parts));
        std::vector<hvpexVec3> pts(static_cast<size_t>(n));
        std::vector<uint64_t> keys(static_cast<size_t>(n));
        std::vector<int> next(static_cast<size_t>(n), -1);
        std::vector<int> sizes(static_cast<size_t>(parts) * threads, 0);
        auto find = [](Part& pt, uint64_t key) -> Slot& {
            for (size_t s = key & pt.mask;; s = (s + 1) & pt.mask)
                if (pt.slots[s].head < 0 || pt.slots[s].key == key) return pt.slots[s];
        };
        // Twice the tolerance as reach, so rounding at a cell border never hides a neighbour.
        const double reach = 2.0 * kSamePointTol;
        int near = 0;
#pragma omp parallel num_threads(threads)
        {
            const int t = omp_get_thread_num();
#pragma omp for schedule(static)
            for (int k = 0; k < n; ++k) {
                const hvpexVec3 p = point(first[k]);
                pts[k] = p;
                if (!InReach(p)) {
                    next[k] = -2; // never merged: in no cell
                    continue;
                }
                keys[k] = CellKey(CellOf(p.x), CellOf(p.y), CellOf(p.z));
                ++sizes[static_cast<size_t>(t) * parts + PartOf(keys[k], bits)];
            }
#pragma omp for schedule(static, 1)
            for (int q = 0; q < parts; ++q) {
                size_t size = 0;
                for (int k = 0; k < threads; ++k)
                    size += sizes[static_cast<size_t>(k) * parts + q];
                Part& pt = part[q];
                size_t slots = 16;
                while (2 * slots < 3 * size)
                    slots *= 2;
                pt.slots.assign(slots, Slot{0, -1});
                pt.mask = slots - 1;
                for (int k = 0; k < n; ++k) {
                    // The part first: next[k] of another part is being written by its own thread.
                    if (PartOf(keys[k], bits) != q || next[k] == -2) continue;
                    Slot& cell = find(pt, keys[k]);
                    cell.key = keys[k];
                    next[k] = cell.head;
                    cell.head = k;
                }
            }
#pragma omp for schedule(dynamic, 4096) reduction(| : near)
            for (int k = 0; k < n; ++k) {
                if (near || next[k] == -2) continue;
                const hvpexVec3& p = pts[k];
                const int64_t lo[3] = {CellOf(p.x - reach), CellOf(p.y - reach), CellOf(p.z - reach)};
                const int64_t hi[3] = {CellOf(p.x + reach), CellOf(p.y + reach), CellOf(p.z + reach)};
                for (int64_t cz = lo[2]; cz <= hi[2]; ++cz)
                    for (int64_t cy = lo[1]; cy <= hi[1]; ++cy)
                        for (int64_t cx = lo[0]; cx <= hi[0]; ++cx) {
                            const uint64_t key = CellKey(cx, cy, cz);
                            for (int j = find(part[PartOf(key, bits)], key).head; j >= 0; j = next[j]) {
                                const hvpexVec3& q = pts[j];
                                if (j != k && std::fabs(p.x - q.x) < kSamePointTol &&
                                    std::fabs(p.y - q.y) < kSamePointTol &&
                                    std::fabs(p.z - q.z) < kSamePointTol)
                                    near = 1;
                            }
                        }
            }
        }
        return near == 0;
    }
};
