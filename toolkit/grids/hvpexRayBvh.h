#pragma once

#include <cassert>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include <omp.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "hvpexBox.h"
#include "hvpexDefaultInit.h"
#include "hvpexLargeBuffer.h"
#include "hvpexVec3.h"

// Bounding-volume trees over item indices, all kept in one pool, for ordered ray traversal. The grids use it
// to search the facets of a crowded cell, or of a whole tree, nearest first; boxes are given by the caller,
// already widened by whatever the hit test tolerates.
class hvpexRayBvh {
public:
    // Bounds in float, rounded outwards: a node holds at least what its double box held, so a traversal
    // visits every leaf it would have visited with double bounds, and two children share a cache line.
    struct alignas(32) Node {
        float lo[3], hi[3];
        int32_t first; // a leaf's first item, or an inner node's first child (the second follows it)
        int32_t count; // items of a leaf; 0 for an inner node
    };
    static_assert(sizeof(Node) == 32, "two sibling nodes fill one cache line");
    // The nearest floats at or below and at or above v.
    static float Down(double v) {
        float f = static_cast<float>(v);
        return static_cast<double>(f) > v ? std::nextafter(f, -HUGE_VALF) : f;
    }
    static float Up(double v) {
        float f = static_cast<float>(v);
        return static_cast<double>(f) < v ? std::nextafter(f, HUGE_VALF) : f;
    }

    // A box's centre; plain, so that a build's list of them is first written on the threads that fill it.
    struct Centre {
        double c[3];
        double operator[](int a) const { return c[a]; }
    };
    // Working lists of a build, kept by a caller that builds many small trees in turn.
    struct Scratch {
        hvpexFillVector<int32_t> order;
        hvpexFillVector<Centre> centre;
        // A large node's split on all threads: which side each place goes to, and the places that change
        // sides.
        hvpexFillVector<unsigned char> side;
        hvpexFillVector<int32_t> leftMoves, rightMoves;
        // Each item's bin in the split of the node that holds it, as the split's binning found it.
        hvpexFillVector<unsigned char> bin;
        // Frees every list, their pages handed back on all threads.
        void Release() {
            hvpexFreeLargeList(order);
            hvpexFreeLargeList(centre);
            hvpexFreeLargeList(side);
            hvpexFreeLargeList(leftMoves);
            hvpexFreeLargeList(rightMoves);
            hvpexFreeLargeList(bin);
        }
    };
    // Builds a tree over the items (their boxes given alongside); returns its root, -1 for no items.
    int Build(const std::vector<int32_t>& items, const std::vector<hvpexBox>& boxes) {
        Scratch scratch;
        return Build(items, boxes, scratch);
    }
    int Build(const std::vector<int32_t>& items, const std::vector<hvpexBox>& boxes, Scratch& scratch) {
        return Build(items.data(), boxes.data(), static_cast<int>(items.size()), scratch);
    }
    int Build(const int32_t* items, const hvpexBox* boxes, int n, Scratch& scratch);

