#pragma once

#include "hvpexEntity.h"
#include "hvpexRectangle.h"
#include "hvpexVec3.h"

// One edge of a section loop: its end points, its 2D line a x + b y + c = 0 when it lies in z = 0 of plane
// coordinates, and its 2D thickness results.
class hvpexEdge : public hvpexEntity {
public:
    hvpexEdge() = default;
    // The line is computed only when both ends lie in z = 0 (plane-coordinate copies).
    hvpexEdge(double x1, double y1, double z1, double x2, double y2, double z2, int index);
    hvpexEdge(double a, double b, double c, int index);
    // x and y of p and q, z 0; the line is always computed.
    hvpexEdge(const hvpexVec3& p, const hvpexVec3& q, int index);
    hvpexEdge(const hvpexEdge&) = default;
    hvpexEdge& operator=(const hvpexEdge&) = default;
    ~hvpexEdge() override = default;

    int IsSame(hvpexEntity*) override { return 0; }
    int IsInBox(const hvpexBox&) override { return 0; }
    double GetValue() override { return GetThickness(); }
    double GetDisplayValue() override { return m_displayValue; }
    void GetBoundingBox(hvpexBox&) override {}

    // A stored -2 (no opposite wall) reads as -1.
    virtual double GetThickness() const { return m_thickness == -2.0 ? -1.0 : m_thickness; }
    virtual void SetFlag(int flag) { m_flag = flag; }
    virtual int GetFlag() const { return m_flag; }
    // 1 when an end point equals an end point of the other within kSamePointTol in every coordinate.
    virtual int SharesEndPoint(const hvpexEdge& other) const;

    void SetThickness(double t) { m_thickness = t; }
    double GetStoredThickness() const { return m_thickness; }
    void GetStart(hvpexVec3& out) const { out = m_start; }
    void GetEnd(hvpexVec3& out) const { out = m_end; }
    const hvpexVec3& GetStart() const { return m_start; }
    const hvpexVec3& GetEnd() const { return m_end; }
    void SetPoints(const hvpexVec3& start, const hvpexVec3& end) {
        m_start = start;
        m_end = end;
    }
    void GetMidPoint(hvpexVec3& out) const { out = (m_start + m_end) * 0.5; }
    double GetLength() const { return (m_end - m_start).Length(); }
    // Unit direction from start to end; zero for a zero-length edge.
    void GetDirection(hvpexVec3& out) const;
    // Direction x unit(plane normal): the inward normal when the material lies on the edge's right.
    void GetInPlaneNormal(const hvpexVec3& planeNormal, hvpexVec3& out) const;
    void SetDisplayValue(double v) { m_displayValue = v; }
    double GetContactDistance() const { return m_contactDistance; }
    void SetContactDistance(double d) { m_contactDistance = d; }
    void GetMeasurePoint(hvpexVec3& out) const { out = m_measurePoint; }
    void SetMeasurePoint(const hvpexVec3& p) { m_measurePoint = p; }
    void GetBoundingRectangle(hvpexRectangle& out) const;
    int GetIndex() const { return m_index; }
    void SetIndex(int index) { m_index = index; }

    double GetA() const { return m_a; }
    double GetB() const { return m_b; }
    double GetC() const { return m_c; }
    void SetLine(double a, double b, double c) {
        m_a = a;
        m_b = b;
        m_c = c;
    }
    // The line through two points of the plane: vertical and horizontal lines keep a unit normal.
    void ComputeLine(double x1, double y1, double x2, double y2);

    // Line operations in plane coordinates; the z of points is taken as 0.
    // 0 when the lines are parallel (|det| < kZeroTol); x and y are then left alone.
    int IntersectLinesXY(const hvpexEdge& other, double* x, double* y) const;
    // As IntersectLinesXY; parallel lines set out's x and y to 0.
    int IntersectLines(const hvpexEdge& other, hvpexVec3& out) const;
    // Foot of the perpendicular; an edge without a line gives the point back.
    void ProjectPoint(const hvpexVec3& point, hvpexVec3& out) const;
    int IsOnLine(const hvpexVec3& point) const;
    int ContainsPoint(const hvpexVec3& point) const;
    // out becomes a default edge carrying the perpendicular to this line through the point.
    void GetPerpendicularAt(hvpexEdge& out, const hvpexVec3& point) const;
    // 2 with both bisectors of intersecting lines; 1 with the midway line of parallel ones (out2 untouched).
    int GetBisectors(const hvpexEdge& other, hvpexEdge& out1, hvpexEdge& out2) const;

    void ScaleGeometry(double factor);
    void ScaleResults(double factor);

private:
    double m_thickness = -1.0;
    hvpexVec3 m_start;
    hvpexVec3 m_end;
    double m_a = 0.0, m_b = 0.0, m_c = 0.0;
    int m_index = -1;
    double m_displayValue = 0.0;
    double m_contactDistance = 0.0;
    hvpexVec3 m_measurePoint;
    int m_flag = 0;
};

// Distance of r from the line through p and q.
double hvpexPointLineDistance(const hvpexVec3& p, const hvpexVec3& q, const hvpexVec3& r);
// 0 for a concave corner of a loop whose material lies on the right, else 1.
int hvpexIsConvexCorner(const hvpexVec3& previous, const hvpexVec3& corner, const hvpexVec3& next);
