#pragma once

#include "lmoSingleDataLeafNode.h"

class lmoRedlineViewNode;

// One redline annotation; knows the redline view it belongs to (not owned, no reference).
class lmoRedlineNode : public lmoSingleDataLeafNode {
public:
    explicit lmoRedlineNode(lmoRedlineViewNode* view);
    lmoRedlineNode(const lmoRedlineNode& other);
    lmoRedlineNode& operator=(const lmoRedlineNode& other);
    ~lmoRedlineNode() override;

    lmoRedlineViewNode* GetRedlineView() const { return m_view; }

private:
    lmoRedlineViewNode* m_view;
};
