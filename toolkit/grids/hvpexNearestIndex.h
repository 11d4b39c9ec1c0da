#pragma once

#include <cstdint>
#include <vector>

#include "hvpexBox.h"
#include "hvpexVec3.h"

class hvpexKdTreeGrid;
class hvpexLibFacet;

// The kd-tree's nearest-facet search over flat arrays: the nodes in the order the search visits them, each
// with its box as the tree holds it, and the leaves' facets with the boxes of their corners. It visits the
// same nodes and facets in the same order with the same distance as the walk over the tree and takes the
// same facets; it only passes over, without the exact test, facets and subtrees whose corners' box already
// lies too far to be taken. Built from a finalised tree and valid until the tree changes.
class hvpexNearestIndex {
public:
    explicit hvpexNearestIndex(const hvpexKdTreeGrid* tree);
    // As hvpexGrid::FindNearest on the tree: a facet nearer than *d by more than the margin; 1 and *d, *out
    // updated, 0 when none.
    int Find(const hvpexVec3& q, double* d, hvpexLibFacet** out, double margin) const;
    size_t NodeCount() const { return m_nodes.size(); }

private:
    struct Node {
        hvpexBox box;   // the tree's box: the walk's own test
        float reach[6]; // the corners' box of every facet below, rounded outwards
        int32_t end;    // the node after this subtree
        int32_t first;  // leaf: its facets in m_facets, their runs from first / kGroup in m_groups
        int32_t count;  // leaf: how many; -1 on an inner node
    };
    // A leaf's facets in runs of kGroup (the last may be shorter), each with the box of its facets' boxes:
    // most runs of a leaf that the search enters lie too far and are passed over at once.
    static constexpr int kGroup = 4;
    struct Group {
        double lo[3], hi[3];
    };
    struct Facet {
        double lo[3], hi[3]; // the corners' box
        hvpexLibFacet* facet;
    };
    std::vector<Node> m_nodes;
    std::vector<Facet> m_facets;
    std::vector<Group> m_groups;
};
