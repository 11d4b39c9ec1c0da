/*
 * Sorts the facets of two bodies into cubic voxels and finds the range of their thickness
 * difference. Build() comes first and drops earlier contents, so after a failed call AddBody() has
 * nothing to fill and returns at once. AddBody() narrows a facet to index ranges with Span(), then
 * confirms each candidate voxel with OverlapsBox() before adding to its sums. GetRange() reads the
 * resulting differences.
 */
#include "pexVoxelGrid.h"

#include "hvpexLibBody.h"
#include "hvpexLibFace.h"
#include "hvpexLibFacet.h"

#include <algorithm>
#include <cmath>

int pexVoxelGrid::Build(const hvpexBox& box, double resolution) {
    m_voxels.clear();
    m_n[0] = m_n[1] = m_n[2] = 0;
    m_edge = 0;
    m_box = box;
    const double longest = std::max({box.Extent(0), box.Extent(1), box.Extent(2)});
    // The negated comparisons refuse NaN as well as zero and negative values.
    if (!(longest > 0) || !std::isfinite(longest) || !(resolution > 0) || resolution > 100) return -1;
    const double edge = resolution / 100.0 * longest;
    int64_t total = 1;
    int n[3];
    for (int a = 0; a < 3; ++a) {
        const double cells = std::ceil(box.Extent(a) / edge);
        // Compared as a double before the cast, since a huge count would not fit an int. It also
        // bounds each factor, so the 64-bit product below cannot overflow.
        if (!(cells < static_cast<double>(kMaxVoxels))) return -1;
        // A flat box has zero cells along an axis and still gets one layer.
        n[a] = std::max(1, static_cast<int>(cells));
        total *= n[a];
        if (total > kMaxVoxels) return -1;
    }
    m_edge = edge;
    std::copy(n, n + 3, m_n);
    m_voxels.assign(static_cast<size_t>(total), pexVoxel{});
    return 0;
}

hvpexBox pexVoxelGrid::VoxelBox(int i, int j, int k) const {
    hvpexBox b;
    const int ijk[3] = {i, j, k};
    for (int a = 0; a < 3; ++a) {
        b.m[a] = m_box.Min(a) + ijk[a] * m_edge;
        b.m[a + 3] = b.m[a] + m_edge;
    }
    return b;
}

// Edge 5 from 0: [1, 4] gives voxel 0, and [5, 5] gives floor 1 and ceil - 1 = 0, so the larger,
// 1, wins.
void pexVoxelGrid::Span(int axis, double lo, double hi, int& first, int& last) const {
    const double a = std::floor((lo - m_box.Min(axis)) / m_edge);
    const double b = std::ceil((hi - m_box.Min(axis)) / m_edge) - 1;
    const double top = m_n[axis] - 1;
    first = static_cast<int>(std::clamp(a, 0.0, top));
    // A facet lying on a voxel plane has ceil == floor: it still belongs to the voxel above the plane.
    last = static_cast<int>(std::clamp(std::max(a, b), 0.0, top));
    // Clamping would pull an outside facet into the border voxel; last below first makes the
    // caller's loop empty instead.
    if (hi < m_box.Min(axis) || lo > m_box.Max(axis)) last = first - 1;
}

void pexVoxelGrid::AddBody(hvpexLibBody& body, int index) {
    if (m_voxels.empty()) return;
    for (int f = 0; f < body.GetFaceCount(); ++f) {
        hvpexLibFace* face = body.GetFace(f);
        for (int t = 0; t < face->GetFacetCount(); ++t) {
            hvpexLibFacet* facet = face->GetFacet(t);
            const double thickness = facet->GetThickness();
            // Skips negative thicknesses and NaN.
            if (!(thickness >= 0)) continue;
            hvpexBox fb;
            facet->GetBoundingBox(fb);
            int lo[3], hi[3];
            for (int a = 0; a < 3; ++a)
                Span(a, fb.Min(a), fb.Max(a), lo[a], hi[a]);
            for (int i = lo[0]; i <= hi[0]; ++i)
                for (int j = lo[1]; j <= hi[1]; ++j)
                    for (int k = lo[2]; k <= hi[2]; ++k) {
                        if (!facet->OverlapsBox(VoxelBox(i, j, k))) continue;
                        pexVoxel& v = m_voxels[Index(i, j, k)];
                        v.sums[index] += thickness;
                        ++v.counts[index];
                    }
        }
    }
}

void pexVoxelGrid::GetRange(double& min, double& max) const {
    min = 1e9;
    max = -1e9;
    for (const pexVoxel& v : m_voxels) {
        if (v.IsEmpty()) continue;
        const double value = v.GetValue();
        min = std::min(min, value);
        max = std::max(max, value);
    }
}
