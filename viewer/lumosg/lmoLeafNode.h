#pragma once

#include "lmoHierarchyNode.h"

#include <vector>

class lmoDataNode;

// A leaf holding an ordered list of geometry nodes, one reference held per entry.
class lmoLeafNode : public lmoHierarchyNode {
public:
    lmoLeafNode();
    lmoLeafNode(const lmoLeafNode& other);
    lmoLeafNode& operator=(const lmoLeafNode& other);
    ~lmoLeafNode() override;

    // Draws every data node in list order with the same mode, mask and state.
    EnumLumoError OnDraw(EnumLumoDrawWhat mode, unsigned char mask, const lmoBaseState* state) override;

    virtual EnumLumoError AddData(lmoDataNode* data);
    virtual EnumLumoError RemoveData(lmoDataNode* data);
    virtual EnumLumoError RemoveAllData();

private:
    std::vector<lmoDataNode*> m_data;
};
