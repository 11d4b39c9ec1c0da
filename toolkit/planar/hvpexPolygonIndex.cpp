/*
 * Answers point-in-polygon queries by crossing parity while looking at only part of the edges.
 * Build copies the vertices and lists each edge in the y bands it touches. Contains walks the band
 * of the query and returns the parity of crossings right of the point, or 1 as soon as it meets
 * the boundary. The 3D overloads drop one coordinate through m_u and m_v, so polygon and query are
 * projected alike.
 */
#include "hvpexPolygonIndex.h"

#include <algorithm>
#include <cmath>

#include "hvpexGeometry.h"

namespace {
constexpr double kEps = 1e-9; // the 2D containment tolerance
}

int hvpexPolygonIndex::Build(const hvpexVec3* points, int count) {
    // Cleared first, so a polygon without a normal leaves the index invalid even after an earlier
    // successful build.
    m_valid = 0;
    hvpexVec3 n;
    if (!hvpexPolygonNormal(points, count, n)) return 0;
    // The same dominant-axis choice as hvpexPointInPolygon.
    m_u = 1;
    m_v = 2;
    double ax = std::fabs(n.x), ay = std::fabs(n.y), az = std::fabs(n.z);
    // Drops the axis with the largest normal component; z must win strictly. A normal (0, 0.6,
    // 0.8) keeps x and y, (0, 0.7, 0.7) keeps x and z.
    if (az > std::max(ax, ay)) {
        m_u = 0;
        m_v = 1;
    } else if (ay >= ax) {
        m_u = 0;
        m_v = 2;
    }
    std::vector<double> xy(2 * static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        xy[2 * i] = points[i][m_u];
        xy[2 * i + 1] = points[i][m_v];
    }
    // The 2D Build resets the axes to 0 and 1, so the chosen pair is saved and put back.
    int u = m_u, v = m_v;
    Build(xy.data(), count);
    m_u = u;
    m_v = v;
    return 1;
}

void hvpexPolygonIndex::Build(const double* xy, int count) {
    m_u = 0;
    m_v = 1;
    m_count = count > 0 ? count : 0;
    m_xy.assign(xy, xy + 2 * static_cast<size_t>(m_count));
    m_binStart.clear();
    m_binEdges.clear();
    m_valid = 1;
    if (m_count == 0) return;
    double lo = m_xy[1], hi = m_xy[1];
    for (int i = 1; i < m_count; ++i) {
        lo = std::min(lo, m_xy[2 * i + 1]);
        hi = std::max(hi, m_xy[2 * i + 1]);
    }
    m_y0 = lo - 2 * kEps;
    double span = (hi + 2 * kEps) - m_y0;
    // Bands of about two edges each, fewer when long edges would be listed in too many of them.
    int bins = std::max(1, m_count / 2);
    std::vector<int> first(m_count), last(m_count);
    for (;;) {
        m_bins = bins;
        m_inv = span > 0.0 ? bins / span : 0.0;
        long long total = 0;
        for (int k = 0; k < m_count; ++k) {
            double y0 = m_xy[2 * k + 1], y1 = m_xy[2 * ((k + 1) % m_count) + 1];
            // The padding exceeds the kEps of the side test in Contains, so an edge touching the
            // query line is listed in the query's band.
            first[k] = Bin(std::min(y0, y1) - 2 * kEps);
            last[k] = Bin(std::max(y0, y1) + 2 * kEps);
            total += last[k] - first[k] + 1;
        }
        // Halves the bands while edges average over 16 listings: 1000 edges start with 500 bands
        // and drop to 250 when total exceeds 16000.
        if (total <= 16LL * m_count || bins == 1) break;
        bins = std::max(1, bins / 2);
    }
    m_binStart.assign(m_bins + 1, 0);
    for (int k = 0; k < m_count; ++k)
        for (int b = first[k]; b <= last[k]; ++b)
            ++m_binStart[b + 1];
    // Turns counts into offsets: bands of 2, 0 and 3 edges give 0, 2, 2, 5.
    for (int b = 0; b < m_bins; ++b)
        m_binStart[b + 1] += m_binStart[b];
    m_binEdges.resize(m_binStart[m_bins]);
    std::vector<int> fill(m_binStart.begin(), m_binStart.end() - 1);
    // Ascending k keeps each band sorted, which the binary search in Contains relies on.
    for (int k = 0; k < m_count; ++k)
        for (int b = first[k]; b <= last[k]; ++b)
            m_binEdges[fill[b]++] = k;
}

