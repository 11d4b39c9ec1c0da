#include "hvpexRayBvh.h"

#include <algorithm>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <omp.h>

#include "hvpexLargeBlocks.h"
#include "hvpexThreads.h"

namespace {

constexpr int kLeafSize = 8;
constexpr int kBins = 12;

struct Bin {
    double lo[3] = {1e300, 1e300, 1e300}, hi[3] = {-1e300, -1e300, -1e300};
    int count = 0;
    void Grow(const hvpexBox& b) { Grow(b.m, b.m + 3); }
    void Grow(const hvpexRayBvh::Centre& c) { Grow(c.c, c.c); }
    void Grow(const Bin& o) {
        Grow(o.lo, o.hi);
        count += o.count;
    }
    // lo[a] = std::min(lo[a], low[a]) and hi[a] = std::max(hi[a], high[a]) on every axis, two axes at a time:
    // the binning grows a bin once per item at every level of a tree.
    void Grow(const double* low, const double* high) {
#if defined(__SSE2__)
        // _mm_min_pd(x, y) is x < y ? x : y, and _mm_max_pd(x, y) x > y ? x : y, lane by lane: with the
        // item's bound first, std::min's and std::max's answers, NaN included.
        _mm_storeu_pd(lo, _mm_min_pd(_mm_loadu_pd(low), _mm_loadu_pd(lo)));
        _mm_storeu_pd(hi, _mm_max_pd(_mm_loadu_pd(high), _mm_loadu_pd(hi)));
        _mm_store_sd(&lo[2], _mm_min_sd(_mm_load_sd(&low[2]), _mm_load_sd(&lo[2])));
        _mm_store_sd(&hi[2], _mm_max_sd(_mm_load_sd(&high[2]), _mm_load_sd(&hi[2])));
#else
        for (int a = 0; a < 3; ++a) {
            lo[a] = std::min(lo[a], low[a]);
            hi[a] = std::max(hi[a], high[a]);
        }
#endif
    }
    double Area() const {
        if (count == 0) return 0.0;
        double dx = hi[0] - lo[0], dy = hi[1] - lo[1], dz = hi[2] - lo[2];
        return dx * dy + dy * dz + dz * dx;
    }
};

} // namespace

