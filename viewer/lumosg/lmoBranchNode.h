#pragma once

#include "lmoHierarchyNode.h"

#include <vector>

// A group node: an ordered list of child hierarchy nodes, one reference held per entry.
class lmoBranchNode : public lmoHierarchyNode {
public:
    lmoBranchNode();
    lmoBranchNode(const lmoBranchNode& other);
    lmoBranchNode& operator=(const lmoBranchNode& other);
    ~lmoBranchNode() override;

    // Draws every child in list order with the same mode, mask and state.
    EnumLumoError OnDraw(EnumLumoDrawWhat mode, unsigned char mask, const lmoBaseState* state) override;

    // Refuses a node that is already a child.
    virtual EnumLumoError AddChild(lmoHierarchyNode* node);
    // Appends without the duplicate test: a node pushed twice is drawn twice.
    virtual EnumLumoError PushChild(lmoHierarchyNode* node);
    // Removes the first entry equal to the node.
    virtual EnumLumoError RemoveChild(lmoHierarchyNode* node);
    virtual int GetNumChildren() const;
    virtual EnumLumoError RemoveAllChildren();

    // Null for an index outside 0 .. count - 1.
    lmoHierarchyNode* GetChild(int index) const;

private:
    std::vector<lmoHierarchyNode*> m_children;
};
