#pragma once
// Cubic voxels over a box: per voxel and per body (0 current, 1 base) the sum and count of the
// thickness of the facets that overlap it. Qt-free; the comparator's document fills it.

#include "hvpexBox.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class hvpexLibBody;

struct pexVoxel {
    double sums[2] = {0, 0};
    int counts[2] = {0, 0};

    bool IsEmpty() const { return counts[0] == 0 && counts[1] == 0; }
    // mean(current) - mean(base), a mean being 0 without facets.
    double GetValue() const {
        const double current = counts[0] ? sums[0] / counts[0] : 0.0;
        const double base = counts[1] ? sums[1] / counts[1] : 0.0;
        return current - base;
    }
};

class pexVoxelGrid {
public:
    // The largest grid made (cells): the finest resolution, 0.5 %, gives at most 200^3.
    static constexpr int64_t kMaxVoxels = int64_t{200} * 200 * 200 + 1;

    // Voxels of edge resolution / 100 x the box's longest extent, at least one per axis. 0, or -1
    // (nothing made) for a box without extent, a resolution outside (0, 100] or too many voxels.
    int Build(const hvpexBox& box, double resolution);
    // Every facet of every face with a thickness of at least 0, into each voxel it overlaps.
    void AddBody(hvpexLibBody& body, int index);
    // Over the voxels that are not empty; 1e9 and -1e9 when all are.
    void GetRange(double& min, double& max) const;

    int Nx() const { return m_n[0]; }
    int Ny() const { return m_n[1]; }
    int Nz() const { return m_n[2]; }
    double Edge() const { return m_edge; }
    const hvpexBox& Box() const { return m_box; }
    const pexVoxel& At(int i, int j, int k) const { return m_voxels[Index(i, j, k)]; }
    hvpexBox VoxelBox(int i, int j, int k) const;
    size_t Count() const { return m_voxels.size(); }

private:
    size_t Index(int i, int j, int k) const {
        return (static_cast<size_t>(i) * static_cast<size_t>(m_n[1]) + static_cast<size_t>(j)) *
                   static_cast<size_t>(m_n[2]) +
               static_cast<size_t>(k);
    }
    // The voxels under [lo, hi] along the axis: first and last index, cut to the grid.
    void Span(int axis, double lo, double hi, int& first, int& last) const;

    hvpexBox m_box;
    double m_edge = 0;
    int m_n[3] = {0, 0, 0};
    std::vector<pexVoxel> m_voxels; // [i][j][k] in one array, k fastest
};
