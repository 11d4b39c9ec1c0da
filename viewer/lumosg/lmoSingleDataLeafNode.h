#pragma once

#include "lmoHierarchyNode.h"

class lmoDataNode;

// A leaf holding at most one geometry node (one reference held): the body leaf of the model.
class lmoSingleDataLeafNode : public lmoHierarchyNode {
public:
    lmoSingleDataLeafNode();
    lmoSingleDataLeafNode(const lmoSingleDataLeafNode& other);
    lmoSingleDataLeafNode& operator=(const lmoSingleDataLeafNode& other);
    ~lmoSingleDataLeafNode() override;

    EnumLumoError OnDraw(EnumLumoDrawWhat mode, unsigned char mask, const lmoBaseState* state) override;

    // Replaces the data node; null lets go of it.
    virtual EnumLumoError SetData(lmoDataNode* data);
    virtual lmoDataNode* GetData() const;

private:
    lmoDataNode* m_data = nullptr;
};
