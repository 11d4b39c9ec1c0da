#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "hvpexCompactList.h"
#include "hvpexCursorList.h"
#include "hvpexDoubleArray.h"
#include "hvpexLargeBuffer.h"
#include "hvpexPairArray.h"
#include "hvpexPtrArray.h"

namespace {

void* P(intptr_t v) {
    return reinterpret_cast<void*>(v);
}

TEST(GrowArray, CapacityFollowsTheGrowthTable) {
    // Capacities at which the array is full, from the growth rule worked by hand.
    const int capacities[] = {10, 11, 15, 22, 32, 44, 58, 74, 93, 115, 141, 172, 209};
    const int steps[] = {1, 4, 7, 10, 12, 14, 16, 19, 22, 26, 31, 37};
    hvpexPtrArray a;
    EXPECT_EQ(a.GetCapacity(), 10);
    EXPECT_EQ(a.GetStep(), 1);
    int next = 0;
    for (int n = 1; n <= 209; ++n) {
        a.Add(P(n));
        if (n > capacities[next]) ++next;
        ASSERT_EQ(a.GetCapacity(), capacities[next]) << "after " << n << " adds";
        if (next < 12) {
            ASSERT_EQ(a.GetStep(), steps[next]) << "after " << n;
        }
    }
    for (int n = 0; n < 209; ++n)
        ASSERT_EQ(a[n], P(n + 1));
}

// Space made in one step leaves the array as that many Adds would, whatever it held before.
TEST(GrowArray, SpaceForManyIsAsManyAdds) {
    for (int before : {0, 3, 10, 11, 40})
        for (int n : {0, 1, 5, 12, 100, 5000}) {
            SCOPED_TRACE(testing::Message() << before << " then " << n);
            hvpexPtrArray added, spaced;
            for (int i = 0; i < before; ++i) {
                added.Add(P(i + 1));
                spaced.Add(P(i + 1));
            }
            for (int i = 0; i < n; ++i)
                added.Add(P(before + i + 1));
            void** at = spaced.AddSpace(n);
            for (int i = 0; i < n; ++i)
                at[i] = P(before + i + 1);
            ASSERT_EQ(spaced.GetCount(), added.GetCount());
            EXPECT_EQ(spaced.GetCapacity(), added.GetCapacity());
            EXPECT_EQ(spaced.GetStep(), added.GetStep());
            for (int i = 0; i < added.GetCount(); ++i)
                ASSERT_EQ(spaced[i], added[i]);
        }
}

TEST(GrowArray, EleventhAddGrowsToElevenTwelfthToFifteen) {
    hvpexDoubleArray a;
    for (int i = 0; i < 11; ++i)
        a.Add(i);
    EXPECT_EQ(a.GetCapacity(), 11);
    EXPECT_EQ(a.GetStep(), 4);
    a.Add(11);
    EXPECT_EQ(a.GetCapacity(), 15);
    EXPECT_EQ(a.GetStep(), 7);
}

TEST(GrowArray, ResetReturnsToTheInitialState) {
    hvpexPtrArray a;
    for (int i = 0; i < 20; ++i)
        a.Add(P(i + 1));
    ASSERT_EQ(a.GetCapacity(), 22);
    a.Reset();
    EXPECT_EQ(a.GetCapacity(), 10);
    EXPECT_EQ(a.GetStep(), 1);
    EXPECT_EQ(a.GetCount(), 0);
    EXPECT_EQ(a.GetBuffer()[0], nullptr);
}

TEST(GrowArray, RemoveAtRejectsOutOfRangeAndShiftsDown) {
    hvpexPtrArray a;
    for (int i = 1; i <= 4; ++i)
        a.Add(P(i));
    EXPECT_EQ(a.RemoveAt(4), 0);
    EXPECT_EQ(a.RemoveAt(-1), 0);
    EXPECT_EQ(a.GetCount(), 4);
    EXPECT_EQ(a.RemoveAt(1), 1);
    ASSERT_EQ(a.GetCount(), 3);
    EXPECT_EQ(a[0], P(1));
    EXPECT_EQ(a[1], P(3));
    EXPECT_EQ(a[2], P(4));
    EXPECT_EQ(a.RemoveAt(2), 1);
    EXPECT_EQ(a.GetCount(), 2);
    EXPECT_EQ(a.Remove(P(3)), 1);
    EXPECT_EQ(a.Remove(P(42)), 0);
    EXPECT_EQ(a.GetCount(), 1);
    EXPECT_EQ(a.GetAt(5), nullptr);
}

TEST(GrowArray, CopyFromTakesCapacityStepAndElements) {
    hvpexPairArray src;
    for (int i = 0; i < 12; ++i)
        src.Add(i, -i);
    hvpexPairArray dst;
    dst.Add(7, 7);
    dst.CopyFrom(src);
    EXPECT_EQ(dst.GetCount(), 12);
    EXPECT_EQ(dst.GetCapacity(), src.GetCapacity());
    EXPECT_EQ(dst.GetStep(), src.GetStep());
    EXPECT_EQ(dst[11].a, 11);
    EXPECT_EQ(dst[11].b, -11);
    EXPECT_NE(dst.GetBuffer(), src.GetBuffer());
    hvpexPtrArray x, y;
    x.Add(P(1));
    y.Add(P(2));
    y.AppendAll(x);
    ASSERT_EQ(y.GetCount(), 2);
    EXPECT_EQ(y[1], P(1));
    static_assert(!std::is_copy_constructible_v<hvpexPtrArray>, "arrays are not shallow-copyable");
}

TEST(CursorList, PositioningKeepsTheIndexOnTheNode) {
    hvpexCursorList list;
    EXPECT_EQ(list.GetAt(0), nullptr);
    list.InsertAfterCursor(P(1));
    EXPECT_EQ(list.GetCount(), 1);
    EXPECT_EQ(list.GetCursorIndex(), 0);
    list.InsertAfterCursor(P(2));
    list.InsertAfterCursor(P(3));
    ASSERT_NE(list.GetAt(5), nullptr);
    EXPECT_EQ(list.GetAt(5)->element, P(3));
    EXPECT_EQ(list.GetCursorIndex(), 2);
    EXPECT_EQ(list.GetAt(-1)->element, P(1));
    EXPECT_EQ(list.GetCursorIndex(), 0);
    EXPECT_EQ(list.GetAt(1)->element, P(2));
    EXPECT_EQ(list.Prev()->element, P(1));
    EXPECT_EQ(list.Prev(), nullptr);
    EXPECT_EQ(list.GetCursorIndex(), 0);
    // Insert in the middle: after element 1.
    list.InsertAfterCursor(P(9));
    EXPECT_EQ(list.GetCursorIndex(), 1);
    const intptr_t order[] = {1, 9, 2, 3};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(list.GetAt(i)->element, P(order[i]));
}

TEST(CursorList, RemoveCurrentAtTailMovesBack) {
    hvpexCursorList list;
    list.InsertAfterCursor(P(1));
    list.InsertAfterCursor(P(2));
    list.SeekTail();
    list.RemoveCurrent();
    EXPECT_EQ(list.GetCount(), 1);
    EXPECT_EQ(list.GetCursorIndex(), 0);
    EXPECT_EQ(list.GetCursor()->element, P(1));
    list.RemoveEach();
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_EQ(list.GetCursorIndex(), -1);
    EXPECT_EQ(list.GetCursor(), nullptr);
}

TEST(FacetQueue, FirstInFirstOut) {
    hvpexFacetQueue q;
    EXPECT_TRUE(q.IsEmpty());
    q.Push(P(1));
    q.Push(P(2));
    q.Push(P(3));
    for (intptr_t v : {1, 2, 3}) {
        ASSERT_FALSE(q.IsEmpty());
        EXPECT_EQ(q.Head(), P(v));
        q.Pop();
    }
    EXPECT_TRUE(q.IsEmpty());
    EXPECT_EQ(q.Head(), nullptr);
}

} // namespace

