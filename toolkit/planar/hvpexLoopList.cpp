/*
 * Works out which loops of a plane section lie inside which others. BuildNesting flattens a copy
 * of each loop into the plane, sorts the copies by box area, looks for each one's container among
 * the larger ones and carries the links back to the sources through their ids. Parents have to be
 * set this way before the outer loops can be told apart.
 */
#include "hvpexLoopList.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "hvpexLoop.h"
#include "hvpexPlaneFrame.h"

void hvpexLoopList::Clear() {
    while (m_loops.GetCount() > 0)
        m_loops.RemoveAt(0);
}

void hvpexLoopList::CollectOuterLoops(hvpexLoopList& out) const {
    for (int i = 0; i < GetCount(); ++i)
        if (!GetAt(i)->GetParent()) out.Add(GetAt(i));
}

void hvpexLoopList::GetBoundingRectangle(hvpexRectangle& out) const {
    // The inverted start lets the first point set both corners: (2, 3) alone gives lo = hi = (2,
    // 3). This holds for coordinates within 1e9 of zero.
    double lo[2] = {1e9, 1e9}, hi[2] = {-1e9, -1e9};
    for (int i = 0; i < GetCount(); ++i) {
        const hvpexLoop* loop = GetAt(i);
        for (int k = 0; k < loop->GetPointCount(); ++k) {
            const hvpexLoopPoint* p = loop->GetPoint(k);
            lo[0] = std::min(lo[0], p->x);
            lo[1] = std::min(lo[1], p->y);
            hi[0] = std::max(hi[0], p->x);
            hi[1] = std::max(hi[1], p->y);
        }
    }
    out.Set(hvpexVec3(lo[0], lo[1], 0.0), hvpexVec3(hi[0], hi[1], 0.0));
}

void hvpexLoopList::SortByBoxArea() {
    int n = GetCount();
    for (int i = 0; i < n; ++i) {
        double b[6];
        GetAt(i)->GetBoundingBox(b);
        // An empty loop still has its inverted box, so its key is (-2e9) * (-2e9) = 4e18 and it
        // sorts behind loops of ordinary size.
        GetAt(i)->SetSortKey(std::fabs((b[4] - b[1]) * (b[3] - b[0])));
    }
    // The exchange sort is not stable; its order of equal keys is the one callers see, so it stays.
    void** v = m_loops.GetBuffer();
    for (int j = 0; j < n; ++j)
        for (int i = j + 1; i < n; ++i)
            if (static_cast<hvpexLoop*>(v[i])->GetSortKey() < static_cast<hvpexLoop*>(v[j])->GetSortKey())
                std::swap(v[i], v[j]);
}

int hvpexLoopList::FindEnclosing(hvpexLoop* loop, int index, hvpexLoop** out) {
    // Needs the list sorted ascending. Since a parent always sits at a higher position, two
    // identical loops cannot become each other's parent.
    for (int j = index + 1; j < GetCount(); ++j) {
        hvpexLoop* candidate = GetAt(j);
        if (candidate->Contains(*loop)) {
            if (out) *out = candidate;
            loop->SetParent(candidate);
            return 1;
        }
    }
    return 0;
}

hvpexLoop* hvpexLoopList::FindById(int id) const {
    for (int i = 0; i < GetCount(); ++i)
        if (GetAt(i)->GetId() == id) return GetAt(i);
    return nullptr;
}

void hvpexLoopList::BuildNesting(const hvpexVec3& normal, const hvpexVec3& point) {
    hvpexPlaneFrame frame;
    frame.Set(normal, point);
    const int n = GetCount();
    std::vector<std::unique_ptr<hvpexLoop>> copies;
    hvpexLoopList work;
    for (int k = 0; k < n; ++k) {
        hvpexLoop* loop = GetAt(k);
        loop->RemoveClosePoints(kLoopPointMergeTol);
        loop->SetId(k);
        loop->SetParent(nullptr);
        // Drops the links of an earlier call, which would otherwise be doubled below.
        loop->GetChildren()->Clear();
        copies.push_back(std::make_unique<hvpexLoop>());
        loop->CopyToPlane(frame, *copies.back());
        copies.back()->SetId(k);
        work.Add(copies.back().get());
    }
    work.SortByBoxArea();
    // Sorted by area, so the first larger loop that contains a copy is its smallest enclosing loop.
    for (int i = 0; i < n; ++i) {
        hvpexLoop* parent = nullptr;
        if (work.FindEnclosing(work.GetAt(i), i, &parent)) parent->GetChildren()->Add(work.GetAt(i));
    }
    // Ids are list positions, so the sources are found by index instead of a search.
    for (int i = 0; i < n; ++i) {
        // Concentric squares of side 10, 6 and 2 at positions 0, 1 and 2 sort as 2, 1, 0; source 2
        // gets parent 1, and source 1 gets parent 0.
        hvpexLoop* copy = work.GetAt(i);
        hvpexLoop* source = GetAt(copy->GetId());
        if (copy->GetParent()) source->SetParent(GetAt(copy->GetParent()->GetId()));
        hvpexLoopList* children = copy->GetChildren();
        for (int c = 0; c < children->GetCount(); ++c)
            source->GetChildren()->Add(GetAt(children->GetAt(c)->GetId()));
    }
    work.Clear();
}