int hvpexRayBvh::Build(const int32_t* items, const hvpexBox* boxes, int n, Scratch& scratch) {
    if (n <= 0) return -1;
    const int threads = omp_in_parallel() ? 1 : hvpexThreadCountFor(n);
    hvpexFillVector<int32_t>& order = scratch.order;
    hvpexFillVector<Centre>& centre = scratch.centre;
    order.resize(static_cast<size_t>(n)); // every entry set below
    centre.resize(static_cast<size_t>(n));
    scratch.bin.resize(static_cast<size_t>(n)); // set by each split's binning before its partition reads it
    unsigned char* const binOfItem = scratch.bin.data();
    auto start = [&](int i) {
        order[i] = i;
        centre[i] = {{boxes[i].Centre(0), boxes[i].Centre(1), boxes[i].Centre(2)}};
    };
    // The small trees of crowded cells are built by the thousand, one per thread: a team of one for each
    // would cost more than the tree.
    if (threads <= 1) {
        for (int i = 0; i < n; ++i)
            start(i);
    } else {
        hvpexPageParallelFor(centre.data(), sizeof(Centre), n, threads,
                             [&](long long i) { start(static_cast<int>(i)); });
    }
    // A node's range; with the bounds of its boxes and of their centres where its parent's binning found
    // them (minima and maxima of the same items, so the same as bounding the range anew).
    struct Task {
        int node, begin, end, depth;
        bool bounded = false;
        Bin all, cb;
    };
    const int32_t itemBase = static_cast<int32_t>(m_items.size());
    // The boxes of order[begin, end) and the box of their centres; minima and maxima, so the same in any
    // order and on any number of threads.
    auto bound = [&](int begin, int end, Bin* all, Bin* cb) {
        for (int i = begin; i < end; ++i) {
            all->Grow(boxes[order[i]]);
            cb->Grow(centre[order[i]]);
        }
    };
    auto binOf = [&](int item, int axis, double lo, double extent) {
        return std::clamp(static_cast<int>(kBins * (centre[item][axis] - lo) / extent), 0, kBins - 1);
    };
    // Splits [t.begin, t.end) into one stretch per thread of a team and calls f(begin, end, thread) on each.
    auto onTeam = [](const Task& t, int team, auto f) {
        const long long c = t.end - t.begin;
#pragma omp parallel num_threads(team)
        {
            const int k = omp_get_thread_num(), of = omp_get_num_threads();
            f(t.begin + static_cast<int>(c * k / of), t.begin + static_cast<int>(c * (k + 1) / of), k);
        }
    };
    // The ranges of a split node's children, nodes child and child + 1, split at mid; their bounds, if any,
    // are process's.
    auto placeKids = [](const Task& t, int child, int mid, Task* kids) {
        kids[0].node = child;
        kids[0].begin = t.begin;
        kids[0].end = mid;
        kids[1].node = child + 1;
        kids[1].begin = mid;
        kids[1].end = t.end;
        kids[0].depth = kids[1].depth = t.depth + 1;
    };
    // A node's box: its items' boxes rounded outwards.
    auto box = [](const Bin& all, Node& node) {
        for (int a = 0; a < 3; ++a) {
            node.lo[a] = Down(all.lo[a]);
            node.hi[a] = Up(all.hi[a]);
        }
    };
    // Leaves are met left to right over the ranges, so a leaf's items start at its range.
    auto leaf = [&](const Task& t, Node& node) {
        node.first = itemBase + t.begin;
        node.count = t.end - t.begin;
    };
    // One node over order[begin, end): its box, and where its range splits (-1: a leaf). Reorders only
    // that range, so disjoint ranges may be worked on at once; a team of threads works on a large one
    // together, to the same answer. A split by the bins hands kids[0] and kids[1] their bounds.
    auto process = [&](const Task& t, Node* out, int team, Task* kids) -> int {
        Bin all, cb;
        const int count = t.end - t.begin;
        team = count >= kTeamItems ? team : 1;
        kids[0].bounded = kids[1].bounded = false;
        if (t.bounded) {
            all = t.all;
            cb = t.cb;
        } else if (team <= 1) {
            bound(t.begin, t.end, &all, &cb);
        } else {
            // Each thread bounds a stretch of its own; the stretches' bounds are joined after.
            std::vector<Bin> part(2 * static_cast<size_t>(team));
            onTeam(t, team,
                   [&](int begin, int end, int k) { bound(begin, end, &part[2 * k], &part[2 * k + 1]); });
            for (int k = 0; k < team; ++k) {
                all.Grow(part[2 * k]);
                cb.Grow(part[2 * k + 1]);
            }
        }
        Node& node = *out;
        box(all, node);
        if (count <= kLeafSize) {
            leaf(t, node);
            return -1;
        }
        int axis = 0;
        for (int a = 1; a < 3; ++a)
            if (cb.hi[a] - cb.lo[a] > cb.hi[axis] - cb.lo[axis]) axis = a;
        const double lo = cb.lo[axis], extent = cb.hi[axis] - cb.lo[axis];
        int mid = t.begin + count / 2;
        bool split = false;
        if (extent > 0.0 && t.depth < kSahDepth) {
            // Surface-area heuristic over equal bins of the centres.
            Bin bins[kBins], centres[kBins];
            auto fill = [&](int begin, int end, Bin* into, Bin* centresInto) {
                for (int i = begin; i < end; ++i) {
                    const int item = order[i];
                    const int k = binOf(item, axis, lo, extent);
                    binOfItem[item] = static_cast<unsigned char>(k);
                    Bin& b = into[k];
                    b.Grow(boxes[item]);
                    ++b.count;
                    if (centresInto) centresInto[k].Grow(centre[item]);
                }
            };
            if (team <= 1) {
                fill(t.begin, t.end, bins, centres);
            } else {
                std::vector<Bin> part(static_cast<size_t>(team) * kBins);
                onTeam(t, team, [&](int begin, int end, int k) {
                    fill(begin, end, &part[static_cast<size_t>(k) * kBins], nullptr);
                });
                for (int k = 0; k < team; ++k)
                    for (int b = 0; b < kBins; ++b)
                        bins[b].Grow(part[static_cast<size_t>(k) * kBins + b]);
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
                const int m = t.begin + Partition(
                                            order.data() + t.begin, count,
                                            [&](int i) { return binOfItem[i] < bestSplit; }, scratch, team);
                if (m > t.begin && m < t.end) {
                    mid = m;
                    split = true;
                    if (team <= 1) {
                        for (int b = 0; b < kBins; ++b) {
                            Task& kid = kids[b < bestSplit ? 0 : 1];
                            kid.all.Grow(bins[b]);
                            kid.cb.Grow(centres[b]);
                        }
                        kids[0].bounded = kids[1].bounded = true;
                    }
                }
            }
        }
        if (!split)
            std::nth_element(order.begin() + t.begin, order.begin() + mid, order.begin() + t.end,
                             [&](int a, int b) { return centre[a][axis] < centre[b][axis]; });
        node.count = 0;
        return mid;
    };
    // A subtree built as one thread builds it: each node's children allocated together at the end, as
    // the node is processed, first child's subtree before the second's.
    auto subtree = [&](const Task& top, auto& out) {
        std::vector<Task> tasks{top};
        while (!tasks.empty()) {
            Task t = tasks.back();
            tasks.pop_back();
            Task kids[2];
            const int mid = process(t, &out[t.node], 1, kids);
            if (mid < 0) continue;
            const int child = static_cast<int>(out.size());
            out.push_back(Node{});
            out.push_back(Node{});
            out[t.node].first = child;
            placeKids(t, child, mid, kids);
            // A child that is a leaf and knows its bounds is made at once: a leaf allocates no nodes, so
            // the nodes are numbered as when it waited its turn.
            for (int k = 1; k >= 0; --k) {
                if (kids[k].bounded && kids[k].end - kids[k].begin <= kLeafSize) {
                    box(kids[k].all, out[child + k]);
                    leaf(kids[k], out[child + k]);
                } else {
                    tasks.push_back(kids[k]);
                }
            }
        }
    };
    const int root = static_cast<int>(m_nodes.size());
    m_items.resize(static_cast<size_t>(itemBase) + n);
    if (threads <= 1) {
        m_nodes.push_back(Node{});
        subtree({root, 0, n, 0, false, Bin{}, Bin{}}, m_nodes);
    } else {
        // The top levels a level at a time: a level of fewer nodes than threads node by node, each on all
        // threads, a wider one a node per thread; the subtrees below them one per thread; then every node
        // numbered as the one-thread build numbers it.
        const int cutoff = std::max(4096, n / (8 * threads));
        std::vector<Node> top(1);
        std::vector<int> deferOf(1, -1);
        std::vector<Task> deferred, level{{0, 0, n, 0, false, Bin{}, Bin{}}};
        while (!level.empty()) {
            std::vector<Task> work;
            for (const Task& t : level) {
                if (t.end - t.begin < cutoff) {
                    deferOf[t.node] = static_cast<int>(deferred.size());
                    deferred.push_back(t);
                } else {
                    work.push_back(t);
                }
            }
            std::vector<int> mids(work.size());
            std::vector<Task> kids(2 * work.size());
            const int w = static_cast<int>(work.size());
            if (w < threads) {
                for (int k = 0; k < w; ++k)
                    mids[k] = process(work[k], &top[work[k].node], threads, &kids[2 * k]);
            } else {
#pragma omp parallel for schedule(dynamic, 1) num_threads(threads)
                for (int k = 0; k < w; ++k)
                    mids[k] = process(work[k], &top[work[k].node], 1, &kids[2 * k]);
            }
            level.clear();
            for (int k = 0; k < w; ++k) {
                if (mids[k] < 0) continue;
                const Task& t = work[k];
                const int child = static_cast<int>(top.size());
                top.push_back(Node{});
                top.push_back(Node{});
                deferOf.push_back(-1);
                deferOf.push_back(-1);
                top[t.node].first = child;
                Task* pair = &kids[2 * k];
                placeKids(t, child, mids[k], pair);
                level.push_back(pair[0]);
                level.push_back(pair[1]);
            }
        }
        std::vector<std::vector<Node>> below(deferred.size());
        const int d = static_cast<int>(deferred.size());
#pragma omp parallel for schedule(dynamic, 1) num_threads(threads)
        for (int k = 0; k < d; ++k) {
            below[k].assign(1, Node{});
            Task t = deferred[k];
            t.node = 0;
            subtree(t, below[k]);
        }
        // Numbers first, in the one-thread build's order: a subtree's nodes come in one block after its
        // root, in the order it allocated them. Then the blocks are copied on all threads.
        struct Place {
            int self;
            int32_t base;
        };
        std::vector<Place> placeOf(deferred.size());
        size_t next = static_cast<size_t>(root) + 1;
        std::vector<std::pair<int, int>> stack{{0, root}}; // (top node, its number)
        std::vector<std::pair<int, Node>> inner;           // top nodes that are not subtree roots
        while (!stack.empty()) {
            auto [tp, self] = stack.back();
            stack.pop_back();
            if (deferOf[tp] >= 0) {
                placeOf[deferOf[tp]] = {self, static_cast<int32_t>(next) - 1};
                next += below[deferOf[tp]].size() - 1;
                continue;
            }
            Node nd = top[tp];
            if (nd.count == 0) {
                const int child = static_cast<int>(next);
                next += 2;
                stack.push_back({nd.first + 1, child + 1});
                stack.push_back({nd.first, child});
                nd.first = child;
            }
            inner.push_back({self, nd});
        }
        const size_t fresh = m_nodes.size();
        m_nodes.resize(next); // every node written below
        // The subtrees' blocks lie side by side, copied as threads come free: the new room's pages first
        // touched range by range.
        hvpexTouchPages(m_nodes.data() + fresh, (next - fresh) * sizeof(Node));
        for (const auto& [self, nd] : inner)
            m_nodes[self] = nd;
#pragma omp parallel for schedule(dynamic, 1) num_threads(threads)
        for (int k = 0; k < d; ++k) {
            const Place place = placeOf[k];
            const std::vector<Node>& local = below[k];
            for (size_t j = 0; j < local.size(); ++j) {
                Node nd = local[j];
                if (nd.count == 0) nd.first += place.base;
                m_nodes[j == 0 ? static_cast<size_t>(place.self) : place.base + j] = nd;
            }
            std::vector<Node>().swap(below[k]);
        }
    }
    if (threads <= 1) {
        for (int i = 0; i < n; ++i)
            m_items[itemBase + i] = items[order[i]];
    } else {
        hvpexPageParallelFor(m_items.data() + itemBase, sizeof(int32_t), n, threads,
                             [&](long long i) { m_items[itemBase + i] = items[order[i]]; });
    }
    return root;
}

