#pragma once

#include <vector>

// A triangle mesh passed between the meshing steps: 3 doubles per point, 3 point indices per triangle.
struct hvpexMeshRecord {
    std::vector<double> points;
    std::vector<int> indices;

    int GetPointCount() const { return static_cast<int>(points.size() / 3); }
    int GetTriangleCount() const { return static_cast<int>(indices.size() / 3); }
    void AddPoint(double x, double y, double z) { points.insert(points.end(), {x, y, z}); }
    void AddTriangle(int a, int b, int c) { indices.insert(indices.end(), {a, b, c}); }
    void Clear() {
        points.clear();
        indices.clear();
    }
};