    // Puts the places of v[0, n) where goesLeft holds before the others and returns how many there are,
    // exactly as std::partition orders them: the k-th place from the left that must go right swaps with
    // the k-th place from the right that must go left. On all threads from a size on, with the same answer.
    template <class GoesLeft>
    static int Partition(int32_t* v, int n, GoesLeft goesLeft, Scratch& scratch, int threads);
    void Clear() {
        m_nodes.clear();
        m_items.clear();
    }
    size_t NodeCount() const { return m_nodes.size(); }
    const Node& GetNode(size_t i) const { return m_nodes[i]; }
    int32_t GetItem(size_t i) const { return m_items[i]; }
    size_t ItemCount() const { return m_items.size(); }
    // Gives back the room that growing the pool left over.
    void ShrinkToFit() {
        m_nodes.shrink_to_fit();
        m_items.shrink_to_fit();
    }
    void Reserve(size_t nodes, size_t items) {
        m_nodes.reserve(nodes);
        m_items.reserve(items);
    }
    // Moves every tree of the other pool into this one and leaves the other empty, its memory released; a
    // root r of the other pool becomes r + the returned offset.
    int Append(hvpexRayBvh&& other) {
        const int32_t nodeOffset = static_cast<int32_t>(m_nodes.size());
        const int32_t itemOffset = static_cast<int32_t>(m_items.size());
        // Into an empty pool that reserved nothing the other is taken over whole.
        if (m_nodes.capacity() == 0 && m_items.capacity() == 0) {
            m_nodes.swap(other.m_nodes);
            m_items.swap(other.m_items);
        } else {
            for (Node n : other.m_nodes) {
                n.first += n.count > 0 ? itemOffset : nodeOffset;
                m_nodes.push_back(n);
            }
            m_items.insert(m_items.end(), other.m_items.begin(), other.m_items.end());
        }
        decltype(m_nodes)().swap(other.m_nodes);
        decltype(m_items)().swap(other.m_items);
        return nodeOffset;
    }
    // Append of every pool in turn, copied on all threads: the root r of pools[p] becomes r + offsets[p].
    void AppendAll(std::vector<hvpexRayBvh>& pools, std::vector<int>& offsets);

    // A ray as the traversal reads it, formed once and reused over every node of every tree it visits.
    struct Ray {
        hvpexVec3 o;
        double inv[3];
        // Every inverse finite and non-zero and the origin finite: no slab bound can be NaN, so each axis's
        // entry and exit planes follow from the direction's signs alone.
        bool ordered = false;
        // Where in a node the bound lies through which the ray enters, and leaves, each axis's slab.
        int nearAt[3] = {0, 0, 0}, farAt[3] = {0, 0, 0};
        // Origin and inverse, each component twice, for the test of two sibling nodes at once.
        alignas(16) double o2[3][2] = {}, inv2[3][2] = {};
        Ray() = default;
        Ray(const hvpexVec3& origin, const double inverse[3]);
    };
    // Whether the ray meets the node's box, and the parameters where it enters and leaves it.
    static bool Slab(const Node& n, const Ray& ray, double* tnear, double* tfar) {
        return ray.ordered ? OrderedSlab(n, ray, tnear, tfar) : Slab(n, ray.o, ray.inv, tnear, tfar);
    }
    // Slab of two sibling nodes (pair[0], pair[1]): bit k set where the ray meets pair[k], its entry
    // parameter in tnear[k].
    static int SlabPair(const Node* pair, const Ray& ray, double tnear[2]) {
        if (ray.ordered) return OrderedSlabPair(pair, ray, tnear);
        double far = 0.0;
        return static_cast<int>(Slab(pair[0], ray, &tnear[0], &far)) |
               static_cast<int>(Slab(pair[1], ray, &tnear[1], &far)) << 1;
    }

    // Visits the leaves the ray meets nearest first. leaf(items, count) searches them and returns the
    // parameter of the best hit so far (best, a huge value while there is none); nodes beyond it are skipped.
    template <class Leaf>
    void Nearest(int root, const hvpexVec3& o, const double inv[3], double best, Leaf leaf) const {
        Nearest(root, Ray(o, inv), best, leaf);
    }
    template <class Leaf> void Nearest(int root, const Ray& ray, double best, Leaf leaf) const {
        if (ray.ordered)
            NearestIn<true>(root, ray, best, leaf);
        else
            NearestIn<false>(root, ray, best, leaf);
    }
    // Visits every leaf the ray meets, farthest first; leaf(...) returns the parameter of the farthest
    // hit so far (negative while there is none); nodes wholly before it are skipped.
    template <class Leaf> void Farthest(int root, const hvpexVec3& o, const double inv[3], Leaf leaf) const;

