#pragma once

#include <vector>

#include "hvpexEntity.h"

class hvmshPoint2d;

// A triangle of the 2D triangulation; neighbour i lies across the edge opposite corner i.
class hvmshTriangle2d : public hvpexEntity {
public:
    // Registers itself with its corners; the neighbours start null.
    hvmshTriangle2d(hvmshPoint2d* a, hvmshPoint2d* b, hvmshPoint2d* c);
    // Leaves the triangle lists of its corners.
    ~hvmshTriangle2d() override;
    hvmshTriangle2d(const hvmshTriangle2d&) = delete;
    hvmshTriangle2d& operator=(const hvmshTriangle2d&) = delete;

    // Every corner of one is the same point as a corner of the other.
    int IsSame(hvpexEntity* other) override;
    // Overlap with the box widened by kOverlapSlack in x and y.
    int IsInBox(const hvpexBox& box) override;
    double GetValue() override { return 0.0; }
    double GetDisplayValue() override { return 0.0; }
    void GetBoundingBox(hvpexBox& out) override;

    hvmshPoint2d* GetCorner(int i) const { return m_corners[i]; }
    hvmshTriangle2d* GetNeighbour(int i) const { return m_neighbours[i]; }
    // Positive for counter-clockwise corners.
    double SignedArea() const;
    void GetCentroid(double& x, double& y) const;
    int IndexOf(const hvmshPoint2d* p) const;
    int HasCorner(const hvmshPoint2d* p) const { return IndexOf(p) >= 0; }

private:
    friend class hvmshTriangulation2d;
    void SetCorners(hvmshPoint2d* a, hvmshPoint2d* b, hvmshPoint2d* c);

    hvmshPoint2d* m_corners[3];
    hvmshTriangle2d* m_neighbours[3] = {nullptr, nullptr, nullptr};
    std::vector<hvmshPoint2d*> m_candidates;
    int m_slot = -1; // position in the mesh's triangle store
};

// Signed area of (a, b, c), positive counter-clockwise.
double hvmshSignedArea(const hvmshPoint2d& a, const hvmshPoint2d& b, const hvmshPoint2d& c);
