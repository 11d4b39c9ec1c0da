/*
 * Fills three parallel float arrays sized once by Prepare; m_count is both the write position and
 * the number of valid triangles, so readers must stop at Count(), not at the arrays' end.
 */
#include "gaTriangleBuffer.h"

void gaTriangleBuffer::Prepare(int n) {
    m_count = 0;
    if (n <= 0) return;
    m_vertices.assign(9 * static_cast<size_t>(n), 0.0f);
    m_normals.assign(9 * static_cast<size_t>(n), 0.0f);
    m_colours.assign(12 * static_cast<size_t>(n), 0.0f);
    m_capacity = n;
}

void gaTriangleBuffer::Add(const hvpexVec3 corners[3], const hvpexVec3& normal, const float colours[12]) {
    // A triangle beyond the prepared room is dropped without notice.
    if (m_count >= m_capacity) return;
    float* v = &m_vertices[9 * static_cast<size_t>(m_count)];
    float* n = &m_normals[9 * static_cast<size_t>(m_count)];
    float* c = &m_colours[12 * static_cast<size_t>(m_count)];
    for (int k = 0; k < 3; ++k) {
        v[3 * k] = static_cast<float>(corners[k].x);
        v[3 * k + 1] = static_cast<float>(corners[k].y);
        v[3 * k + 2] = static_cast<float>(corners[k].z);
        n[3 * k] = static_cast<float>(normal.x);
        n[3 * k + 1] = static_cast<float>(normal.y);
        n[3 * k + 2] = static_cast<float>(normal.z);
    }
    for (int k = 0; k < 12; ++k)
        c[k] = colours[k];
    ++m_count;
}

void gaTriangleBuffer::SetAlpha(float alpha) {
    // Alpha is the last of each corner's four floats: triangle 1, corner 2 has it at 12 + 8 + 3 =
    // 23.
    for (int i = 0; i < m_count; ++i)
        for (int k = 0; k < 3; ++k)
            m_colours[12 * static_cast<size_t>(i) + 4 * k + 3] = alpha;
}
