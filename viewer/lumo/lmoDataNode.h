#pragma once

#include "lmoBaseNode.h"

#include <cstdio>

// Base of all leaf geometry; concrete data nodes implement OnDraw.
class lmoDataNode : public lmoBaseNode {
public:
    ~lmoDataNode() override;
    // Debug hook; writes nothing.
    virtual void dump(FILE* file, unsigned long indent);

protected:
    lmoDataNode();
    lmoDataNode(const lmoDataNode& other);
    lmoDataNode& operator=(const lmoDataNode& other);
};
