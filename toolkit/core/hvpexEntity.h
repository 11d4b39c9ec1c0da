#pragma once

#include "hvpexBox.h"

// Root of every toolkit entity (bodies, faces, facets, vertices, 2D points and triangles).
class hvpexEntity {
public:
    virtual ~hvpexEntity() = default;
    virtual int IsSame(hvpexEntity* other) = 0;
    virtual int IsInBox(const hvpexBox& box) = 0;
    virtual double GetValue() = 0;
    virtual double GetDisplayValue() = 0;
    virtual void GetBoundingBox(hvpexBox& out) = 0;
    // Entities that are single points give them here, so point indexes can skip the box test.
    virtual const double* GetPointCoords() { return nullptr; }
};
