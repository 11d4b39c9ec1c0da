#pragma once

#include <vector>

#include "hvpexBox.h"
#include "hvpexGrid.h"
#include "hvpexTolerances.h"

class hvpexEntity;

// Node machinery shared by the vertex hash and the kd-tree grid. A leaf splits across its longest axis when
// it holds more items than its capacity and its box is not below the minimum volume.
class kdTree : public hvpexGrid {
public:
    kdTree() = default;
    ~kdTree() override { DeleteChildren(); }
    kdTree(const kdTree&) = delete;
    kdTree& operator=(const kdTree&) = delete;

    int GetType() override { return KdTree; }
    int IsValid() override { return 1; }

    virtual void DeleteChildren();
    // Appends every leaf below this node whose box contains the item.
    virtual void CollectLeaves(hvpexEntity* item, hvpexPtrArray* out);
    virtual int Contains(hvpexEntity* item) = 0;
    virtual int NeedsSplit();
    virtual void CreateChildren(kdTree* parent) = 0;
    virtual void SplitBox(hvpexBox* a, hvpexBox* b);
    virtual void SplitBoxX(hvpexBox* a, hvpexBox* b) { SplitAxis(0, 0.0, a, b); }
    virtual void SplitBoxY(hvpexBox* a, hvpexBox* b) { SplitAxis(1, 0.0, a, b); }
    virtual void SplitBoxZ(hvpexBox* a, hvpexBox* b) { SplitAxis(2, 0.0, a, b); }
    // 0 x when dx is greater than both, 1 y when dy > dz, else 2 z (ties go to the later axis).
    virtual int LongestAxis(double dx, double dy, double dz);

    // 1 when the item was stored in at least one leaf.
    int InsertItem(hvpexEntity* item);
    // Stores the item in these leaves (those CollectLeaves gave), as InsertItem from the root would.
    static void AppendToLeaves(hvpexEntity* item, const hvpexPtrArray& leaves);
    // On a leaf, the first stored item that IsSame as the given one.
    hvpexEntity* FindSameItem(hvpexEntity* item);

    void SetBox(const hvpexBox& box) { m_box = box; }
    const hvpexBox& GetBox() const { return m_box; }
    int IsLeaf() const { return m_first == nullptr && m_second == nullptr; }
    int IsEmpty() const { return m_items.empty(); }
    kdTree* GetParent() const { return m_parent; }
    void SetParent(kdTree* parent) { m_parent = parent; }
    kdTree* GetFirst() const { return m_first; }
    kdTree* GetSecond() const { return m_second; }
    double GetVolume() const;
    void SetCapacity(int capacity) { m_capacity = capacity; }
    int GetCapacity() const { return m_capacity; }
    int GetItemCount() const { return static_cast<int>(m_items.size()); }
    hvpexEntity* GetItem(int i) const { return m_items[i]; }
    double GetMinVolume() const { return m_minVolume; }
    void SetMinVolume(double v) { m_minVolume = v; }

protected:
    // The two children with their boxes, still empty.
    void MakeChildren();
    void Split();
    void SplitAxis(int axis, double overlap, hvpexBox* a, hvpexBox* b);

    kdTree* m_first = nullptr;
    kdTree* m_second = nullptr;
    kdTree* m_parent = nullptr;
    int m_split = 0;
    int m_splitAxis = -1; // the axis on which the children's boxes differ from this one
    hvpexBox m_box;
    int m_capacity = 20;
    // Insertion order matters: the first same item found wins.
    std::vector<hvpexEntity*> m_items;
    double m_minVolume = 0.0;
};

// Vertex hash: merges vertices that coincide within the tolerance while a mesh is built.
class hvpexKdTreeHash : public kdTree {
public:
    explicit hvpexKdTreeHash(double tolerance, int capacity = 20);

    void Finalize(hvpexTraceHook) override {}
    void Insert(hvpexLibFacet*) override {}
    hvpexLibFacet* CastRay(const hvpexVec3&, const hvpexVec3&, const hvpexOperationParams*, double*,
                           hvpexLibFacet*) override {
        return nullptr;
    }
    int IsSphereFree(hvpexLibFacet*, const hvpexVec3&, const hvpexVec3&, double) override { return 0; }
    int FindNearest(const hvpexVec3&, double*, hvpexLibFacet**, double) override { return 0; }

    int Contains(hvpexEntity* item) override;
    // Not below the smallest box: halves overlap by kBoxSlack, so boxes shrink towards kBoxSlack on every
    // axis and never under the tolerance cube of the volume rule. A crowd of points packed that tight is
    // copied into both halves at every split, never parted, and would be split without end.
    int NeedsSplit() override;
    void CollectLeaves(hvpexEntity* item, hvpexPtrArray* out) override;
    void CreateChildren(kdTree* parent) override;
    // Halves overlap by kBoxSlack so an item near the cut lands in both.
    void SplitBoxX(hvpexBox* a, hvpexBox* b) override { SplitAxis(0, kBoxSlack, a, b); }
    void SplitBoxY(hvpexBox* a, hvpexBox* b) override { SplitAxis(1, kBoxSlack, a, b); }
    void SplitBoxZ(hvpexBox* a, hvpexBox* b) override { SplitAxis(2, kBoxSlack, a, b); }

    // The stored item at the same place as the given one, or null after storing it in every leaf that
    // contains it; null and nothing stored when the item lies outside the hash.
    hvpexEntity* FindOrInsert(hvpexEntity* item, int* stored);

private:
    hvpexKdTreeHash() = default;

    // A node of the last point's path from the root where that point went into one child only. Nodes once
    // split keep their children, so a later point that would make the same choices at the leading steps
    // takes the same path there and can start below them. The choices up to a step hold exactly when the
    // point is within that step's bounds: on each axis p < lt, p <= le, p > gt and p >= ge, the tightest of
    // the sides' own tests up to there.
    struct Step {
        kdTree* node;
        bool second;
        double lt[3], le[3], gt[3], ge[3];
        bool Holds(const double* p) const {
            for (int i = 0; i < 3; ++i)
                if (!(p[i] < lt[i] && p[i] <= le[i] && p[i] > gt[i] && p[i] >= ge[i])) return false;
            return true;
        }
    };
    // Which children of a node split on axis a hold the point, from the children's box faces on that axis.
    static void Sides(const double* p, int a, double firstMax, double secondMin, bool* inFirst,
                      bool* inSecond) {
        *inFirst = p[a] < firstMax + kBoxSlack;
        *inSecond = secondMin - kBoxSlack < p[a];
    }
    void AddStep(kdTree* node, int axis, double firstMax, double secondMin, bool second);
    std::vector<Step> m_finger;
};
