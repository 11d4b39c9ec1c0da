#pragma once
// Triangles ready to be drawn from arrays: per corner a position, the facet normal and an RGBA colour.

#include "hvpexVec3.h"

#include <vector>

class gaTriangleBuffer {
public:
    // n > 0: room for n triangles, the count back to 0; n <= 0 only resets the count.
    void Prepare(int n);
    // colours: RGBA of the three corners, 0..1.
    void Add(const hvpexVec3 corners[3], const hvpexVec3& normal, const float colours[12]);
    void SetAlpha(float alpha);

    int Count() const { return m_count; }
    int Capacity() const { return m_capacity; }
    const float* Vertices() const { return m_vertices.data(); }
    const float* Normals() const { return m_normals.data(); }
    const float* Colours() const { return m_colours.data(); }

private:
    std::vector<float> m_vertices; // 9 per triangle
    std::vector<float> m_normals;  // 9 per triangle
    std::vector<float> m_colours;  // 12 per triangle
    int m_capacity = 0;
    int m_count = 0;
};
