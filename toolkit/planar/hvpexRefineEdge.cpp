/*
 * Measures, splits and swaps the edges of a triangle mesh in place. CheckLength marks long edges,
 * Split cuts a marked edge and its triangles at the midpoint, and TrySwap replaces the diagonal of
 * two neighbouring triangles. The operations communicate through edge flags: Split and TrySwap
 * make surrounding edges swap candidates. Edges and triangles point at each other, so each change
 * must update both directions.
 */
#include "hvpexRefineEdge.h"

#include <algorithm>

#include "hvpexGeometry.h"
#include "hvpexRefineElement.h"
#include "hvpexRefineMesh.h"
#include "hvpexRefineVertex.h"

double hvpexRefineEdge::Length() const {
    return hvpexLength(vertices[1]->position - vertices[0]->position);
}

int hvpexRefineEdge::CheckLength(double target) {
    double d = Length();
    // With a target of 2, a length of 2.5 or more asks for a split, 1.9 sets the short flag and
    // 2.2 does neither.
    if (d >= 1.25 * target) {
        // One split per triangle and level: an edge waits while another edge of its triangles is marked.
        for (hvpexRefineElement* t : triangles) {
            if (!t) continue;
            for (int i = 0; i < t->CornerCount(); ++i)
                if (t->edges[i] != this && t->edges[i]->HasFlag(hvpexRefineSplitMark)) return 0;
        }
        if (HasFlag(hvpexRefineSplitMark)) return 0;
        flags |= hvpexRefineSplitMark;
        return 1;
    }
    if (d < target) flags |= hvpexRefineShort;
    return 0;
}

// This edge becomes p-m and the new tail m-q. Each triangle t keeps the p half, and its copy takes
// the q half. Both ends must be corners of each adjacent triangle.
void hvpexRefineEdge::Split(hvpexRefineMesh& mesh) {
    hvpexRefineVertex* p = vertices[0];
    hvpexRefineVertex* q = vertices[1];
    hvpexRefineVertex* m = mesh.AddVertex((p->position + q->position) * 0.5);
    vertices[1] = m;
    flags &= ~hvpexRefineSplitMark;
    auto* tail = new hvpexRefineEdge(m, q);
    tail->flags = flags & (hvpexRefineFeature | hvpexRefineBoundary);
    mesh.AddEdge(tail);
    for (int side = 0; side < 2; ++side) {
        hvpexRefineElement* t = triangles[side];
        if (!t) continue;
        int ip = t->IndexOf(p), iq = t->IndexOf(q);
        // Corner indices 0, 1 and 2 sum to 3, so subtracting two leaves the third.
        int ib = 3 - ip - iq;
        hvpexRefineVertex* b = t->corners[ib];
        hvpexRefineEdge* qb = t->edges[t->EdgeSlot(iq, ib)];
        hvpexRefineEdge* bp = t->edges[t->EdgeSlot(ib, ip)];
        auto* mb = new hvpexRefineEdge(m, b);
        mesh.AddEdge(mb);
        // The copy's normal comes from the parent's corners, before the parent changes.
        auto* copy = new hvpexRefineElement(t->corners[0], t->corners[1], t->corners[2]);
        // The low bits select the corner count, so they are copied before EdgeSlot and AddElement
        // use it.
        copy->flags = t->flags & 3u;
        copy->corners[ip] = m;
        for (int i = 0; i < 3; ++i)
            copy->edges[i] = t->edges[i];
        copy->edges[copy->EdgeSlot(ip, iq)] = tail;
        copy->edges[copy->EdgeSlot(ib, ip)] = mb;
        t->corners[iq] = m;
        t->edges[t->EdgeSlot(iq, ib)] = mb;
        mesh.AddElement(copy);
        // The outer edge q-b now borders the copy instead of t; b-p stays with t.
        for (hvpexRefineElement*& s : qb->triangles)
            if (s == t) s = copy;
        mb->triangles[0] = t;
        mb->triangles[1] = copy;
        tail->triangles[side] = copy;
        qb->flags |= hvpexRefineSwapCandidate;
        bp->flags |= hvpexRefineSwapCandidate;
    }
    // Keeps the first slot filled on a boundary edge whose only triangle was in the second.
    if (!tail->triangles[0]) std::swap(tail->triangles[0], tail->triangles[1]);
}

