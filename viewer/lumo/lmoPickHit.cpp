/*
 * Walks the hit records GL leaves in a selection buffer and keeps the nearest one that names a
 * suitable live node.
 */
#include "lmoPickHit.h"

#include "lmoHierarchyNode.h"

bool lmoPickHit::FindNearest(const std::uint32_t* buffer, int size, int hits, unsigned char mask,
                             lmoPickHit& out) {
    if (!buffer || size <= 0 || hits < 1) return false;
    const auto end = static_cast<long>(size);
    bool found = false;
    long at = 0;
    for (int record = 0; record < hits; ++record) {
        // A record is a name count, two depths and then the names, so one with two names takes
        // five ints. A record cut off by the buffer's end stops the scan.
        if (at + 3 > end) break;
        const std::uint32_t names = buffer[at];
        const std::uint32_t minDepth = buffer[at + 1];
        const std::uint32_t maxDepth = buffer[at + 2];
        const long first = at + 3;
        const long last = first + static_cast<long>(names);
        if (last > end) break;
        // Moves on before the tests below, so skipped records are stepped over too.
        at = last;
        if (names == 0 || (found && minDepth >= out.minDepth)) continue;
        lmoHierarchyNode* match = nullptr;
        for (long i = first; i < last; ++i) {
            lmoHierarchyNode* node = lmoHierarchyNode::FromPickName(buffer[i]);
            // GL writes names from the bottom of the stack up, so the last match is the innermost
            // node.
            if (node && (node->GetUserType() & mask) != 0) match = node;
        }
        if (!match) continue;
        found = true;
        out.node = match;
        out.minDepth = minDepth;
        out.maxDepth = maxDepth;
    }
    return found;
}
