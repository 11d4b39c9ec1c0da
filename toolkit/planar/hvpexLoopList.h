#pragma once

#include "hvpexPtrArray.h"
#include "hvpexRectangle.h"
#include "hvpexVec3.h"

class hvpexLoop;

// The loops of one section, and their nesting. Never owns the loops.
class hvpexLoopList {
public:
    hvpexLoopList() = default;
    virtual ~hvpexLoopList() = default;
    hvpexLoopList(const hvpexLoopList&) = delete;
    hvpexLoopList& operator=(const hvpexLoopList&) = delete;

    int Add(hvpexLoop* loop) { return m_loops.Add(loop); }
    int GetCount() const { return m_loops.GetCount(); }
    hvpexLoop* GetAt(int i) const { return static_cast<hvpexLoop*>(m_loops.GetAt(i)); }
    int RemoveAt(int i) { return m_loops.RemoveAt(i); }
    int Remove(const hvpexLoop* loop) { return m_loops.Remove(loop); }
    int IndexOf(const hvpexLoop* loop) const { return m_loops.IndexOf(loop); }
    // Removes the entries; the loops stay.
    void Clear();

    // Gives every loop its index as id, its smallest enclosing loop as parent and its direct children,
    // judged in the plane through point with this normal.
    void BuildNesting(const hvpexVec3& normal, const hvpexVec3& point);
    // The loops without parent, in list order.
    void CollectOuterLoops(hvpexLoopList& out) const;
    // From (1e9, 1e9) to (-1e9, -1e9) when there is no point.
    void GetBoundingRectangle(hvpexRectangle& out) const;
    // Ascending by the area of the boxes' xy extent; equal keys keep the exchange sort's order.
    void SortByBoxArea();
    // The first loop after position index that contains the loop becomes out and the loop's parent.
    int FindEnclosing(hvpexLoop* loop, int index, hvpexLoop** out);
    hvpexLoop* FindById(int id) const;

private:
    hvpexPtrArray m_loops;
};