int hvpexRefineEdge::TrySwap() {
    if (HasFlag(hvpexRefineFeature)) return 0;
    hvpexRefineElement* t0 = triangles[0];
    hvpexRefineElement* t1 = triangles[1];
    if (!t0 || !t1) return 0;
    hvpexRefineVertex* p = vertices[0];
    hvpexRefineVertex* q = vertices[1];
    hvpexRefineVertex* d[2];
    hvpexRefineEdge* atP[2];
    hvpexRefineEdge* atQ[2];
    double a[2], b[2], o[2];
    hvpexRefineElement* tri[2] = {t0, t1};
    for (int i = 0; i < 2; ++i) {
        hvpexRefineElement* t = tri[i];
        int ip = t->IndexOf(p), iq = t->IndexOf(q);
        int id = 3 - ip - iq;
        d[i] = t->corners[id];
        atP[i] = t->edges[t->EdgeSlot(id, ip)];
        atQ[i] = t->edges[t->EdgeSlot(iq, id)];
        a[i] = hvpexAngleBetween(q->position - p->position, d[i]->position - p->position);
        b[i] = hvpexAngleBetween(p->position - q->position, d[i]->position - q->position);
        o[i] = 180.0 - a[i] - b[i];
    }
    // Both triangles have the same three corners, so the new diagonal would join a vertex to
    // itself.
    if (d[0] == d[1]) return 0;
    double sp = a[0] + a[1], sq = b[0] + b[1];
    // Set before the angle tests, so the four outer edges become candidates even when the swap is
    // refused.
    for (int i = 0; i < 2; ++i) {
        atP[i]->flags |= hvpexRefineSwapCandidate;
        atQ[i]->flags |= hvpexRefineSwapCandidate;
    }
    flags &= ~hvpexRefineSwapCandidate;
    if (sp > 179.95 || sq > 179.95) return 0; // not a convex quadrilateral
    // The swap merges the angles at p and at q, and splits the opposite ones. With sums of 60 and
    // 60 against opposite angles of 130 and 110, it goes ahead.
    if (std::max(sp, sq) > std::max(o[0], o[1])) return 0;
    vertices[0] = d[1];
    vertices[1] = d[0];
    // t0 becomes p, d[0], d[1] and t1 becomes q, d[0], d[1]. The ends of this edge are already
    // changed, so the pool search below finds it as the shared diagonal.
    t0->corners[t0->IndexOf(q)] = d[1];
    t1->corners[t1->IndexOf(p)] = d[0];
    // Each triangle takes the edges that join its new corners.
    hvpexRefineEdge* pool[5] = {this, atP[0], atQ[0], atP[1], atQ[1]};
    for (hvpexRefineElement* t : tri)
        for (int i = 0; i < 3; ++i) {
            hvpexRefineVertex* u = t->corners[i];
            hvpexRefineVertex* v = t->corners[t->Next(i)];
            for (hvpexRefineEdge* e : pool)
                if ((e->vertices[0] == u && e->vertices[1] == v) ||
                    (e->vertices[0] == v && e->vertices[1] == u)) {
                    t->edges[i] = e;
                    break;
                }
        }
    // Only two outer edges change triangle: p-d[1] moves to t0 and q-d[0] moves to t1.
    for (hvpexRefineElement*& s : atP[1]->triangles)
        if (s == t1) s = t0;
    for (hvpexRefineElement*& s : atQ[0]->triangles)
        if (s == t0) s = t1;
    return 1;
}
