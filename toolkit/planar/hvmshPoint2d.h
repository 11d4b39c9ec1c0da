#pragma once

#include <vector>

#include "hvpexEntity.h"

class hvmshTriangle2d;

// A point of the 2D triangulation, with the triangles that use it as a corner.
class hvmshPoint2d : public hvpexEntity {
public:
    hvmshPoint2d(double x, double y) : m_xyz{x, y, 0.0} {}
    ~hvmshPoint2d() override = default;
    hvmshPoint2d(const hvmshPoint2d&) = delete;
    hvmshPoint2d& operator=(const hvmshPoint2d&) = delete;

    // Both coordinates closer than kSamePointTol.
    int IsSame(hvpexEntity* other) override;
    int IsInBox(const hvpexBox& box) override;
    double GetValue() override { return 0.0; }
    double GetDisplayValue() override { return 0.0; }
    void GetBoundingBox(hvpexBox& out) override;
    const double* GetPointCoords() override { return m_xyz; }

    int SameAs(const hvmshPoint2d& o) const { return SameAs(o.m_xyz[0], o.m_xyz[1]); }
    int SameAs(double x, double y) const;

    double GetX() const { return m_xyz[0]; }
    double GetY() const { return m_xyz[1]; }
    // Local target edge length; -1 marks a candidate to delete.
    double GetSize() const { return m_size; }
    void SetSize(double size) { m_size = size; }
    int IsAuxiliary() const { return m_auxiliary; }
    int IsBoundary() const { return m_boundary; }
    void SetBoundary(int b) { m_boundary = b; }
    const std::vector<hvmshTriangle2d*>& GetTriangles() const { return m_triangles; }

private:
    friend class hvmshTriangle2d;
    friend class hvmshTriangulation2d;

    double m_size = 0.0;
    std::vector<hvmshTriangle2d*> m_triangles;
    double m_xyz[3];
    int m_auxiliary = 0;
    int m_boundary = 0;
    int m_slot = -1; // position in the mesh's point store; -1 while not in the mesh
};