    static void Inverse(const hvpexVec3& d, double inv[3]) {
        for (int a = 0; a < 3; ++a)
            inv[a] = d[a] != 0.0 ? 1.0 / d[a] : 0.0;
    }

private:
    // Nodes from this many items on are split on all threads while there are fewer of them than threads.
    static constexpr int kTeamItems = 1 << 15;
    // Past this depth splits halve the items, so an int count of them reaches its leaves within 32 more.
    static constexpr int kSahDepth = 48;
    static constexpr int kMaxDepth = kSahDepth + 32;
    static constexpr int kStack = 160;
    // A traversal pops one node and pushes at most two, so it holds at most one entry per level plus one.
    static_assert(kStack >= kMaxDepth + 1, "the traversal stack must hold the deepest path");
    static bool Slab(const Node& n, const hvpexVec3& o, const double inv[3], double* tnear, double* tfar) {
        // One test at the end rather than one per axis: t0 only grows and t1 only shrinks (a NaN bound
        // moves neither), so the answer is the same, and the hard-to-predict branches go.
        double t0 = 0.0, t1 = 1e300;
        for (int a = 0; a < 3; ++a) {
            if (inv[a] == 0.0) {
                if (o[a] < static_cast<double>(n.lo[a]) || o[a] > static_cast<double>(n.hi[a])) return false;
                continue;
            }
            const double ta = (static_cast<double>(n.lo[a]) - o[a]) * inv[a];
            const double tb = (static_cast<double>(n.hi[a]) - o[a]) * inv[a];
            const bool swap = ta > tb;
            const double enter = swap ? tb : ta, leave = swap ? ta : tb;
            t0 = enter > t0 ? enter : t0;
            t1 = leave < t1 ? leave : t1;
        }
        if (t0 > t1) return false;
        *tnear = t0;
        *tfar = t1;
        return true;
    }
    // Slab's answer, bit for bit, where no bound can be NaN: there an axis's two parameters come out in the
    // order of the direction's sign (rounding keeps that order), so the comparison that sorts them goes.
    static bool OrderedSlab(const Node& n, const Ray& ray, double* tnear, double* tfar) {
        double t0 = 0.0, t1 = 1e300;
        const char* bytes = reinterpret_cast<const char*>(&n);
#pragma GCC unroll 3
        for (int a = 0; a < 3; ++a) {
            float near, far;
            std::memcpy(&near, bytes + ray.nearAt[a], sizeof near);
            std::memcpy(&far, bytes + ray.farAt[a], sizeof far);
            const double enter = (static_cast<double>(near) - ray.o[a]) * ray.inv[a];
            const double leave = (static_cast<double>(far) - ray.o[a]) * ray.inv[a];
            t0 = enter > t0 ? enter : t0;
            t1 = leave < t1 ? leave : t1;
        }
        if (t0 > t1) return false;
        *tnear = t0;
        *tfar = t1;
        return true;
    }
    // Slab of both nodes of a sibling pair for an ordered ray: bit 0 set where the ray meets the first, bit 1
    // the second, each one's entry parameter in tnear; the same answers and parameters, bit for bit.
    static int OrderedSlabPair(const Node* pair, const Ray& ray, double tnear[2]) {
#if defined(__SSE2__)
        // The two nodes side by side in one register: max/min take their first operand only where it is
        // strictly greater/less, as the single test's comparisons do, and no bound is NaN here.
        const char* first = reinterpret_cast<const char*>(pair);
        const char* second = first + sizeof(Node);
        __m128d t0 = _mm_setzero_pd(), t1 = _mm_set1_pd(1e300);
#pragma GCC unroll 3
        for (int a = 0; a < 3; ++a) {
            const __m128 near =
                _mm_unpacklo_ps(_mm_load_ss(reinterpret_cast<const float*>(first + ray.nearAt[a])),
                                _mm_load_ss(reinterpret_cast<const float*>(second + ray.nearAt[a])));
            const __m128 far =
                _mm_unpacklo_ps(_mm_load_ss(reinterpret_cast<const float*>(first + ray.farAt[a])),
                                _mm_load_ss(reinterpret_cast<const float*>(second + ray.farAt[a])));
            const __m128d o = _mm_load_pd(ray.o2[a]), inv = _mm_load_pd(ray.inv2[a]);
            const __m128d enter = _mm_mul_pd(_mm_sub_pd(_mm_cvtps_pd(near), o), inv);
            const __m128d leave = _mm_mul_pd(_mm_sub_pd(_mm_cvtps_pd(far), o), inv);
            t0 = _mm_max_pd(enter, t0);
            t1 = _mm_min_pd(leave, t1);
        }
        _mm_storeu_pd(tnear, t0);
        return ~_mm_movemask_pd(_mm_cmpgt_pd(t0, t1)) & 3;
#else
        double far = 0.0;
        return static_cast<int>(OrderedSlab(pair[0], ray, &tnear[0], &far)) |
               static_cast<int>(OrderedSlab(pair[1], ray, &tnear[1], &far)) << 1;
#endif
    }
    template <bool Ordered, class Leaf>
    void NearestIn(int root, const Ray& ray, double best, Leaf leaf) const;

