#include "kdTree.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "hvpexEntity.h"
#include "hvpexPtrArray.h"
#include "hvpexTolerances.h"

void kdTree::DeleteChildren() {
    delete m_first;
    delete m_second;
    m_first = m_second = nullptr;
}

void kdTree::CollectLeaves(hvpexEntity* item, hvpexPtrArray* out) {
    // Depth-first, first child before second, without recursion: the hash is deep.
    kdTree* stack[256];
    int top = 0;
    if (!Contains(item)) return;
    stack[top++] = this;
    while (top > 0) {
        kdTree* node = stack[--top];
        if (node->IsLeaf()) {
            out->Add(node);
            continue;
        }
        bool inSecond = node->m_second->Contains(item);
        bool inFirst = node->m_first->Contains(item);
        if (top + 2 > 256) { // pathological depth: fall back to recursion
            if (inFirst) node->m_first->CollectLeaves(item, out);
            if (inSecond) node->m_second->CollectLeaves(item, out);
            continue;
        }
        if (inSecond) stack[top++] = node->m_second;
        if (inFirst) stack[top++] = node->m_first;
    }
}

int kdTree::NeedsSplit() {
    return GetVolume() >= m_minVolume && GetItemCount() > m_capacity;
}

int kdTree::LongestAxis(double dx, double dy, double dz) {
    if (dx > dy && dx > dz) return 0;
    if (dy > dz) return 1;
    return 2;
}

void kdTree::SplitBox(hvpexBox* a, hvpexBox* b) {
    switch (LongestAxis(std::fabs(m_box.Extent(0)), std::fabs(m_box.Extent(1)), std::fabs(m_box.Extent(2)))) {
    case 0:
        SplitBoxX(a, b);
        break;
    case 1:
        SplitBoxY(a, b);
        break;
    default:
        SplitBoxZ(a, b);
        break;
    }
}

void kdTree::SplitAxis(int axis, double overlap, hvpexBox* a, hvpexBox* b) {
    *a = m_box;
    *b = m_box;
    double lo = m_box.Min(axis), hi = m_box.Max(axis);
    a->m[axis + 3] = (lo + hi + overlap) / 2.0;
    b->m[axis] = (lo + hi - overlap) / 2.0;
}

double kdTree::GetVolume() const {
    return std::fabs(m_box.Extent(0) * m_box.Extent(1) * m_box.Extent(2));
}

int kdTree::InsertItem(hvpexEntity* item) {
    if (!IsLeaf()) {
        int stored = 0;
        if (m_first->Contains(item)) stored |= m_first->InsertItem(item);
        if (m_second->Contains(item)) stored |= m_second->InsertItem(item);
        return stored;
    }
    m_items.push_back(item);
    if (NeedsSplit()) Split();
    return 1;
}

void kdTree::AppendToLeaves(hvpexEntity* item, const hvpexPtrArray& leaves) {
    for (int i = 0; i < leaves.GetCount(); ++i) {
        kdTree* leaf = leaves.At<kdTree>(i);
        leaf->m_items.push_back(item);
        if (leaf->NeedsSplit()) leaf->Split();
    }
}

void kdTree::MakeChildren() {
    m_split = 1;
    CreateChildren(this);
    hvpexBox a, b;
    SplitBox(&a, &b);
    m_first->SetBox(a);
    m_second->SetBox(b);
    for (int i = 0; i < 3; ++i)
        if (a.m[i + 3] != m_box.m[i + 3] || b.m[i] != m_box.m[i]) m_splitAxis = i;
}

void kdTree::Split() {
    MakeChildren();
    std::vector<hvpexEntity*> items;
    items.swap(m_items);
    for (hvpexEntity* item : items) {
        if (m_first->Contains(item)) m_first->InsertItem(item);
        if (m_second->Contains(item)) m_second->InsertItem(item);
    }
}

hvpexEntity* kdTree::FindSameItem(hvpexEntity* item) {
    if (!IsLeaf()) return nullptr;
    for (hvpexEntity* stored : m_items)
        if (stored->IsSame(item)) return stored;
    return nullptr;
}

hvpexKdTreeHash::hvpexKdTreeHash(double tolerance, int capacity) {
    m_capacity = capacity;
    m_minVolume = tolerance * tolerance * tolerance;
    m_box.m[0] = m_box.m[1] = m_box.m[2] = -kVertexHashReach;
    m_box.m[3] = m_box.m[4] = m_box.m[5] = kVertexHashReach;
}

int hvpexKdTreeHash::Contains(hvpexEntity* item) {
    return item->IsInBox(m_box);
}

