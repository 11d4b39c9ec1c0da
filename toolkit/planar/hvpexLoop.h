#pragma once

#include <memory>
#include <vector>

#include "hvpexScaleRoundTrip.h"
#include "hvpexVec3.h"

class hvpexEdge;
class hvpexConcavePointOrEdge;
class hvpexLoopList;
class hvpexPlaneFrame;
class hvpexPolygonIndex;
template <class T> class hvpexPointHash;
class hvpexFileOut;
struct hvpexPayloadReader;

// One point of a loop; mark is 0 when made, a removal mark inside the loop operations, and the point's value
// in the exchange file.
struct hvpexLoopPoint {
    double x, y, z;
    int mark;

    hvpexVec3 Vec() const { return {x, y, z}; }
};

// One polyline of a plane section, closed or open, with its edges, boundary items and nesting links.
// Owns its points, edges and items; the parent and the children are not owned.
// Points of a finished loop closer than this are merged into one.
constexpr double kLoopPointMergeTol = 5e-5;

class hvpexLoop {
public:
    hvpexLoop();
    ~hvpexLoop();
    hvpexLoop(const hvpexLoop&) = delete;
    hvpexLoop& operator=(const hvpexLoop&) = delete;

    // Points.
    // 0 (nothing stored) when a point of the loop equals p within kSamePointTol in every coordinate, else
    // appended.
    int AddPoint(const hvpexVec3& p);
    // Appended without the duplicate test.
    void AppendPoint(const hvpexVec3& p, int mark = 0);
    int GetPointCount() const { return static_cast<int>(m_points.size()); }
    // Null out of range.
    const hvpexLoopPoint* GetPoint(int i) const;
    hvpexVec3 GetPointVec(int i) const { return m_points[i]->Vec(); }
    void SetPointMark(int i, int mark) { m_points[i]->mark = mark; }
    const hvpexLoopPoint* GetFirstPoint() const {
        return m_points.empty() ? nullptr : m_points.front().get();
    }
    const hvpexLoopPoint* GetLastPoint() const { return m_points.empty() ? nullptr : m_points.back().get(); }
    void Reverse();
    // Copies of the other loop's points, inserted one by one before the head (so they come reversed).
    void PrependPointsOf(const hvpexLoop& other);
    void AppendPointsOf(const hvpexLoop& other);
    // 1 when a point lies closer than kSamePointTol (Euclidean).
    int IsLoopPoint(const hvpexVec3& p) const;
    int SharesPoint(const hvpexLoop& other) const;
    void DeletePoints();

    // Geometry.
    // Minimum x, y, z then maximum x, y, z; 1e9 and -1e9 while empty.
    void GetBoundingBox(double out[6]) const;
    // 1 when every point of the other loop lies inside this one (never when its box is larger).
    int Contains(const hvpexLoop& other) const;
    // (x, y) pairs in point order.
    void ToPlanePoints(const hvpexPlaneFrame& frame, std::vector<double>& out) const;
    void CopyToPlane(const hvpexPlaneFrame& frame, hvpexLoop& target) const;
    void ComputeNormal(hvpexVec3& out) const;
    // Outer loops end clockwise, inner loops counter-clockwise, seen from the side the normal points to.
    void OrientAsOuter(const hvpexVec3& normal);
    void OrientAsInner(const hvpexVec3& normal);
    void Scale(double factor);
    void ScaleEdgeResults(double factor);
    // What a scale there and back would move of the points and of the edges' ends and measure points, and
    // the box, kept before the scale.
    struct KeptGeometry {
        hvpexScaleRoundTrip::Kept points, starts, ends, measurePoints;
        size_t pointCount = 0, edgeCount = 0;
        double box[6] = {};
    };
    void KeepGeometry(const hvpexScaleRoundTrip& trip, KeptGeometry& out) const;
    // After the way back; a loop that was given other points or edges meanwhile keeps what it has.
    void ReturnKeptGeometry(const hvpexScaleRoundTrip& trip, const KeptGeometry& kept);

    // Edges and boundary items.
    void BuildEdges();
    int GetEdgeCount() const { return static_cast<int>(m_edges.size()); }
    hvpexEdge* GetEdge(int i) const;
    int HasEdges() const { return m_edgesBuilt; }
    void FindConcavePoints();
    int GetItemCount() const { return static_cast<int>(m_items.size()); }
    hvpexConcavePointOrEdge* GetItem(int i) const;

    // Cleaning and resampling.
    void RemoveClosePoints(double tolerance);
    void Simplify(double tolerance);
    void Resample(double spacing);
    void SubdivideSegment(int a, double spacing);

    // Nesting and state.
    hvpexLoop* GetParent() const { return m_parent; }
    void SetParent(hvpexLoop* parent) { m_parent = parent; }
    hvpexLoopList* GetChildren() const { return m_children.get(); }
    double GetSortKey() const { return m_sortKey; }
    void SetSortKey(double key) { m_sortKey = key; }
    int GetId() const { return m_id; }
    void SetId(int id) { m_id = id; }
    int IsClosed() const { return m_closed; }
    void SetClosed(int closed) { m_closed = closed; }
    int IsPrepared() const { return m_prepared; }
    void SetPrepared(int prepared) { m_prepared = prepared; }

    // Exchange-file records (hvpexLoopFile.cpp): edges in mode 1, points otherwise. The readers return 0 on
    // an unsound record.
    void WriteToFile(hvpexFileOut& out, int mode);
    void WriteEdges(hvpexFileOut& out);
    void WritePoints(hvpexFileOut& out);
    int ReadEdges(hvpexPayloadReader& reader);
    int ReadPoints(hvpexPayloadReader& reader);

private:
    void GrowBox(const hvpexLoopPoint& p);
    void RecomputeBox();
    // Point order or positions changed: the cached indexes no longer hold.
    void PointsChanged();
    void DeleteMarked();
    const hvpexPolygonIndex& PolygonIndex() const;
    const hvpexPointHash<const hvpexLoopPoint*>& PointHash() const;
    // +1 counter-clockwise, -1 clockwise seen from the normal side, 0 undecided (order kept).
    int TurnSign(const hvpexVec3& normal) const;

    double m_sortKey = 0.0;
    std::vector<std::unique_ptr<hvpexEdge>> m_edges;
    int m_edgesBuilt = 0;
    std::vector<std::unique_ptr<hvpexConcavePointOrEdge>> m_items;
    std::vector<std::unique_ptr<hvpexLoopPoint>> m_points;
    hvpexLoop* m_parent = nullptr;
    std::unique_ptr<hvpexLoopList> m_children;
    double m_box[6] = {1e9, 1e9, 1e9, -1e9, -1e9, -1e9};
    int m_id = 0;
    int m_closed = 0;
    int m_prepared = 0;

    mutable std::unique_ptr<hvpexPolygonIndex> m_polygonIndex;
    mutable std::unique_ptr<hvpexPointHash<const hvpexLoopPoint*>> m_pointHash;
};
