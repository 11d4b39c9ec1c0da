#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <vector>

// Uniform hash of points in cubic cells, for "is there a point within tol" and "first point within tol"
// queries that would otherwise walk a whole list. Buckets keep insertion order.
template <class T> class hvpexPointHash {
public:
    // planar: every point has z = 0, so only the 3 x 3 cells of the plane are visited.
    explicit hvpexPointHash(double cellSize, bool planar = false)
        : m_cell(cellSize > 0.0 ? cellSize : 1.0), m_inv(1.0 / m_cell), m_planar(planar) {}

    void Insert(double x, double y, double z, T item) {
        m_cells[Key(Cell(x), Cell(y), Cell(z))].push_back(item);
    }

    void Remove(double x, double y, double z, T item) {
        auto it = m_cells.find(Key(Cell(x), Cell(y), Cell(z)));
        if (it == m_cells.end()) return;
        auto& v = it->second;
        auto pos = std::find(v.begin(), v.end(), item);
        if (pos != v.end()) v.erase(pos);
        if (v.empty()) m_cells.erase(it);
    }

    // Calls visit(item) for the items of the cells that the box of half-size reach around the point touches,
    // until it returns true; true then.
    template <class F> bool Visit(double x, double y, double z, double reach, F visit) const {
        int64_t lo[3] = {Cell(x - reach), Cell(y - reach), Cell(z - reach)};
        int64_t hi[3] = {Cell(x + reach), Cell(y + reach), Cell(z + reach)};
        if (m_planar) lo[2] = hi[2] = 0;
        for (int64_t cz = lo[2]; cz <= hi[2]; ++cz)
            for (int64_t cy = lo[1]; cy <= hi[1]; ++cy)
                for (int64_t cx = lo[0]; cx <= hi[0]; ++cx) {
                    auto it = m_cells.find(Key(cx, cy, cz));
                    if (it == m_cells.end()) continue;
                    for (const T& item : it->second)
                        if (visit(item)) return true;
                }
        return false;
    }
    // As above with a reach of one whole cell.
    template <class F> bool Visit(double x, double y, double z, F visit) const {
        return Visit(x, y, z, m_cell, visit);
    }

    void Clear() { m_cells.clear(); }
    bool IsEmpty() const { return m_cells.empty(); }

private:
    int64_t Cell(double c) const {
        double f = std::floor(c * m_inv);
        if (!(f == f)) return 0; // NaN
        return static_cast<int64_t>(std::clamp(f, -1e15, 1e15));
    }
    static uint64_t Key(int64_t x, int64_t y, int64_t z) {
        // Distinct cells may share a key; callers test the real distance, so that costs only time.
        uint64_t h = static_cast<uint64_t>(x) * 0x9E3779B97F4A7C15ull;
        h ^= static_cast<uint64_t>(y) * 0xC2B2AE3D27D4EB4Full + (h << 6) + (h >> 2);
        h ^= static_cast<uint64_t>(z) * 0x165667B19E3779F9ull + (h << 6) + (h >> 2);
        return h;
    }

    std::unordered_map<uint64_t, std::vector<T>> m_cells;
    double m_cell;
    double m_inv;
    bool m_planar;
};