// The incidence list keeps insertion order through growth, exact reserves and removals, and an empty or
// cleared list reads as empty.
TEST(CompactList, OrderCountAndRemovalThroughGrowth) {
    int items[20];
    hvpexCompactList<int> list;
    EXPECT_EQ(list.Count(), 0u);
    EXPECT_EQ(list.begin(), list.end());
    EXPECT_EQ(list.IndexOf(&items[0]), -1);
    EXPECT_EQ(list.RemoveAt(0), 0);
    list.Reserve(3);
    EXPECT_EQ(list.Count(), 0u);
    for (int i = 0; i < 20; ++i)
        list.Add(&items[i]);
    ASSERT_EQ(list.Count(), 20u);
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(list.At(static_cast<uint32_t>(i)), &items[i]);
    EXPECT_EQ(list.RemoveAt(20), 0);
    EXPECT_EQ(list.RemoveAt(-1), 0);
    EXPECT_EQ(list.RemoveAt(list.IndexOf(&items[5])), 1);
    EXPECT_EQ(list.RemoveAt(list.IndexOf(&items[19])), 1);
    list.Reserve(2); // never shrinks
    ASSERT_EQ(list.Count(), 18u);
    int expected = 0;
    for (int* p : list) {
        if (expected == 5) ++expected;
        EXPECT_EQ(p, &items[expected++]);
    }
    list.Clear();
    EXPECT_EQ(list.Count(), 0u);
    list.Add(&items[7]);
    EXPECT_EQ(list.IndexOf(&items[7]), 0);
}

