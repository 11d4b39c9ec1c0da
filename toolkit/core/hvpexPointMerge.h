#pragma once

#include <algorithm>
#include <atomic>
#include <cassert>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <cstddef>
#include <memory>
#include <new>
#include <type_traits>
#include <vector>

#include "hvpexDefaultInit.h"
#include "hvpexLargeBuffer.h"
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
// one by one. room .. room + roomBytes (8-byte aligned), when given, is memory of the caller's that the merge
// may use as scratch and leaves as it likes; scratch that does not fit comes from the system.
//
// fill(lo, hi, spare, spareBytes), when given, brings points lo..hi-1 into being where point(i) reads them,
// so that the caller's making of the points and the merge's first pass over them are one pass: it is called
// once for each stretch of points, each starting at a multiple of unit, on the thread that reads the
// stretch's points right after, on at most hvpexThreadCountFor(count) threads at once. spare .. spare +
// spareBytes is scratch of that thread's own for the call (spareBytes may be 0). A fill returning false
// (its points are not all there) makes the merge return false.
class hvpexPointMerge {
public:
    // Filled on all threads once its size is known, not zeroed on one first.
    using FirstPoints = hvpexFillVector<int>;

    // The fill of a batch whose points are all there already.
    struct AllThere {
        bool operator()(int, int, std::byte*, size_t) const { return true; }
    };

