#include "hvpexLibVertex.h"

#include <cmath>
#include <cstring>
#include <mutex>
#include <unordered_map>

#include "hvpexGeometry.h"
#include "hvpexLibFace.h"
#include "hvpexLibFacet.h"
#include "kdTree.h"
#include "hvpexTolerances.h"

static_assert(sizeof(void*) != 8 || sizeof(hvpexLibVertex) <= 48, "a large body holds millions of vertices");

namespace {

// The vertices' values other than "none", by vertex; the count lets the vertices without one (all of them,
// in an analysis) pass without the lock.
struct ValueTable {
    std::mutex mutex;
    std::unordered_map<const hvpexLibVertex*, double> values;
    std::atomic<size_t> count{0};
};

ValueTable& Values() {
    static ValueTable* table = new ValueTable; // outlives every vertex, also those of static bodies
    return *table;
}

bool IsNone(double v) {
    const double none = -1.0;
    return std::memcmp(&v, &none, sizeof v) == 0;
}

} // namespace

hvpexLibVertex::~hvpexLibVertex() {
    if (Values().count.load(std::memory_order_acquire) > 0) SetValue(-1.0);
}

double hvpexLibVertex::StoredValue() const {
    ValueTable& table = Values();
    if (table.count.load(std::memory_order_acquire) == 0) return -1.0;
    std::lock_guard<std::mutex> lock(table.mutex);
    auto it = table.values.find(this);
    return it == table.values.end() ? -1.0 : it->second;
}

void hvpexLibVertex::SetValue(double value) {
    ValueTable& table = Values();
    if (IsNone(value) && table.count.load(std::memory_order_acquire) == 0) return;
    std::lock_guard<std::mutex> lock(table.mutex);
    if (IsNone(value))
        table.values.erase(this);
    else
        table.values[this] = value;
    table.count.store(table.values.size(), std::memory_order_release);
}

int hvpexLibVertex::IsSamePosition(const hvpexLibVertex* other) const {
    if (other == this) return 1;
    const hvpexVec3& q = other->m_position;
    return std::fabs(m_position.x - q.x) < kSamePointTol && std::fabs(m_position.y - q.y) < kSamePointTol &&
           std::fabs(m_position.z - q.z) < kSamePointTol;
}

// Only vertices are compared with vertices (the hashes hold nothing else).
int hvpexLibVertex::IsSame(hvpexEntity* other) {
    return IsSamePosition(static_cast<hvpexLibVertex*>(other));
}

int hvpexLibVertex::IsInBox(const hvpexBox& box) {
    // The point-in-box rule with its kBoxSlack slack, inline: the vertex hash asks it at every level.
    const double p[3] = {m_position.x, m_position.y, m_position.z};
    for (int i = 0; i < 3; ++i)
        if (!(box.m[i] - kBoxSlack < p[i] && p[i] < box.m[i + 3] + kBoxSlack)) return 0;
    return 1;
}

void hvpexLibVertex::GetBoundingBox(hvpexBox& out) {
    for (int i = 0; i < 3; ++i)
        out.m[i] = out.m[i + 3] = m_position[i];
}

hvpexFacet* hvpexLibVertex::GetFacet(int i) {
    if (i < 0 || i >= IncidentCount()) return nullptr;
    return IncidentFacet(i);
}

void hvpexLibVertex::GetNormal(hvpexVec3& out) {
    hvpexVec3 sum;
    for (hvpexLibFacet* f : m_facets)
        sum += f->Normal();
    // A vertex whose facets cancel out has no normal; zero is safer than NaN.
    hvpexNormalize(sum);
    out = sum;
}

double hvpexLibVertex::ComputeMeanThickness() {
    double weighted = 0.0, weights = 0.0;
    for (hvpexLibFacet* f : m_facets) {
        double v = f->GetThickness();
        if (v > kZeroTol) {
            double a = f->GetArea();
            weighted += v * a;
            weights += a;
        }
    }
    return weights > 0.0 ? weighted / weights : 0.0;
}

int hvpexLibVertex::HasNoSliverFacets() {
    for (hvpexLibFacet* f : m_facets)
        if (f->IsSliver()) return 0;
    return 1;
}

hvpexLibVertex* hvpexLibVertex::Merge(hvpexKdTreeHash& hash, hvpexArena<hvpexLibVertex>& store,
                                      hvpexPtrArray& list, double x, double y, double z, int tag) {
    hvpexLibVertex probe(list.GetCount(), x, y, z, tag);
    hvpexPtrArray leaves;
    hash.CollectLeaves(&probe, &leaves);
    for (int i = 0; i < leaves.GetCount(); ++i)
        if (hvpexEntity* same = leaves.At<kdTree>(i)->FindSameItem(&probe))
            return static_cast<hvpexLibVertex*>(same);
    hvpexLibVertex* v = store.Make(list.GetCount(), x, y, z, tag);
    // Stored in every leaf that contains it, so a later neighbour finds it whichever leaf that one falls in.
    if (leaves.GetCount() > 0) kdTree::AppendToLeaves(v, leaves);
    list.Add(v);
    return v;
}

int hvpexLibVertex::TouchesThreeFaces() const {
    const hvpexLibFace* seen[2] = {nullptr, nullptr};
    int distinct = 0;
    for (hvpexLibFacet* f : m_facets) {
        const hvpexLibFace* face = f->GetFace();
        if (face == seen[0] || face == seen[1]) continue;
        if (distinct == 2) return 1;
        seen[distinct++] = face;
    }
    return 0;
}

void hvpexLibVertex::LinkAdjacentFaces() {
    if (!TouchesThreeFaces()) return;
    hvpexPtrArray faces;
    for (hvpexLibFacet* f : m_facets)
        if (faces.IndexOf(f->GetFace()) < 0) faces.Add(f->GetFace());
    for (int i = 0; i < faces.GetCount(); ++i)
        for (int j = 0; j < faces.GetCount(); ++j)
            if (i != j) faces.At<hvpexLibFace>(i)->AddAdjacentFace(faces.At<hvpexLibFace>(j));
}
