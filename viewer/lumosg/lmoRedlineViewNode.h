#pragma once

#include "lmoBranchNode.h"

class ILumoCameraSnapshot;

// The group of redline annotations made at one camera position: its children are drawn only
// while the camera still stands exactly where the snapshot was taken.
class lmoRedlineViewNode : public lmoBranchNode {
public:
    // Takes ownership of the snapshot.
    explicit lmoRedlineViewNode(ILumoCameraSnapshot* snapshot);
    // The copy gets a snapshot of its own of the same camera position (none when the snapshot
    // is not the library's own kind, which cannot be copied through its interface).
    lmoRedlineViewNode(const lmoRedlineViewNode& other);
    lmoRedlineViewNode& operator=(const lmoRedlineViewNode& other);
    ~lmoRedlineViewNode() override;

    EnumLumoError OnDraw(EnumLumoDrawWhat mode, unsigned char mask, const lmoBaseState* state) override;

    ILumoCameraSnapshot* GetSnapshot() const { return m_snapshot; }
    // 1, 2, 3 ... on successive calls.
    int GetNextRedlineIndex();

protected:
    lmoRedlineViewNode();

private:
    int m_redlineCounter = 0;
    ILumoCameraSnapshot* m_snapshot = nullptr;
};
