#include "hvpexNearestIndex.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "hvpexGeometry.h"
#include "hvpexKdTreeGrid.h"
#include "hvpexLibFacet.h"
#include "hvpexLibVertex.h"

namespace {

float Below(double v) {
    float f = static_cast<float>(v);
    return static_cast<double>(f) > v ? std::nextafter(f, -std::numeric_limits<float>::infinity()) : f;
}

float Above(double v) {
    float f = static_cast<float>(v);
    return static_cast<double>(f) < v ? std::nextafter(f, std::numeric_limits<float>::infinity()) : f;
}

// Squared distance from q to the box lo..hi (0 inside), without branches.
template <class T> double BoxDistance2(const T* lo, const T* hi, const hvpexVec3& q) {
    const double gx = std::max(std::max(lo[0] - q.x, q.x - hi[0]), 0.0);
    const double gy = std::max(std::max(lo[1] - q.y, q.y - hi[1]), 0.0);
    const double gz = std::max(std::max(lo[2] - q.z, q.z - hi[2]), 0.0);
    return gx * gx + gy * gy + gz * gz;
}

// The tree walk's node test (hvpexSolidSphereBox), with its operations in its order: the same answer.
bool SphereTouchesBox(const hvpexVec3& c, double r, const hvpexBox& box) {
    double dmin = 0.0;
    for (int i = 0; i < 3; ++i) {
        if (c[i] < box.m[i])
            dmin += (c[i] - box.m[i]) * (c[i] - box.m[i]);
        else if (c[i] > box.m[i + 3])
            dmin += (c[i] - box.m[i + 3]) * (c[i] - box.m[i + 3]);
    }
    return dmin <= r * r;
}

// A box farther than this from q holds no facet that the exact test takes at the distance `take`: far above
// the rounding of that test (slack: its part that grows with q's coordinates) and of a geometry scaled and
// scaled back since the index was built.
double Slack(const hvpexVec3& q) {
    return 1e-9 * std::max({std::fabs(q.x), std::fabs(q.y), std::fabs(q.z), 1.0});
}

double Limit(double take, double slack) {
    return std::max(0.0, take + 1e-7 * std::fabs(take) + slack);
}

} // namespace

hvpexNearestIndex::hvpexNearestIndex(const hvpexKdTreeGrid* tree) {
    constexpr float inf = std::numeric_limits<float>::infinity();
    // Preorder with the second child first: the walk's order.
    auto build = [&](auto& self, const hvpexKdTreeGrid* node) -> void {
        const size_t at = m_nodes.size();
        m_nodes.push_back(Node{node->GetBox(), {inf, inf, inf, -inf, -inf, -inf}, 0, 0, -1});
        float reach[6] = {inf, inf, inf, -inf, -inf, -inf};
        auto widen = [&](const float* lo, const float* hi) {
            for (int a = 0; a < 3; ++a) {
                reach[a] = std::min(reach[a], lo[a]);
                reach[a + 3] = std::max(reach[a + 3], hi[a]);
            }
        };
        if (node->IsLeaf()) {
            // Groups never span two leaves: a leaf's facets start at a multiple of kGroup.
            while (m_facets.size() % kGroup != 0)
                m_facets.push_back(Facet{});
            m_nodes[at].first = static_cast<int32_t>(m_facets.size());
            m_nodes[at].count = node->GetItemCount();
            for (int i = 0; i < node->GetItemCount(); ++i) {
                hvpexLibFacet* g = static_cast<hvpexLibFacet*>(node->GetItem(i));
                Facet rec{};
                rec.facet = g;
                for (int a = 0; a < 3; ++a) {
                    double lo = g->GetVertex(0)->Position()[a], hi = lo;
                    for (int k = 1; k < 3; ++k) {
                        lo = std::min(lo, g->GetVertex(k)->Position()[a]);
                        hi = std::max(hi, g->GetVertex(k)->Position()[a]);
                    }
                    rec.lo[a] = lo;
                    rec.hi[a] = hi;
                }
                const float flo[3] = {Below(rec.lo[0]), Below(rec.lo[1]), Below(rec.lo[2])};
                const float fhi[3] = {Above(rec.hi[0]), Above(rec.hi[1]), Above(rec.hi[2])};
                widen(flo, fhi);
                if (i % kGroup == 0)
                    m_groups.push_back(
                        Group{{rec.lo[0], rec.lo[1], rec.lo[2]}, {rec.hi[0], rec.hi[1], rec.hi[2]}});
                Group& group = m_groups.back();
                for (int a = 0; a < 3; ++a) {
                    group.lo[a] = std::min(group.lo[a], rec.lo[a]);
                    group.hi[a] = std::max(group.hi[a], rec.hi[a]);
                }
                m_facets.push_back(rec);
            }
        } else {
            const size_t second = m_nodes.size();
            self(self, node->Second());
            const size_t first = m_nodes.size();
            self(self, node->First());
            widen(m_nodes[second].reach, m_nodes[second].reach + 3);
            widen(m_nodes[first].reach, m_nodes[first].reach + 3);
        }
        std::copy(reach, reach + 6, m_nodes[at].reach);
        m_nodes[at].end = static_cast<int32_t>(m_nodes.size());
    };
    build(build, tree);
}

int hvpexNearestIndex::Find(const hvpexVec3& q, double* d, hvpexLibFacet** out, double margin) const {
    int found = 0;
    const double slack = Slack(q);
    const int32_t n = static_cast<int32_t>(m_nodes.size());
    for (int32_t i = 0; i < n;) {
        // The walk finds nothing more once the margin exceeds the distance left; the distance only shrinks.
        if (margin > *d) break;
        const Node& node = m_nodes[i];
        if (!SphereTouchesBox(q, *d, node.box)) {
            i = node.end;
            continue;
        }
        double limit = Limit(*d - margin, slack);
        if (BoxDistance2(node.reach, node.reach + 3, q) > limit * limit) {
            i = node.end; // nothing below could be taken: the walk through it changes nothing
            continue;
        }
        const int32_t end = node.first + node.count;
        for (int32_t run = node.first; run < end; run += kGroup) {
            const Group& group = m_groups[static_cast<size_t>(run / kGroup)];
            if (BoxDistance2(group.lo, group.hi, q) > limit * limit) continue;
            for (int32_t k = run; k < std::min(end, run + kGroup); ++k) {
                const Facet& rec = m_facets[static_cast<size_t>(k)];
                if (BoxDistance2(rec.lo, rec.hi, q) > limit * limit) continue;
                hvpexLibFacet* g = rec.facet;
                if (hvpexCloserTriangle(q, g->GetVertex(0)->Position(), g->GetVertex(1)->Position(),
                                        g->GetVertex(2)->Position(), d, margin)) {
                    *out = g;
                    found = 1;
                    limit = Limit(*d - margin, slack);
                }
            }
        }
        ++i;
    }
    return found;
}
