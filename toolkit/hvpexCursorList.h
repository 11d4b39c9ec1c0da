#pragma once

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

// First-in first-out queue of the analysis flood.
class hvpexFacetQueue {
public:
    hvpexFacetQueue() : m_list(new hvpexCursorList) {}
    ~hvpexFacetQueue() { delete m_list; }
    hvpexFacetQueue(const hvpexFacetQueue&) = delete;
    hvpexFacetQueue& operator=(const hvpexFacetQueue&) = delete;

    void Push(void* element);
    void* Head();
    void Pop();
    int IsEmpty() const { return m_list->GetCount() == 0; }

private:
    hvpexCursorList* m_list;
};