int hvpexPolygonIndex::Bin(double y) const {
    double f = std::floor((y - m_y0) * m_inv);
    // The negated test also sends NaN to band 0, and both range tests precede the cast to int.
    if (!(f >= 0.0)) return 0;
    if (f >= m_bins - 1) return m_bins - 1;
    return static_cast<int>(f);
}

int hvpexPolygonIndex::Contains(const hvpexVec3& p) const {
    return Contains(p[m_u], p[m_v]);
}

int hvpexPolygonIndex::Contains(double px, double py) const {
    if (!m_valid || m_count <= 0) return 0;
    auto side = [&](double y) { return y >= py + kEps ? 1 : (y <= py - kEps ? -1 : 0); };
    int start = -1;
    // The walk must start at a vertex off the query line, so that entrySide is set before a run of
    // vertices on the line is left.
    for (int i = 0; i < m_count; ++i)
        if (side(m_xy[2 * i + 1]) != 0) {
            start = i;
            break;
        }
    if (start < 0) return ContainsFlat(px, py);

    // Only edges that touch the band around the line can change the count or the run state, and they are
    // visited in the same cyclic order from start as a full walk would visit them.
    int b = Bin(py);
    const int* begin = m_binEdges.data() + m_binStart[b];
    const int* end = m_binEdges.data() + m_binStart[b + 1];
    const int* mid = std::lower_bound(begin, end, start);
    int crossings = 0;
    int entrySide = 0;
    auto visit = [&](int k) -> int {
        int k1 = (k + 1) % m_count;
        double x0 = m_xy[2 * k], y0 = m_xy[2 * k + 1], x1 = m_xy[2 * k1], y1 = m_xy[2 * k1 + 1];
        int s0 = side(y0), s1 = side(y1);
        if (s1 == 0 && std::fabs(x1 - px) < kEps) return 1;
        if (s0 != 0 && s1 != 0) {
            if (s0 == s1) return 0;
            if (x0 >= px + kEps && x1 >= px + kEps) {
                ++crossings;
            } else if (x0 <= px - kEps && x1 <= px - kEps) {
            } else {
                double xc = x0 + (py - y0) * (x1 - x0) / (y1 - y0);
                if (std::fabs(xc - px) < kEps) return 1;
                if (xc > px) ++crossings;
            }
        } else if (s0 != 0) {
            entrySide = s0;
        } else if (s1 == 0) {
            if (std::min(x0, x1) - kEps < px && px < std::max(x0, x1) + kEps) return 1;
        } else if (s1 != entrySide && x0 > px) {
            // A run on the line counts once, and only if it is left on the opposite side from
            // where it was entered; a peak touching the line adds nothing.
            ++crossings;
        }
        return 0;
    };
    for (const int* it = mid; it != end; ++it)
        if (visit(*it)) return 1;
    for (const int* it = begin; it != mid; ++it)
        if (visit(*it)) return 1;
    return crossings % 2;
}

int hvpexPolygonIndex::ContainsFlat(double px, double py) const {
    (void)py;
    // Every vertex is within kEps of the query line here, so only the x ranges of the edges
    // matter.
    for (int i = 0; i < m_count; ++i) {
        int j = (i + 1) % m_count;
        double x0 = m_xy[2 * i], x1 = m_xy[2 * j];
        if (std::fabs(x1 - px) < kEps) return 1;
        if (std::min(x0, x1) - kEps < px && px < std::max(x0, x1) + kEps) return 1;
    }
    return 0;
}