// Lists placed in room of their owner's: filled in place, moved to a block of their own when they outgrow
// it or when the room is to go, and never freed or grown in place (ASan would report it).
TEST(CompactList, PlacedListsStayInTheirRoomUntilTheyLeaveIt) {
    int items[8];
    using List = hvpexCompactList<int>;
    const size_t words = (List::BlockBytes(3) + List::BlockBytes(2)) / sizeof(uint64_t);
    std::vector<uint64_t> room(words, 0);
    const void* lo = room.data();
    const void* hi = room.data() + words;
    auto inRoom = [&](const List& l) { return l.begin() && l.begin() >= lo && l.begin() < hi; };
    List a, b, c;
    a.Add(&items[7]); // an own block, dropped by the placement
    a.Place(room.data(), 3);
    b.Place(room.data() + List::BlockBytes(3) / sizeof(uint64_t), 2);
    EXPECT_EQ(a.Count(), 0u);
    for (int i = 0; i < 3; ++i)
        a.Add(&items[i]);
    b.Add(&items[3]);
    b.Add(&items[4]);
    EXPECT_TRUE(inRoom(a));
    EXPECT_TRUE(inRoom(b));
    EXPECT_EQ(a.RemoveAt(a.IndexOf(&items[1])), 1);
    a.Add(&items[5]); // room for it again where the removed one was
    EXPECT_TRUE(inRoom(a));
    b.Add(&items[6]); // outgrows its room
    EXPECT_FALSE(inRoom(b));
    c.Place(room.data(), 0); // no room asked: an empty list of no block
    EXPECT_EQ(c.begin(), nullptr);
    a.MoveOut(hi, static_cast<const uint64_t*>(hi) + 1); // another room: stays
    EXPECT_TRUE(inRoom(a));
    a.MoveOut(lo, hi);
    EXPECT_FALSE(inRoom(a));
    std::fill(room.begin(), room.end(), ~0ull); // what the room held no longer matters
    const int* aWant[] = {&items[0], &items[2], &items[5]};
    const int* bWant[] = {&items[3], &items[4], &items[6]};
    ASSERT_EQ(a.Count(), 3u);
    ASSERT_EQ(b.Count(), 3u);
    for (uint32_t i = 0; i < 3; ++i) {
        EXPECT_EQ(a.At(i), aWant[i]);
        EXPECT_EQ(b.At(i), bWant[i]);
    }
    List d;
    d.Place(room.data(), 1);
    d.MoveOut(lo, hi); // empty: nothing to keep
    EXPECT_EQ(d.Count(), 0u);
    d.Place(room.data(), 2);
    d.Add(&items[0]);
    d.Clear(); // leaves the room alone
    EXPECT_EQ(d.Count(), 0u);
}

// A list placed whole counts its capacity at once and holds what is written through the pointer it gives,
// in its room until it outgrows it; no capacity gives no list.
TEST(CompactList, WholePlacedListsHoldWhatIsWrittenThroughThem) {
    int items[4];
    using List = hvpexCompactList<int>;
    std::vector<uint64_t> room(List::BlockBytes(3) / sizeof(uint64_t), ~0ull);
    List a, none;
    int** at = a.PlaceWhole(room.data(), 3);
    ASSERT_NE(at, nullptr);
    EXPECT_EQ(a.Count(), 3u);
    for (int i = 0; i < 3; ++i)
        *at++ = &items[i];
    const void* lo = room.data();
    const void* hi = room.data() + room.size();
    EXPECT_EQ(static_cast<const void*>(a.begin()), static_cast<const char*>(lo) + List::BlockBytes(0));
    a.Add(&items[3]); // outgrows its room
    EXPECT_FALSE(static_cast<const void*>(a.begin()) >= lo && static_cast<const void*>(a.begin()) < hi);
    ASSERT_EQ(a.Count(), 4u);
    for (uint32_t i = 0; i < 4; ++i)
        EXPECT_EQ(a.At(i), &items[i]);
    EXPECT_EQ(none.PlaceWhole(room.data(), 0), nullptr);
    EXPECT_EQ(none.Count(), 0u);
}

