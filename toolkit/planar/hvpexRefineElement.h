#pragma once

#include <cstdint>

#include "hvpexVec3.h"

struct hvpexRefineVertex;
class hvpexRefineEdge;

// Element kinds: 0 triangle, 1 quadrilateral (2 and 3 repeat them); the refiner only makes triangles.
class hvpexRefineElement {
public:
    hvpexRefineElement(hvpexRefineVertex* a, hvpexRefineVertex* b, hvpexRefineVertex* c);

    int CornerCount() const { return (flags & 1u) ? 4 : 3; }
    int Next(int i) const { return (i + 1) % CornerCount(); }
    int Prev(int i) const { return (i + CornerCount() - 1) % CornerCount(); }
    double IdealAngle() const { return (flags & 1u) ? 90.0 : 60.0; }
    // Angle at corner i between the directions to its neighbours, in degrees.
    double CornerAngle(int i) const;
    // 0 for an equilateral triangle, near 1 for a degenerate one.
    double GetSkewness() const;
    // Largest squared edge length over area above 60.
    int IsSliver() const;
    double Area() const;
    // Newell's method over the corners, normalised when longer than 1e-20.
    void ComputeNormal();
    int IndexOf(const hvpexRefineVertex* v) const;
    // Slot of the edge that joins corners a and b.
    int EdgeSlot(int a, int b) const;

    uint32_t flags = 0;
    int index = -1;
    hvpexRefineVertex* corners[4] = {nullptr, nullptr, nullptr, nullptr};
    hvpexRefineEdge* edges[4] = {nullptr, nullptr, nullptr, nullptr}; // edge i joins corner i and Next(i)
    hvpexVec3 normal;
};