void hvpexRayBvh::AppendAll(std::vector<hvpexRayBvh>& pools, std::vector<int>& offsets) {
    const int count = static_cast<int>(pools.size());
    std::vector<size_t> nodeAt(static_cast<size_t>(count) + 1, m_nodes.size());
    std::vector<size_t> itemAt(static_cast<size_t>(count) + 1, m_items.size());
    for (int p = 0; p < count; ++p) {
        nodeAt[p + 1] = nodeAt[p] + pools[p].m_nodes.size();
        itemAt[p + 1] = itemAt[p] + pools[p].m_items.size();
    }
    // Exactly the room the trees need, every place written below; each pool released once copied.
    m_nodes.reserve(nodeAt[count]);
    m_items.reserve(itemAt[count]);
    m_nodes.resize(nodeAt[count]);
    m_items.resize(itemAt[count]);
    offsets.assign(static_cast<size_t>(count), 0);
#pragma omp parallel for schedule(dynamic, 1) num_threads(std::max(1, std::min(count, hvpexThreadCount())))
    for (int p = 0; p < count; ++p) {
        hvpexRayBvh& other = pools[p];
        const int32_t nodeOffset = static_cast<int32_t>(nodeAt[p]);
        const int32_t itemOffset = static_cast<int32_t>(itemAt[p]);
        // Copied a stretch at a time, each stretch's pages handed back once copied: the pools and the
        // joined trees are then not all resident at once, at the grid's peak.
        constexpr size_t kStretch = (size_t(1) << 16) / sizeof(Node); // small: every thread holds one twice
        for (size_t k0 = 0; k0 < other.m_nodes.size(); k0 += kStretch) {
            const size_t k1 = std::min(other.m_nodes.size(), k0 + kStretch);
            for (size_t k = k0; k < k1; ++k) {
                Node n = other.m_nodes[k];
                n.first += n.count > 0 ? itemOffset : nodeOffset;
                m_nodes[nodeAt[p] + k] = n;
            }
            hvpexDiscardPages(other.m_nodes.data() + k0, (k1 - k0) * sizeof(Node));
        }
        constexpr size_t kItemStretch = (size_t(1) << 16) / sizeof(int32_t);
        for (size_t k0 = 0; k0 < other.m_items.size(); k0 += kItemStretch) {
            const size_t k1 = std::min(other.m_items.size(), k0 + kItemStretch);
            std::copy(other.m_items.begin() + static_cast<long>(k0),
                      other.m_items.begin() + static_cast<long>(k1),
                      m_items.begin() + static_cast<long>(itemAt[p] + k0));
            hvpexDiscardPages(other.m_items.data() + k0, (k1 - k0) * sizeof(int32_t));
        }
        decltype(m_nodes)().swap(other.m_nodes);
        decltype(m_items)().swap(other.m_items);
        offsets[p] = nodeOffset;
    }
}
