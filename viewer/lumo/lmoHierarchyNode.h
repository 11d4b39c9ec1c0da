#pragma once

#include "lmoBaseNode.h"

#include <cstdint>
#include <cstdio>

class lmoBaseTransform;

// A node of the graph's hierarchy: adds a modelling transform (one reference held) and a user
// type, which decides whether the node names itself during picking.
//
// GL selection names are 32 bits wide, so a node is named by a 32-bit pick name of its own,
// unique among live nodes, and hits are turned back into nodes through FromPickName.
class lmoHierarchyNode : public lmoBaseNode {
public:
    ~lmoHierarchyNode() override;

    // Applies the transform; when mask & user type is not 0 pushes the node's pick name and
    // widens the mask to 255 so that every named descendant is pushed too.
    EnumLumoError Draw(EnumLumoDrawWhat mode, unsigned char mask, const lmoBaseState* parent) override;

    virtual lmoBaseTransform* GetTransform() const;
    virtual EnumLumoError SetTransform(lmoBaseTransform* transform);
    virtual unsigned char GetUserType() const;
    virtual EnumLumoError SetUserType(unsigned char type);
    // Debug hook; writes nothing.
    virtual void dump(FILE* file, unsigned long indent);

    std::uint32_t GetPickName() const { return m_pickName; }
    // The live node with that pick name, or null (never 0, or a node since deleted).
    static lmoHierarchyNode* FromPickName(std::uint32_t name);

protected:
    lmoHierarchyNode();
    lmoHierarchyNode(const lmoHierarchyNode& other);
    lmoHierarchyNode& operator=(const lmoHierarchyNode& other);

private:
    lmoBaseTransform* m_transform = nullptr;
    unsigned char m_userType = 255;
    std::uint32_t m_pickName;
};