    template <class PointFn, class FillFn = AllThere>
    static bool Merge(int count, PointFn point, std::unique_ptr<int[]>& index, FirstPoints& first,
                      void* room = nullptr, size_t roomBytes = 0, FillFn fill = {}, int unit = 1) {
        assert(unit >= 1 && count % unit == 0);
        // Left uninitialised: the threads that fill it touch its pages first.
        const size_t slots = static_cast<size_t>(count > 0 ? count : 0);
        index.reset(new int[slots]);
        hvpexPreferLargePages(index.get(), sizeof(int) * slots);
        first.clear();
        Scratch scratch;
        scratch.at = static_cast<std::byte*>(room);
        scratch.bytes = room ? roomBytes : 0;
        // Packed items first where a batch is small enough for their shorter keys to share one so rarely
        // that merging again in full items is cheap on average.
        Outcome outcome = Outcome::kKeysShared;
        const bool packed = count <= kMostPackedPoints;
        if (packed)
            outcome = MergeIdentical<PackedItems>(count, point, index.get(), first, scratch, fill, unit);
        if (outcome == Outcome::kKeysShared)
            outcome =
                packed
                    ? MergeIdentical<WideItems>(count, point, index.get(), first, scratch, AllThere{}, unit)
                    : MergeIdentical<WideItems>(count, point, index.get(), first, scratch, fill, unit);
        if (outcome != Outcome::kMerged) {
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
    // The block the identical merge's items leave to the near check's items and tables, so that the check
    // writes into pages already in place; grown when the check needs more. The caller's room serves while
    // the scratch fits in it.
    struct Scratch {
        std::byte* at = nullptr; // the caller's room, or block once the room is outgrown
        size_t bytes = 0;
        std::unique_ptr<std::byte[]> block;
        // Room for n bytes at the start of the scratch, holding nothing yet.
        std::byte* Take(size_t n) {
            if (n > bytes) {
                block.reset();
                block.reset(new std::byte[n]);
                at = block.get();
                bytes = n;
            }
            return new (at) std::byte[n];
        }
    };

    // Keys and the first point holding each, by open addressing; kept at most half full. The key is in the
    // slot, so a probe reads no point.
    class KeyTable {
    public:
        // Empty, sized for n keys; the room of an earlier part is kept rather than made anew for each.
        void Reset(size_t n) {
            m_slots.assign(SizeFor(n), Slot{0, -1});
            m_mask = m_slots.size() - 1;
            m_used = 0;
        }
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
        static size_t SizeFor(size_t n) {
            size_t size = 16;
            while (size < 2 * n)
                size *= 2;
            return size;
        }
        void Resize(size_t n) {
            const size_t size = SizeFor(n);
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

    // Work is split by the top bits of a key into parts, each small enough for its table to stay in cache;
    // a part's points are gathered in point order and go into its table on one thread, so the answer is
    // that of one table filled in point order, whatever the thread and part counts.
    static int PartBits(long long items, int threads, long long perPart) {
        int bits = 0;
        while (bits < kMaxPartBits && ((1LL << bits) < 4LL * threads || (items >> bits) > perPart))
            ++bits;
        return bits;
    }
    static constexpr int kMaxPartBits = 12;
    static int PartOf(uint64_t key, int bits) { return bits == 0 ? 0 : static_cast<int>(key >> (64 - bits)); }

    // Points grouped by part, in point order within each: the points 0..n-1 are cut into blocks, in order,
    // taken by whichever thread comes free (more blocks than threads, so that a slowed thread holds up no
    // other). A block's items lie in its own points' stretch of the items, grouped by part in point order:
    // part q of block b is items Group(b)[q] .. Group(b)[q + 1] - 1, and a part's items in point order are
    // its groups block by block.
    struct Parts {
        int bits = 0, count = 0, blocks = 1;
        int unit = 1; // even blocks start at multiples of it
        long long items = 0;
        const int* starts = nullptr; // the blocks' edges, or even blocks
        std::vector<size_t> groups;  // count + 1 edges per block
        void Size(int parts, long long n, int threads) {
            count = parts;
            items = n;
            // Blocks of 8192 points or more, up to eight per thread.
            const long long most = std::max<long long>(8LL * threads, (n + 65535) / 65536);
            blocks = static_cast<int>(std::clamp<long long>((n + 8191) / 8192, 1, most));
            groups.assign(static_cast<size_t>(blocks) * (parts + 1), 0);
        }
        // Blocks over given edges: block b holds items starts[b] .. starts[b + 1] - 1.
        void Size(int parts, const int* edges, int n) {
            count = parts;
            blocks = n;
            items = edges[n];
            starts = edges;
            groups.assign(static_cast<size_t>(blocks) * (parts + 1), 0);
        }
        int BlockStart(int b) const {
            return starts ? starts[b] : static_cast<int>(items * b / blocks / unit * unit);
        }
        size_t* Group(int b) { return groups.data() + static_cast<size_t>(b) * (count + 1); }
        const size_t* Group(int b) const { return groups.data() + static_cast<size_t>(b) * (count + 1); }
        size_t PartItems(int q) const {
            size_t n = 0;
            for (int b = 0; b < blocks; ++b)
                n += Group(b)[q + 1] - Group(b)[q];
            return n;
        }
        // Block b's items counted per part into Group(b)[q + 1] become its groups' edges (PartItems then
        // counts them).
        void Edges(int b) {
            size_t* at = Group(b);
            at[0] = static_cast<size_t>(BlockStart(b));
            for (int q = 0; q < count; ++q)
                at[q + 1] += at[q];
        }
    };

    // The identical merge's item: a point with its position's key, and once the key's table has seen it, the
    // point with the first point under the key. Wide items keep the whole key; packed ones the key's low bits
    // beside the point's number in one word, half the bytes through every pass, at the price of keys that
    // two positions share more often (the merge then fails and is made again in wide items).
    struct WideItems {
        struct Item {
            uint64_t key;
            int point;
            int first;
        };
        explicit WideItems(int) {}
        static Item Make(uint64_t key, int i) { return Item{key, i, i}; }
        static uint64_t Key(const Item& e) { return e.key; }
        static int Point(const Item& e) { return e.point; }
        static int First(const Item& e) { return e.first; }
        static void SetFirst(Item& e, int first) { e.first = first; }
    };
    struct PackedItems {
        using Item = uint64_t;
        // The point's number in the low bits, the key's low bits above it, then the first point.
        explicit PackedItems(int count) {
            while (pointBits < 32 && (int64_t(1) << pointBits) < count)
                ++pointBits;
        }
        Item Make(uint64_t key, int i) const { return key << pointBits | static_cast<uint32_t>(i); }
        uint64_t Key(Item e) const { return e >> pointBits; }
        int Point(Item e) const { return static_cast<int>(e & ((uint64_t(1) << pointBits) - 1)); }
        int First(Item e) const { return static_cast<int>(e >> pointBits); }
        void SetFirst(Item& e, int first) const {
            e = uint64_t(static_cast<uint32_t>(first)) << pointBits | (e & ((uint64_t(1) << pointBits) - 1));
        }
        int pointBits = 1;
    };
    // At most this many points, a packed key keeps 39 bits or more beside the part's: over a part's few
    // thousand positions, two distinct ones share a key in fewer than one batch of a hundred this large.
    static constexpr int kMostPackedPoints = 1 << 25;

    // Cells well larger than the reach below, so a point's reach box mostly lies in one cell (it crosses a
    // border on an axis one time in 32), yet small beside the edges of a mesh, so a cell holds few points.
    static constexpr double kCell = 128.0 * kSamePointTol;

    // Any cell numbering that never decreases along an axis serves; this floor needs no library call.
    static int64_t CellOf(double c) {
        const double v = c * (1.0 / kCell);
        const int64_t i = static_cast<int64_t>(v);
        return i - (v < static_cast<double>(i) ? 1 : 0);
    }
    static uint64_t CellKey(int64_t x, int64_t y, int64_t z) {
        return Hash3(static_cast<uint64_t>(x), static_cast<uint64_t>(y), static_cast<uint64_t>(z) + 1);
    }

    enum class Outcome { kMerged, kKeysShared, kNear, kUnfilled };

    // Units of points a fill brings at once: its input and output stay in a core's cache until keyed.
    static constexpr int kFillStretch = 2048;

    // index[i] := the merged point of point i, first := the first point of each merged point, then the check
    // that no two distinct positions in reach lie within the tolerance on every axis (kNear when two do).
    // kKeysShared when two positions share a key. One team runs every pass: a pass that reads nothing the
    // one before it writes goes on without waiting for the slowest thread.
    template <class Items, class PointFn, class FillFn>
    static Outcome MergeIdentical(int count, PointFn& point, int* index, FirstPoints& first, Scratch& scratch,
                                  FillFn fill, int unit) {
        const int threads = hvpexThreadCountFor(count);
        using Item = typename Items::Item;
        const Items codec(count);
        static_assert(std::is_trivially_default_constructible_v<Item>,
                      "items are left for the threads to fill");
        Parts parts;
        parts.bits = PartBits(count, threads, 1 << 14);
        parts.Size(1 << parts.bits, count, threads);
        parts.unit = unit;
        const int P = parts.count, blocks = parts.blocks;
        const size_t mergeItemBytes = sizeof(Item) * static_cast<size_t>(count);
        Item* items = reinterpret_cast<Item*>(scratch.Take(mergeItemBytes));
        // The fill's scratch follows the items, one share per thread, in pages the later passes reuse.
        constexpr bool filling = !std::is_same_v<FillFn, AllThere>;
        std::byte* spare = nullptr;
        size_t share = 0;
        if constexpr (filling) {
            const size_t at = (mergeItemBytes + 63) / 64 * 64;
            if (scratch.bytes > at) {
                spare = scratch.at + at;
                share = (scratch.bytes - at) / static_cast<size_t>(threads) / 64 * 64;
            }
        }
        std::atomic<bool> unfilled{false};
        std::atomic<bool> collided{false};
        std::vector<int> blockStart(static_cast<size_t>(blocks) + 1, 0);

        // The near check's positions, gathered by part of their cell's key, so a position mostly reads its
        // own part's table and neighbours: only one whose reach box crosses a cell border looks into other
        // parts. Its blocks are the merge's, each holding the merged points the merge's block numbered.
        struct NearItem {
            double x, y, z;
            uint64_t key;
            int next; // the next item of the same cell (or of a cell sharing its key), -1 at the end
        };
        static_assert(std::is_trivially_default_constructible_v<NearItem>,
                      "items are left for the threads to fill");
        // A cell is found by its key alone: two cells that share a key only add points to compare.
        struct Slot {
            uint64_t key;
            int head; // -1: free
        };
        // Every part's table follows the items in one block, each at least 1.5 times its items in slots:
        // part q's table is slots[tableAt[q]] .. slots[tableAt[q + 1] - 1], filled by the thread working on
        // the part.
        Parts cells;
        std::vector<size_t> tableAt;
        Slot* table = nullptr;
        NearItem* nearItems = nullptr;
        auto find = [&](uint64_t key) -> const Slot& {
            const int q = PartOf(key, cells.bits);
            const Slot* slots = table + tableAt[q];
            const size_t mask = tableAt[q + 1] - tableAt[q] - 1;
            for (size_t s = key & mask;; s = (s + 1) & mask)
                if (slots[s].head < 0 || slots[s].key == key) return slots[s];
        };
        auto keyOf = [](const hvpexVec3& p) { return CellKey(CellOf(p.x), CellOf(p.y), CellOf(p.z)); };
        // Twice the tolerance as reach, so rounding at a cell border never hides a neighbour.
        const double reach = 2.0 * kSamePointTol;
        int near = 0;
        // index[i] first holds the first point at point i's position (i itself for points out of reach).
#pragma omp parallel num_threads(threads) reduction(| : near)
        {
            // A block's keys, in point order; a point out of reach has none and is passed over.
            std::vector<uint64_t> keys;
            std::vector<int> outside;
            std::vector<size_t> cursor(static_cast<size_t>(P));
            // Blocks in lanes: a block first touches the pages of its own stretches of the arrays, and
            // threads first touching one large page at once wait on one another's fault.
            const int lanes = omp_get_num_threads(), turns = static_cast<int>(hvpexLaneTurns(blocks, lanes));
#pragma omp for schedule(dynamic, 1)
            for (int k = 0; k < turns; ++k) {
                const int b = static_cast<int>(hvpexLanePiece(k, blocks, lanes));
                if (b < 0) continue;
                const int lo = parts.BlockStart(b), hi = parts.BlockStart(b + 1);
                size_t* counts = parts.Group(b) + 1;
                keys.resize(static_cast<size_t>(hi - lo));
                outside.clear();
                // A filled block is filled and keyed a short stretch at a time, so that the keys read the
                // points while they are still in cache.
                bool filled = true;
                for (int at = lo; at < hi && filled;) {
                    const int to = filling ? std::min(hi, at + kFillStretch * unit) : hi;
                    if constexpr (filling) {
                        const size_t t = static_cast<size_t>(omp_get_thread_num());
                        filled = fill(at, to, share ? spare + t * share : nullptr, share);
                        if (!filled) break;
                    }
                    for (int i = at; i < to; ++i) {
                        const hvpexVec3 p = point(i);
                        if (!InReach(p)) {
                            index[i] = i;
                            outside.push_back(i);
                            continue;
                        }
                        const uint64_t key = PositionKey(p);
                        keys[static_cast<size_t>(i - lo)] = key;
                        ++counts[PartOf(key, parts.bits)];
                    }
                    at = to;
                }
                if (!filled) {
                    unfilled.store(true, std::memory_order_relaxed);
                    continue;
                }
                parts.Edges(b);
                std::copy(parts.Group(b), parts.Group(b) + P, cursor.begin());
                for (int i = lo, skip = 0; i < hi; ++i) {
                    if (skip < static_cast<int>(outside.size()) && outside[static_cast<size_t>(skip)] == i) {
                        ++skip;
                        continue;
                    }
                    const uint64_t key = keys[static_cast<size_t>(i - lo)];
                    items[cursor[PartOf(key, parts.bits)]++] = codec.Make(key, i);
                }
            }
            // Past the pass's barrier every thread reads the same answer: the rest is done by all, or none.
            const bool whole = !unfilled.load(std::memory_order_relaxed);
            KeyTable keyTable;
#pragma omp for schedule(dynamic, 1)
            for (int q = 0; q < (whole ? P : 0); ++q) {
                // Sized for a closed mesh's few corners per position; it grows when more are distinct.
                keyTable.Reset(parts.PartItems(q) / 4);
                for (int b = 0; b < blocks; ++b)
                    for (size_t e = parts.Group(b)[q], end = parts.Group(b)[q + 1]; e < end; ++e)
                        codec.SetFirst(items[e],
                                       keyTable.FirstOf(codec.Key(items[e]), codec.Point(items[e])));
            }
            // Each block takes back the items it placed, which are its own points: no two blocks write into
            // one stretch of the index, and a block's stretch is complete once its items are back. Equal keys
            // were taken for equal positions; a position that shares its key with another shows here, and
            // the caller then merges one by one. The block then counts the merged points it holds first.
#pragma omp for schedule(dynamic, 1)
            for (int k = 0; k < (whole ? turns : 0); ++k) {
                const int b = static_cast<int>(hvpexLanePiece(k, blocks, lanes));
                if (b < 0) continue;
                for (size_t e = parts.Group(b)[0], end = parts.Group(b)[P]; e < end; ++e)
                    index[codec.Point(items[e])] = codec.First(items[e]);
                int n = 0;
                bool same = true;
                for (int i = parts.BlockStart(b), end = parts.BlockStart(b + 1); i < end; ++i) {
                    if (index[i] == i) {
                        ++n;
                        continue;
                    }
                    const hvpexVec3 p = point(i), o = point(index[i]);
                    same = same && p.x == o.x && p.y == o.y && p.z == o.z;
                }
                if (!same) collided.store(true, std::memory_order_relaxed);
                blockStart[b + 1] = n;
            }
            // Past the pass's barrier every thread reads the same answer: all go on, or none.
            if (whole && !collided.load(std::memory_order_relaxed)) {
                // Merged points are numbered in order of first appearance: a prefix sum over the blocks. The
                // numbers are written over the index: first into each merged point's own slot, marked by ~,
                // which every other point then reads, the mark taken off or not yet.
#pragma omp single
                {
                    for (int b = 0; b < blocks; ++b)
                        blockStart[b + 1] += blockStart[b];
                    first.resize(static_cast<size_t>(blockStart[blocks]));
                    cells.bits = PartBits(blockStart[blocks], threads, 1 << 12);
                    cells.Size(1 << cells.bits, blockStart.data(), blocks);
                    tableAt.assign(static_cast<size_t>(cells.count) + 1, 0);
                }
                // Each merged point is counted in its cell's part as it is numbered (a point never merged
                // is in no cell).
#pragma omp for schedule(dynamic, 1)
                for (int k = 0; k < turns; ++k) {
                    const int b = static_cast<int>(hvpexLanePiece(k, blocks, lanes));
                    if (b < 0) continue;
                    int n = blockStart[b];
                    size_t* counts = cells.Group(b) + 1;
                    for (int i = parts.BlockStart(b), end = parts.BlockStart(b + 1); i < end; ++i)
                        if (index[i] == i) {
                            first[n] = i;
                            index[i] = ~n++;
                            const hvpexVec3 p = point(i);
                            if (InReach(p)) ++counts[PartOf(keyOf(p), cells.bits)];
                        }
                    cells.Edges(b);
                }
#pragma omp single nowait
                {
                    for (int q = 0; q < cells.count; ++q) {
                        size_t size = 16;
                        while (2 * size < 3 * cells.PartItems(q))
                            size *= 2;
                        tableAt[q + 1] = tableAt[q] + size;
                    }
                    // The merge's items are all read: the check's items and tables take their room.
                    const size_t itemBytes = sizeof(NearItem) * first.size();
                    static_assert(sizeof(NearItem) % alignof(Slot) == 0, "the tables follow the items");
                    std::byte* at = scratch.Take(itemBytes + sizeof(Slot) * tableAt[cells.count]);
                    nearItems = reinterpret_cast<NearItem*>(at);
                    table = reinterpret_cast<Slot*>(at + itemBytes);
                }
#pragma omp for schedule(dynamic, 1)
                for (int b = 0; b < blocks; ++b)
                    for (int i = parts.BlockStart(b), end = parts.BlockStart(b + 1); i < end; ++i) {
                        // A merged point's own slot is read by other blocks while its mark comes off.
                        const int v = index[i];
                        if (v < 0) {
                            std::atomic_ref<int>(index[i]).store(~v, std::memory_order_relaxed);
                        } else {
                            const int w = std::atomic_ref<int>(index[v]).load(std::memory_order_relaxed);
                            index[i] = w < 0 ? ~w : w;
                        }
                    }
                const int Q = cells.count;
                cursor.resize(static_cast<size_t>(Q));
#pragma omp for schedule(dynamic, 1)
                for (int b = 0; b < blocks; ++b) {
                    std::copy(cells.Group(b), cells.Group(b) + Q, cursor.begin());
                    for (int k = cells.BlockStart(b), end = cells.BlockStart(b + 1); k < end; ++k) {
                        const hvpexVec3 p = point(first[k]);
                        if (!InReach(p)) continue;
                        const uint64_t key = keyOf(p);
                        nearItems[cursor[PartOf(key, cells.bits)]++] = NearItem{p.x, p.y, p.z, key, -1};
                    }
                }
                // A pair in one cell shows when its second point goes in; a pair in two cells is within the
                // reach box of either point, which then crosses a cell border: those boxes look into the
                // other cells once every table is filled.
                auto within = [&](size_t e, int j) {
                    const NearItem &p = nearItems[e], &o = nearItems[j];
                    return std::fabs(p.x - o.x) < kSamePointTol && std::fabs(p.y - o.y) < kSamePointTol &&
                           std::fabs(p.z - o.z) < kSamePointTol;
                };
#pragma omp for schedule(dynamic, 1)
                for (int k = 0; k < hvpexLaneTurns(Q, lanes); ++k) {
                    const int q = static_cast<int>(hvpexLanePiece(k, Q, lanes));
                    if (q < 0) continue;
                    Slot* slots = table + tableAt[q];
                    const size_t mask = tableAt[q + 1] - tableAt[q] - 1;
                    std::fill(slots, slots + mask + 1, Slot{0, -1});
                    for (int b = 0; b < blocks && !near; ++b)
                        for (size_t e = cells.Group(b)[q], end = cells.Group(b)[q + 1]; e < end && !near;
                             ++e) {
                            size_t s = nearItems[e].key & mask;
                            while (slots[s].head >= 0 && slots[s].key != nearItems[e].key)
                                s = (s + 1) & mask;
                            slots[s].key = nearItems[e].key;
                            for (int j = slots[s].head; j >= 0; j = nearItems[j].next)
                                if (within(e, j)) near = 1;
                            nearItems[e].next = slots[s].head;
                            slots[s].head = static_cast<int>(e);
                        }
                }
#pragma omp for schedule(dynamic, 1)
                for (int b = 0; b < blocks; ++b) {
                    for (size_t e = cells.Group(b)[0], end = cells.Group(b)[Q]; e < end && !near; ++e) {
                        const NearItem& p = nearItems[e];
                        const int64_t lo[3] = {CellOf(p.x - reach), CellOf(p.y - reach), CellOf(p.z - reach)};
                        const int64_t hi[3] = {CellOf(p.x + reach), CellOf(p.y + reach), CellOf(p.z + reach)};
                        if (lo[0] == hi[0] && lo[1] == hi[1] && lo[2] == hi[2]) continue;
                        // Of a pair in two cells, the point in the later cell (by z, then y, then x) looks
                        // into the earlier one: the other point's box reaches back, so every pair is still
                        // seen.
                        const int64_t own[3] = {CellOf(p.x), CellOf(p.y), CellOf(p.z)};
                        auto earlier = [&own](int64_t cx, int64_t cy, int64_t cz) {
                            return cz != own[2] ? cz < own[2] : cy != own[1] ? cy < own[1] : cx < own[0];
                        };
                        for (int64_t cz = lo[2]; cz <= own[2]; ++cz)
                            for (int64_t cy = lo[1]; cy <= hi[1]; ++cy)
                                for (int64_t cx = lo[0]; cx <= hi[0]; ++cx) {
                                    if (!earlier(cx, cy, cz)) continue;
                                    const uint64_t key = CellKey(cx, cy, cz);
                                    if (key == nearItems[e].key)
                                        continue; // its own cell was checked as it went in
                                    for (int j = find(key).head; j >= 0; j = nearItems[j].next)
                                        if (within(e, j)) near = 1;
                                }
                    }
                }
                // Done with the items and tables, each thread hands back its share of the block's pages (the
                // caller's room is the caller's to keep).
                if (scratch.block)
                    hvpexReleasePageShare(scratch.block.get(), scratch.bytes, omp_get_thread_num(),
                                          omp_get_num_threads());
            }
        }
        scratch.block.reset();
        if (unfilled.load()) return Outcome::kUnfilled;
        if (collided.load()) return Outcome::kKeysShared;
        return near == 0 ? Outcome::kMerged : Outcome::kNear;
    }
};
