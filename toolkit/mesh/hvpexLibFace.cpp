#include "hvpexLibFace.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <new>
#include <vector>

#include "hvpexFaceSurface.h"
#include "hvpexGeometry.h"
#include "hvpexLibBody.h"
#include "hvpexThreads.h"
#include "kdTree.h"
#include "hvpexTolerances.h"

hvpexLibFace::hvpexLibFace(int id, hvpexLibBody* body, int selected)
    : m_id(id), m_selected(selected), m_body(body) {}

hvpexLibFace::~hvpexLibFace() {
    m_facetStore.Clear(); // facets unlink themselves from vertices that may be face-local
    m_hash.reset();
    delete m_surface;
}

void hvpexLibFace::GetBoundingBox(hvpexBox& out) {
    out = hvpexBox();
    const int n = m_facets.GetCount();
    if (n == 0) return;
    // The serial union keeps the first facet's value where that is NaN, passes over NaN after it and keeps
    // the first of equal values (-0 before +0). Blocks that skip NaN and are joined in order, the earlier
    // winning ties, give that same box on any number of threads; blocks rather than one stretch per thread,
    // so that a thread slowed by its memory or by the machine's other work does not hold up the rest.
    constexpr long long kBlock = 8192;
    const long long blocks = (n + kBlock - 1) / kBlock;
    std::vector<hvpexBox> part(static_cast<size_t>(blocks));
    std::vector<unsigned char> seen(static_cast<size_t>(blocks) * 6, 0);
#pragma omp parallel for schedule(dynamic, 1) num_threads(hvpexThreadCountFor(n))
    for (long long blk = 0; blk < blocks; ++blk) {
        const long long lo = blk * kBlock, hi = std::min<long long>(n, lo + kBlock);
        // Kept apart from the neighbouring blocks' parts until the block is done: they share cache lines.
        hvpexBox acc;
        unsigned char has[6] = {0, 0, 0, 0, 0, 0};
        for (long long i = lo; i < hi; ++i) {
            hvpexBox b;
            m_facets.At<hvpexLibFacet>(static_cast<int>(i))->GetBoundingBox(b);
            for (int a = 0; a < 3; ++a) {
                if (!std::isnan(b.m[a]) && (!has[a] || b.m[a] < acc.m[a])) {
                    acc.m[a] = b.m[a];
                    has[a] = 1;
                }
                if (!std::isnan(b.m[a + 3]) && (!has[a + 3] || acc.m[a + 3] < b.m[a + 3])) {
                    acc.m[a + 3] = b.m[a + 3];
                    has[a + 3] = 1;
                }
            }
        }
        part[static_cast<size_t>(blk)] = acc;
        std::copy(has, has + 6, &seen[static_cast<size_t>(blk) * 6]);
    }
    hvpexBox first;
    m_facets.At<hvpexLibFacet>(0)->GetBoundingBox(first);
    for (int c = 0; c < 6; ++c) {
        const bool isMin = c < 3;
        bool any = false;
        for (long long blk = 0; blk < blocks; ++blk) {
            if (!seen[static_cast<size_t>(blk) * 6 + c]) continue;
            const double v = part[static_cast<size_t>(blk)].m[c];
            if (!any || (isMin ? v < out.m[c] : out.m[c] < v)) out.m[c] = v;
            any = true;
        }
        if (std::isnan(first.m[c]) || !any) out.m[c] = first.m[c];
    }
}

hvpexLibVertex* hvpexLibFace::AddVertex(double x, double y, double z, int tag) {
    if (!m_hash) m_hash = std::make_unique<hvpexKdTreeHash>(kSamePointTol, 10);
    return hvpexLibVertex::Merge(*m_hash, m_vertexStore, m_vertices, x, y, z, tag);
}

hvpexLibFacet* hvpexLibFace::AddFacet(hvpexLibVertex* a, hvpexLibVertex* b, hvpexLibVertex* c, int id,
                                      int tag) {
    if (!a || !b || !c || a == b || b == c || a == c) return nullptr;
    hvpexLibFacet* f = m_facetStore.Make(a, b, c, id, this, tag);
    m_facets.Add(f);
    return f;
}

int hvpexLibFace::AddFacets(int n, hvpexLibVertex* const* corners, int firstId, int tag) {
    return AddFacetsFrom(
        n, [corners](size_t k) { return corners[k]; }, firstId, tag);
}