    hvpexFillVector<Node> m_nodes;
    hvpexFillVector<int32_t> m_items;
};

inline hvpexRayBvh::Ray::Ray(const hvpexVec3& origin, const double inverse[3]) : o(origin) {
    ordered = true;
    for (int a = 0; a < 3; ++a) {
        inv[a] = inverse[a];
        const int lo = static_cast<int>(offsetof(Node, lo) + a * sizeof(float)),
                  hi = static_cast<int>(offsetof(Node, hi) + a * sizeof(float));
        o2[a][0] = o2[a][1] = origin[a];
        inv2[a][0] = inv2[a][1] = inverse[a];
        nearAt[a] = inverse[a] < 0.0 ? hi : lo;
        farAt[a] = inverse[a] < 0.0 ? lo : hi;
        ordered = ordered && std::isfinite(origin[a]) && std::isfinite(inverse[a]) && inverse[a] != 0.0;
    }
}

template <bool Ordered, class Leaf>
void hvpexRayBvh::NearestIn(int root, const Ray& ray, double best, Leaf leaf) const {
    if (root < 0) return;
    struct Entry {
        int32_t node;
        double t;
    } stack[kStack];
    int top = 0;
    double tn = 0.0, tf = 0.0;
    if (!Slab(m_nodes[root], ray, &tn, &tf)) return;
    // The entry taken next is held here rather than pushed and popped at once: the same entries in the same
    // order meet the same test against best.
    Entry e = {root, tn};
    // Entries beyond this are skipped; formed anew only when a leaf moves best.
    double limit = best * (1.0 + 1e-12) + 1e-9;
    for (;;) {
        if (!(e.t > limit)) {
            const Node& n = m_nodes[e.node];
            if (n.count > 0) {
                best = leaf(&m_items[n.first], n.count);
                limit = best * (1.0 + 1e-12) + 1e-9;
            } else {
                assert(top + 1 <= kStack);
                double an = 0.0, bn = 0.0;
                bool ha, hb;
                if constexpr (Ordered) {
                    double tnear[2];
                    const int hit = OrderedSlabPair(&m_nodes[n.first], ray, tnear);
                    ha = hit & 1;
                    hb = hit & 2;
                    an = tnear[0];
                    bn = tnear[1];
                } else {
                    double af = 0.0, bf = 0.0;
                    ha = Slab(m_nodes[n.first], ray.o, ray.inv, &an, &af);
                    hb = Slab(m_nodes[n.first + 1], ray.o, ray.inv, &bn, &bf);
                }
                if (ha && hb) {
                    // The nearer child is taken next, the other kept.
                    if (an <= bn) {
                        stack[top++] = {n.first + 1, bn};
                        e = {n.first, an};
                    } else {
                        stack[top++] = {n.first, an};
                        e = {n.first + 1, bn};
                    }
                    continue;
                }
                if (ha) {
                    e = {n.first, an};
                    continue;
                }
                if (hb) {
                    e = {n.first + 1, bn};
                    continue;
                }
            }
        }
        if (top == 0) return;
        e = stack[--top];
    }
}