// A batch is made in the room reserved for it, whose bytes were the caller's until then; single objects
// fill the room's rest. A room that a batch does not take is freed by the next batch, the next reserve or
// the arena's end (the sanitizer build reports a leak or a double free).
TEST(Arena, BatchTakesTheRoomReservedForIt) {
    static int alive = 0;
    struct Item {
        explicit Item(int v) : value(v) { ++alive; }
        ~Item() { --alive; }
        int value;
    };
    {
        hvpexArena<Item> arena;
        void* room = arena.Reserve(100);
        ASSERT_NE(room, nullptr);
        std::memset(room, 0xAB, 100 * sizeof(Item));
        auto make = [](int n) {
            return [n](Item* items) {
                for (int k = 0; k < n; ++k)
                    new (items + k) Item(k);
            };
        };
        Item* batch = arena.MakeBatch(60, make(60));
        EXPECT_EQ(static_cast<void*>(batch), room);
        EXPECT_EQ(batch[59].value, 59);
        EXPECT_EQ(arena.Make(7), batch + 60);
        void* small = arena.Reserve(10);
        Item* larger = arena.MakeBatch(20, make(20));
        EXPECT_NE(static_cast<void*>(larger), small);
        EXPECT_EQ(larger[19].value, 19);
        arena.Reserve(5);
        arena.Reserve(8);
        EXPECT_EQ(arena.Reserve(0), nullptr);
        arena.Reserve(3);
        EXPECT_EQ(alive, 81);
    }
    EXPECT_EQ(alive, 0);
}

// Arrays on either side of the size handed back on all threads, of sizes that end inside a page: each is
// freed (the allocator checks its own words as it frees) and the blocks allocated beside it keep their
// contents.
TEST(LargeBuffer, FreesArraysOfEverySizeAndLeavesOthersAlone) {
    for (size_t n : {size_t(0), size_t(1), size_t(1000), (size_t(1) << 18) - 1, (size_t(3) << 20) + 5}) {
        SCOPED_TRACE(n);
        std::unique_ptr<int[]> before(new int[1024]), data(new int[n]), after(new int[1024]);
        for (int i = 0; i < 1024; ++i)
            before[i] = after[i] = i;
        for (size_t i = 0; i < n; ++i)
            data[i] = 7;
        hvpexFreeLarge(data, n);
        EXPECT_EQ(data, nullptr);
        for (int i = 0; i < 1024; ++i)
            ASSERT_TRUE(before[i] == i && after[i] == i) << i;
    }
}

namespace {

// Which page table's range the byte at an address lies in, worked out apart from the stretches.
uintptr_t RangeOf(uintptr_t address) {
    return address >> 21;
}

struct StretchCase {
    uintptr_t at;
    size_t itemBytes;
    long long n, least;
};

} // namespace