const hvpexLibFacet* hvpexLibFace::FacetBlock() const {
    // A face never gives up a facet, and its store makes facets in list order: one chunk that holds as
    // many facets as the list is the list.
    int made = 0;
    const hvpexLibFacet* block = m_facetStore.OnlyChunk(&made);
    if (!block || made != m_facets.GetCount()) return nullptr;
    assert(made == 0 || m_facets.GetAt(0) == block);
    return block;
}

hvpexLibFacet* hvpexLibFace::GetFacet(int i) const {
    return static_cast<hvpexLibFacet*>(m_facets.GetAt(i));
}

hvpexLibFacet* hvpexLibFace::GetFacetById(int id) const {
    int n = m_facets.GetCount();
    if (n == 0) return nullptr;
    int first = m_facets.At<hvpexLibFacet>(0)->Id();
    long long pos = static_cast<long long>(id) - first;
    if (pos >= 0 && pos < n) {
        hvpexLibFacet* f = m_facets.At<hvpexLibFacet>(static_cast<int>(pos));
        if (f->Id() == id) return f;
    }
    // Ids with gaps (facets refused as degenerate): fall back to a search rather than return a wrong facet.
    for (int i = 0; i < n; ++i)
        if (m_facets.At<hvpexLibFacet>(i)->Id() == id) return m_facets.At<hvpexLibFacet>(i);
    return nullptr;
}

int hvpexLibFace::GetSurfaceType() {
    return m_surface ? m_surface->type : 1;
}
int hvpexLibFace::GetSurfaceGroup() {
    return m_surface ? m_surface->group : -1;
}
double hvpexLibFace::GetSurfaceRadius() {
    return m_surface ? m_surface->radius : -1.0;
}
int hvpexLibFace::GetScaleSwitch() {
    return m_surface ? m_surface->scaleSwitch : -1;
}
int hvpexLibFace::GetSameSurfaceFlag() {
    return m_surface ? m_surface->sameSurfaceFlag : -1;
}

hvpexFaceSurface* hvpexLibFace::SetSurface(const hvpexFaceSurface& surface) {
    hvpexFaceSurface* copy = new hvpexFaceSurface(surface);
    delete m_surface;
    m_surface = copy;
    return m_surface;
}

int hvpexLibFace::ClosestPointOnSurface(const hvpexVec3& point, hvpexVec3& out) {
    if (!m_surface || m_surface->type != 2) return 0;
    hvpexVec3 centre(m_surface->centre[0], m_surface->centre[1], m_surface->centre[2]);
    hvpexVec3 axis(m_surface->axis[0], m_surface->axis[1], m_surface->axis[2]);
    hvpexNormalize(axis);
    double spine = m_surface->spineRadius;
    if (spine == 0.0) {
        out = centre;
    } else if (spine == -1.0) {
        hvpexProjectOnLine(point, centre, axis, out);
    } else {
        hvpexVec3 projected;
        hvpexProjectOnPlane(point, centre, axis, projected);
        hvpexVec3 dir = projected - centre;
        hvpexNormalize(dir);
        out = centre + dir * spine;
    }
    return 1;
}

void hvpexLibFace::SelectFacets(int selected) {
    for (int i = 0; i < m_facets.GetCount(); ++i)
        m_facets.At<hvpexLibFacet>(i)->SetSelected(selected);
}

int hvpexLibFace::AddAdjacentFace(hvpexLibFace* face) {
    int at = m_adjacent.IndexOf(face);
    return at >= 0 ? at : m_adjacent.Add(face);
}

void hvpexLibFace::Scale(double factor, hvpexResultScale results) {
    if (m_surface && m_surface->scaleSwitch != 0 && m_surface->type == 2) {
        for (double& d : m_surface->axis)
            d *= factor;
        for (double& d : m_surface->centre)
            d *= factor;
        m_surface->radius *= factor;
        // -1 (straight spine) and 0 (point spine) are markers, not lengths.
        if (m_surface->spineRadius > 0.0) m_surface->spineRadius *= factor;
    }
    for (int i = 0; i < m_facets.GetCount(); ++i)
        m_facets.At<hvpexLibFacet>(i)->Scale(factor, results);
}

void hvpexLibFace::ScaleResults(double factor) {
    for (int i = 0; i < m_facets.GetCount(); ++i)
        m_facets.At<hvpexLibFacet>(i)->ScaleResults(factor);
}

hvpexBody* hvpexLibFace::GetBodyInterface() {
    return m_body;
}