template <class Leaf>
void hvpexRayBvh::Farthest(int root, const hvpexVec3& o, const double inv[3], Leaf leaf) const {
    if (root < 0) return;
    struct Entry {
        int32_t node;
        double t;
    } stack[kStack];
    int top = 0;
    double tn = 0.0, tf = 0.0;
    if (!Slab(m_nodes[root], o, inv, &tn, &tf)) return;
    stack[top++] = {root, tf};
    double best = -1.0;
    while (top > 0) {
        Entry e = stack[--top];
        if (best >= 0.0 && e.t < best * (1.0 - 1e-12) - 1e-9) continue;
        const Node& n = m_nodes[e.node];
        if (n.count > 0) {
            best = leaf(&m_items[n.first], n.count);
            continue;
        }
        assert(top + 2 <= kStack);
        double an = 0.0, af = 0.0, bn = 0.0, bf = 0.0;
        bool ha = Slab(m_nodes[n.first], o, inv, &an, &af);
        bool hb = Slab(m_nodes[n.first + 1], o, inv, &bn, &bf);
        if (ha && hb) {
            if (af >= bf) {
                stack[top++] = {n.first + 1, bf};
                stack[top++] = {n.first, af};
            } else {
                stack[top++] = {n.first, af};
                stack[top++] = {n.first + 1, bf};
            }
        } else if (ha) {
            stack[top++] = {n.first, af};
        } else if (hb) {
            stack[top++] = {n.first + 1, bf};
        }
    }
}

template <class GoesLeft>
int hvpexRayBvh::Partition(int32_t* v, int n, GoesLeft goesLeft, Scratch& scratch, int threads) {
    if (threads <= 1 || n < kTeamItems) return static_cast<int>(std::partition(v, v + n, goesLeft) - v);
    scratch.side.resize(static_cast<size_t>(n)); // every place written below
    std::vector<int> lefts(static_cast<size_t>(threads)), fromLeft(static_cast<size_t>(threads) + 1, 0),
        fromRight(static_cast<size_t>(threads) + 1, 0);
    int cut = 0;
    unsigned char* side = scratch.side.data();
#pragma omp parallel num_threads(threads)
    {
        const int t = omp_get_thread_num(), team = omp_get_num_threads();
        const int begin = static_cast<int>(static_cast<long long>(n) * t / team);
        const int end = static_cast<int>(static_cast<long long>(n) * (t + 1) / team);
        int count = 0;
        for (int i = begin; i < end; ++i) {
            side[i] = goesLeft(v[i]) ? 1 : 0;
            count += side[i];
        }
        lefts[t] = count;
#pragma omp barrier
#pragma omp single
        {
            for (int k = 0; k < team; ++k)
                cut += lefts[k];
        }
        // Places left of the cut that go right, and right of it that go left, each stretch's counted.
        int wrongLeft = 0, wrongRight = 0;
        for (int i = begin; i < end; ++i) {
            wrongLeft += i < cut && !side[i];
            wrongRight += i >= cut && side[i];
        }
        fromLeft[t + 1] = wrongLeft;
        fromRight[t + 1] = wrongRight;
#pragma omp barrier
#pragma omp single
        {
            for (int k = 0; k < team; ++k) {
                fromLeft[k + 1] += fromLeft[k];
                fromRight[k + 1] += fromRight[k];
            }
            scratch.leftMoves.resize(static_cast<size_t>(fromLeft[team]));
            scratch.rightMoves.resize(static_cast<size_t>(fromRight[team]));
        }
        const int moves = fromLeft[team];
        int32_t* leftMoves = scratch.leftMoves.data();
        int32_t* rightMoves = scratch.rightMoves.data();
        int l = fromLeft[t], r = fromRight[t];
        for (int i = begin; i < end; ++i) {
            if (i < cut && !side[i]) leftMoves[l++] = i;
            if (i >= cut && side[i]) rightMoves[moves - 1 - r++] = i; // counted from the right
        }
#pragma omp barrier
#pragma omp for schedule(static)
        for (int k = 0; k < moves; ++k)
            std::swap(v[leftMoves[k]], v[rightMoves[k]]);
    }
    return cut;
}
