#pragma once

#include <cstdint>

class lmoHierarchyNode;

// The nearest hit of a selection-mode pick, as the view's selectors and the camera read it.
struct lmoPickHit {
    lmoHierarchyNode* node = nullptr;
    std::uint32_t minDepth = 0; // 0 .. 2^32 - 1
    std::uint32_t maxDepth = 0;

    // Scans `hits` OpenGL hit records in `buffer` (of `size` ints). Records without names are
    // skipped, and so are records none of whose named nodes has a user type sharing a bit with
    // `mask`; of the rest the one with the smallest minimum depth wins, the earlier one on a
    // tie, and inside it the last such node. False when nothing qualifies (also for hits < 1,
    // the overflow case).
    static bool FindNearest(const std::uint32_t* buffer, int size, int hits, unsigned char mask,
                            lmoPickHit& out);
};