// Stretches checked item by item against the range each item starts in: in order, covering every item
// once, each stretch within one range, whole ranges unless cut for `least`, cut parts as even as can be.
TEST(LargeBuffer, PageStretchesHoldTheItemsThatStartInOneRange) {
    const StretchCase cases[] = {
        {0x7f1234001010, 144, 1276800, 16}, // a facet room: many ranges, none cut
        {0x7f1234200000, 64, 1 << 20, 16},  // starting on a range edge
        {0x7f1234001010, 8, 3 << 17, 16},   // 3 MB in two ranges, cut to make 16 stretches
        {0x7f1234001010, 3 << 20, 5, 1},    // items larger than a range leave empty stretches
        {0x7f12341ffff8, 16, 1, 8},         // one item across an edge
        {0x7f1234001010, 4, 0, 8},
    };
    for (const StretchCase& c : cases) {
        SCOPED_TRACE(c.n);
        const hvpexPageStretches s(P(static_cast<intptr_t>(c.at)), c.itemBytes, c.n, c.least);
        auto rangeOfItem = [&](long long i) {
            return RangeOf(c.at + static_cast<uintptr_t>(i) * c.itemBytes);
        };
        // The ranges the array's bytes reach into: a range after the last item's start counts too.
        const uintptr_t lastByte = c.at + static_cast<uintptr_t>(c.n) * c.itemBytes - 1;
        const long long ranges =
            c.n == 0 ? 0 : static_cast<long long>(RangeOf(lastByte) - rangeOfItem(0) + 1);
        const bool cut = ranges < c.least;
        EXPECT_EQ(s.Count(), c.n == 0 ? 0 : cut ? ranges * ((c.least + ranges - 1) / ranges) : ranges);
        EXPECT_EQ(s.Begin(0), 0);
        EXPECT_EQ(s.Begin(s.Count()), c.n);
        long long lastRange = -1;
        for (long long k = 0; k < s.Count(); ++k) {
            ASSERT_LE(s.Begin(k), s.End(k));
            if (s.Begin(k) == s.End(k)) continue;
            const long long r = static_cast<long long>(rangeOfItem(s.Begin(k)) - rangeOfItem(0));
            ASSERT_EQ(rangeOfItem(s.End(k) - 1), rangeOfItem(s.Begin(k))) << k;
            if (cut) {
                ASSERT_GE(r, lastRange) << k;
            } else {
                ASSERT_GT(r, lastRange) << k;
            }
            lastRange = r;
        }
        // The parts of a cut range, the stretches k * cuts .. k * cuts + cuts - 1, differ by an item at most.
        const long long cuts = ranges > 0 ? s.Count() / ranges : 1;
        for (long long r = 0; cut && r < ranges; ++r) {
            long long smallest = c.n, largest = 0;
            for (long long k = r * cuts; k < (r + 1) * cuts; ++k) {
                smallest = std::min(smallest, s.End(k) - s.Begin(k));
                largest = std::max(largest, s.End(k) - s.Begin(k));
            }
            EXPECT_LE(largest - smallest, 1) << r;
        }
        // A range's first item always opens a stretch: an item at a range edge is never left behind.
        for (long long i = 1; i < c.n; ++i)
            if (rangeOfItem(i) != rangeOfItem(i - 1)) {
                bool opens = false;
                for (long long k = 0; k <= s.Count() && !opens; ++k)
                    opens = s.Begin(k) == i;
                ASSERT_TRUE(opens) << i;
            }
    }
}

// A static split's shares: the even split where shares are short, else edges on range edges within half a
// range of the even split.
TEST(LargeBuffer, ThreadSharesEndOnRangeEdgesNearTheEvenSplit) {
    const StretchCase cases[] = {
        {0x7f1234001010, 144, 1276800, 1}, // 88 ranges
        {0x7f1234001010, 64, 1276800, 1},  // 39 ranges
        {0x7f1234001010, 8, 1 << 20, 1},   // 5 ranges: short shares for all but two threads
        {0x7f1234001010, 4, 7, 1},         {0x7f1234001010, 4, 0, 1},
    };
    for (const StretchCase& c : cases)
        for (int team : {1, 2, 3, 8, 15}) {
            SCOPED_TRACE(testing::Message() << c.n << " items, " << team << " threads");
            const hvpexPageStretches s(P(static_cast<intptr_t>(c.at)), c.itemBytes, c.n);
            auto address = [&](long long i) { return c.at + static_cast<uintptr_t>(i) * c.itemBytes; };
            const long long ranges =
                c.n == 0 ? 0 : static_cast<long long>(RangeOf(address(c.n - 1)) - RangeOf(address(0)) + 1);
            EXPECT_EQ(s.ShareBegin(0, team), 0);
            EXPECT_EQ(s.ShareBegin(team, team), c.n);
            for (int t = 1; t < team; ++t) {
                const long long even = c.n * t / team, edge = s.ShareBegin(t, team);
                ASSERT_LE(s.ShareBegin(t - 1, team), edge);
                if (ranges < 2LL * team) {
                    EXPECT_EQ(edge, even) << t;
                    continue;
                }
                EXPECT_NE(RangeOf(address(edge)), RangeOf(address(edge - 1))) << t;
                const double off = static_cast<double>(address(edge)) - static_cast<double>(address(even));
                EXPECT_LE(std::abs(off), (1 << 20) + c.itemBytes) << t;
            }
        }
}