void hvpexKdTreeHash::CollectLeaves(hvpexEntity* item, hvpexPtrArray* out) {
    const double* p = item->GetPointCoords();
    if (!p) {
        kdTree::CollectLeaves(item, out);
        return;
    }
    // A point: a child's box differs from its parent's only on the split axis, so only that axis needs
    // testing below the root (same kBoxSlack slack as the point-in-box rule).
    if (!Contains(item)) return;
    // Down the last point's path while this point makes the same one-sided choices: the descent from the
    // root holds one node at a time there, so it reaches the same node with the same stack. Points of a
    // mesh come near each other, and the hash is deep above them. The steps' bounds nest, so the deepest
    // step that still holds is found by halving, after a look at the last one (mostly the point stays
    // below the whole path).
    size_t kept = 0, beyond = m_finger.size() + 1; // steps 0..kept-1 hold; step beyond-1 does not
    if (!m_finger.empty() && m_finger.back().Holds(p)) kept = m_finger.size();
    while (kept + 1 < beyond) {
        const size_t mid = (kept + beyond) / 2;
        if (m_finger[mid - 1].Holds(p))
            kept = mid;
        else
            beyond = mid;
    }
    kdTree* start = this;
    if (kept > 0) {
        const Step& s = m_finger[kept - 1];
        start = s.second ? s.node->GetSecond() : s.node->GetFirst();
    }
    m_finger.resize(kept);
    bool single = true; // the descent has held one node at a time so far
    kdTree* stack[256];
    int top = 0;
    stack[top++] = start;
    while (top > 0) {
        kdTree* node = stack[--top];
        if (node->IsLeaf()) {
            out->Add(node);
            single = false;
            continue;
        }
        int a = static_cast<hvpexKdTreeHash*>(node)->m_splitAxis;
        bool inFirst, inSecond;
        if (a < 0) {
            inFirst = node->GetFirst()->Contains(item);
            inSecond = node->GetSecond()->Contains(item);
            single = false;
        } else {
            const double firstMax = node->GetFirst()->GetBox().m[a + 3];
            const double secondMin = node->GetSecond()->GetBox().m[a];
            Sides(p, a, firstMax, secondMin, &inFirst, &inSecond);
            if (single && top == 0 && inFirst != inSecond)
                AddStep(node, a, firstMax, secondMin, inSecond);
            else
                single = false;
        }
        if (top + 2 > 256) {
            if (inFirst) node->GetFirst()->CollectLeaves(item, out);
            if (inSecond) node->GetSecond()->CollectLeaves(item, out);
            continue;
        }
        if (inSecond) stack[top++] = node->GetSecond();
        if (inFirst) stack[top++] = node->GetFirst();
    }
}

void hvpexKdTreeHash::AddStep(kdTree* node, int axis, double firstMax, double secondMin, bool second) {
    const double inf = std::numeric_limits<double>::infinity();
    Step s =
        m_finger.empty()
            ? Step{nullptr, false, {inf, inf, inf}, {inf, inf, inf}, {-inf, -inf, -inf}, {-inf, -inf, -inf}}
            : m_finger.back();
    s.node = node;
    s.second = second;
    // The sides' tests of Sides and their negations, with the same sums.
    if (second) {
        s.gt[axis] = std::max(s.gt[axis], secondMin - kBoxSlack);
        s.ge[axis] = std::max(s.ge[axis], firstMax + kBoxSlack);
    } else {
        s.lt[axis] = std::min(s.lt[axis], firstMax + kBoxSlack);
        s.le[axis] = std::min(s.le[axis], secondMin - kBoxSlack);
    }
    m_finger.push_back(s);
}

int hvpexKdTreeHash::NeedsSplit() {
    // Asked at every insertion: the box is looked at only once the leaf is full.
    if (!kdTree::NeedsSplit()) return 0;
    constexpr double kSmallestBox = 2.0 * kBoxSlack;
    for (int a = 0; a < 3; ++a)
        if (std::fabs(m_box.Extent(a)) >= kSmallestBox) return 1;
    return 0;
}

void hvpexKdTreeHash::CreateChildren(kdTree* parent) {
    hvpexKdTreeHash* a = new hvpexKdTreeHash();
    hvpexKdTreeHash* b = new hvpexKdTreeHash();
    for (hvpexKdTreeHash* c : {a, b}) {
        c->m_capacity = m_capacity;
        c->m_minVolume = m_minVolume;
        c->m_parent = parent;
    }
    m_first = a;
    m_second = b;
}

hvpexEntity* hvpexKdTreeHash::FindOrInsert(hvpexEntity* item, int* stored) {
    if (stored) *stored = 0;
    hvpexPtrArray leaves;
    CollectLeaves(item, &leaves);
    for (int i = 0; i < leaves.GetCount(); ++i)
        if (hvpexEntity* same = leaves.At<kdTree>(i)->FindSameItem(item)) return same;
    if (leaves.GetCount() == 0) return nullptr;
    // Store it in every leaf that contains it, not only the first: a later neighbour within the tolerance
    // then finds it whichever leaf that neighbour falls in.
    AppendToLeaves(item, leaves);
    if (stored) *stored = 1;
    return nullptr;
}
