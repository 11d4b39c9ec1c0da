#include "hvpexRayBvh.h"

#include <algorithm>

namespace {

constexpr int kLeafSize = 8;
constexpr int kBins = 12;

struct Bin {
    double lo[3] = {1e300, 1e300, 1e300}, hi[3] = {-1e300, -1e300, -1e300};
    int count = 0;
    void Grow(const hvpexBox& b) {
        for (int a = 0; a < 3; ++a) {
            lo[a] = std::min(lo[a], b.Min(a));
            hi[a] = std::max(hi[a], b.Max(a));
        }
    }
    void Grow(const Bin& o) {
        for (int a = 0; a < 3; ++a) {
            lo[a] = std::min(lo[a], o.lo[a]);
            hi[a] = std::max(hi[a], o.hi[a]);
        }
        count += o.count;
    }
    double Area() const {
        if (count == 0) return 0.0;
        double dx = hi[0] - lo[0], dy = hi[1] - lo[1], dz = hi[2] - lo[2];
        return dx * dy + dy * dz + dz * dx;
    }
};

} // namespace

int hvpexRayBvh::Build(const std::vector<int32_t>& items, const std::vector<hvpexBox>& boxes) {
    const int n = static_cast<int>(items.size());
    if (n == 0) return -1;
    std::vector<int32_t> order(n);
    std::vector<hvpexVec3> centre(n);
    for (int i = 0; i < n; ++i) {
        order[i] = i;
        centre[i] = hvpexVec3(boxes[i].Centre(0), boxes[i].Centre(1), boxes[i].Centre(2));
    }
    struct Task {
        int node, begin, end, depth;
    };
    const int root = static_cast<int>(m_nodes.size());
    m_nodes.push_back(Node{});
    std::vector<Task> tasks{{root, 0, n, 0}};
    while (!tasks.empty()) {
        Task t = tasks.back();
        tasks.pop_back();
        Bin all, cb; // the items' boxes and their centres' box
        for (int i = t.begin; i < t.end; ++i) {
            all.Grow(boxes[order[i]]);
            hvpexBox c;
            for (int a = 0; a < 3; ++a)
                c.m[a] = c.m[a + 3] = centre[order[i]][a];
            cb.Grow(c);
        }
        Node& node = m_nodes[t.node];
        for (int a = 0; a < 3; ++a) {
            node.lo[a] = all.lo[a];
            node.hi[a] = all.hi[a];
        }
        const int count = t.end - t.begin;
        if (count <= kLeafSize) {
            node.first = static_cast<int32_t>(m_items.size());
            node.count = count;
            for (int i = t.begin; i < t.end; ++i)
                m_items.push_back(items[order[i]]);
            continue;
        }
        int axis = 0;
        for (int a = 1; a < 3; ++a)
            if (cb.hi[a] - cb.lo[a] > cb.hi[axis] - cb.lo[axis]) axis = a;
        const double lo = cb.lo[axis], extent = cb.hi[axis] - cb.lo[axis];
        int mid = t.begin + count / 2;
        bool split = false;
        if (extent > 0.0 && t.depth < kSahDepth) {
            // Surface-area heuristic over equal bins of the centres.
            Bin bins[kBins];
            auto binOf = [&](int i) {
                int b = static_cast<int>(kBins * (centre[order[i]][axis] - lo) / extent);
                return std::clamp(b, 0, kBins - 1);
            };
            for (int i = t.begin; i < t.end; ++i) {
                Bin& b = bins[binOf(i)];
                b.Grow(boxes[order[i]]);
                ++b.count;
            }
            double left[kBins], bestCost = 1e300;
            int bestSplit = -1;
            Bin acc;
            for (int s = 0; s < kBins - 1; ++s) {
                acc.Grow(bins[s]);
                left[s] = acc.Area() * acc.count;
            }
            acc = Bin{};
            for (int s = kBins - 1; s > 0; --s) {
                acc.Grow(bins[s]);
                double cost = left[s - 1] + acc.Area() * acc.count;
                if (cost < bestCost) {
                    bestCost = cost;
                    bestSplit = s;
                }
            }
            if (bestSplit > 0) {
                int* first = order.data() + t.begin;
                int* last = order.data() + t.end;
                int* cut = std::partition(first, last, [&](int i) {
                    int b =
                        std::clamp(static_cast<int>(kBins * (centre[i][axis] - lo) / extent), 0, kBins - 1);
                    return b < bestSplit;
                });
                int m = static_cast<int>(cut - order.data());
                if (m > t.begin && m < t.end) {
                    mid = m;
                    split = true;
                }
            }
        }
        if (!split)
            std::nth_element(order.begin() + t.begin, order.begin() + mid, order.begin() + t.end,
                             [&](int a, int b) { return centre[a][axis] < centre[b][axis]; });
        const int child = static_cast<int>(m_nodes.size());
        m_nodes.push_back(Node{});
        m_nodes.push_back(Node{});
        m_nodes[t.node].first = child;
        m_nodes[t.node].count = 0;
        tasks.push_back({child + 1, mid, t.end, t.depth + 1});
        tasks.push_back({child, t.begin, mid, t.depth + 1});
    }
    return root;
}