TEST(LargeBuffer, LanesTakeEveryStretchOnceFarApartFirst) {
    for (long long n : {0LL, 1LL, 7LL, 40LL, 88LL})
        for (int lanes : {1, 3, 8}) {
            SCOPED_TRACE(testing::Message() << n << " ranges, " << lanes << " lanes");
            // One item a range: the stretches are the items.
            const hvpexPageStretches s(P(0x7f1234000000), size_t(1) << 21, n, 1);
            ASSERT_EQ(s.Count(), n);
            std::vector<int> taken(static_cast<size_t>(n), 0);
            const long long per = (n + lanes - 1) / lanes;
            for (long long k = 0; k < s.LaneSlots(lanes); ++k) {
                const long long at = s.LaneStretch(k, lanes);
                if (at < 0) continue;
                ASSERT_LT(at, n);
                ++taken[static_cast<size_t>(at)];
                if (k < lanes) {
                    EXPECT_EQ(at, k * per); // the lanes' first stretches, a lane apart
                }
            }
            for (long long i = 0; i < n; ++i)
                ASSERT_EQ(taken[static_cast<size_t>(i)], 1) << i;
        }
}

// The parallel passes give every item to exactly one thread: the first adds 1 to each item, the second 2
// (a gap or an item taken twice leaves another sum; ThreadSanitizer sees a race).
TEST(LargeBuffer, ParallelPassesTakeEveryItemOnce) {
    // The last two reach over fewer page tables than 2 x 8 (ranges cut, even shares) and over more.
    for (long long n : {0LL, 5LL, 70000LL, 3LL << 20, 9LL << 20}) {
        SCOPED_TRACE(n);
        std::vector<int32_t> seen(static_cast<size_t>(n), 0);
        const hvpexPageStretches stretches(seen.data(), sizeof(int32_t), n, 16);
        hvpexPageStretchesParallel(stretches, 8, [&](long long begin, long long end) {
            for (long long i = begin; i < end; ++i)
                ++seen[static_cast<size_t>(i)];
        });
        hvpexPageParallelFor(seen.data(), sizeof(int32_t), n, 8,
                             [&](long long i) { seen[static_cast<size_t>(i)] += 2; });
        for (long long i = 0; i < n; ++i)
            ASSERT_EQ(seen[static_cast<size_t>(i)], 3) << i;
    }
}

// Every thread's share of a release and of a touch, taken in turn, and a touch shared by a region's threads:
// each reaches every whole page and nothing outside the block (the release zeroes a page it hands back, the
// touch a byte of each page).
TEST(LargeBuffer, PageSharesReachEveryPageAndNothingElse) {
    const size_t page = hvpexPageSize();
    for (size_t bytes : {(size_t(9) << 20) + 100, (size_t(40) << 20) + 100})
        for (int team : {2, 3, 8, 13}) {
            SCOPED_TRACE(testing::Message() << bytes << " bytes, " << team << " threads");
            std::vector<unsigned char> block(bytes + 2 * page + 8, 7);
            unsigned char* data = block.data() + 2 * page - 16; // a block starts inside a page
            const uintptr_t at = reinterpret_cast<uintptr_t>(data);
            for (int t = 0; t < team; ++t)
                hvpexReleasePageShare(data, bytes, t, team);
            const size_t from = (at + page - 1) / page * page - at, to = (at + bytes) / page * page - at;
            for (size_t i = 0; i < block.size(); ++i) {
                const size_t off = i - static_cast<size_t>(data - block.data());
                const bool whole =
                    data - block.data() <= static_cast<ptrdiff_t>(i) && off >= from && off < to;
                ASSERT_EQ(block[i], whole ? 0 : 7) << i;
            }
            auto expectTouched = [&] {
                for (size_t i = 0; i < block.size(); ++i) {
                    const ptrdiff_t off = static_cast<ptrdiff_t>(i) - (data - block.data());
                    const bool touched = off >= 0 && off < static_cast<ptrdiff_t>(bytes) && off % 4096 == 0;
                    ASSERT_EQ(block[i], touched ? 0 : 7) << i;
                }
            };
            std::fill(block.begin(), block.end(), 7);
            for (int t = 0; t < team; ++t)
                hvpexTouchPageShare(data, bytes, t, team);
            expectTouched();
            // The same pages when the region's threads take them as they come free.
            std::fill(block.begin(), block.end(), 7);
#pragma omp parallel num_threads(team)
            hvpexTouchPagesShared(data, bytes);
            expectTouched();
        }
}
