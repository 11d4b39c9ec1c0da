#pragma once

#include <deque>

class hvpexEntity;

// Node of a cursor list; the element comes first so a node pointer reads as a pointer to its element.
struct hvpexListNode {
    void* element;
    hvpexListNode* next;
    hvpexListNode* prev;
};

// Doubly linked list with a cursor whose position is tracked as an index, so sequential access by index
// costs one step. Never owns its elements.
class hvpexCursorList {
public:
    hvpexCursorList() = default;
    ~hvpexCursorList() { RemoveAll(); }
    hvpexCursorList(const hvpexCursorList&) = delete;
    hvpexCursorList& operator=(const hvpexCursorList&) = delete;

    int GetCount() const { return m_count; }
    int GetCursorIndex() const { return m_index; }
    hvpexListNode* GetCursor() const { return m_cursor; }

    hvpexListNode* SeekHead();
    hvpexListNode* SeekTail();
    hvpexListNode* Next();
    hvpexListNode* Prev();
    // Null on an empty list.
    hvpexListNode* GetAt(int i);
    void InsertAfterCursor(void* element);
    void RemoveCurrent();
    void RemoveEach();
    void RemoveAll();
    // 1 when an element is the same entity as the item (entity IsSame).
    int ContainsSame(hvpexEntity* item);

private:
    hvpexListNode* m_cursor = nullptr;
    int m_count = 0;
    int m_index = -1;
};

// First-in first-out queue of the analysis flood. A ring of pointers rather than a cursor list: a flood's
// front holds thousands of facets, and a list would walk to its tail on every push.
class hvpexFacetQueue {
public:
    hvpexFacetQueue() = default;
    hvpexFacetQueue(const hvpexFacetQueue&) = delete;
    hvpexFacetQueue& operator=(const hvpexFacetQueue&) = delete;

    void Push(void* element) { m_items.push_back(element); }
    void* Head() const { return m_items.empty() ? nullptr : m_items.front(); }
    void Pop() {
        if (!m_items.empty()) m_items.pop_front();
    }
    int IsEmpty() const { return m_items.empty(); }

private:
    std::deque<void*> m_items;
};
