/*
 * Keeps a doubly linked list reachable only through its cursor, so a null cursor means an empty
 * list. Each move or edit has to keep the index in step with the cursor. Searches and lookups move
 * the cursor too, which decides where the next insertion goes. Nodes are freed here, the elements
 * never.
 */
#include "hvpexCursorList.h"

#include "hvpexEntity.h"

hvpexListNode* hvpexCursorList::SeekHead() {
    if (!m_cursor) return nullptr;
    while (m_cursor->prev) {
        m_cursor = m_cursor->prev;
        --m_index;
    }
    return m_cursor;
}

hvpexListNode* hvpexCursorList::SeekTail() {
    if (!m_cursor) return nullptr;
    while (m_cursor->next) {
        m_cursor = m_cursor->next;
        ++m_index;
    }
    return m_cursor;
}

hvpexListNode* hvpexCursorList::Next() {
    if (!m_cursor || !m_cursor->next) return nullptr;
    m_cursor = m_cursor->next;
    ++m_index;
    return m_cursor;
}

hvpexListNode* hvpexCursorList::Prev() {
    if (!m_cursor || !m_cursor->prev) return nullptr;
    m_cursor = m_cursor->prev;
    --m_index;
    return m_cursor;
}

// Walks from the cursor, not from the head, so nearby lookups are cheap: from index 2, asking for
// 5 takes three steps. Indexes out of range give the first or last node.
hvpexListNode* hvpexCursorList::GetAt(int i) {
    if (!m_cursor) return nullptr;
    if (i < 0) return SeekHead();
    if (i >= m_count) return SeekTail();
    while (m_index < i && Next()) {
    }
    while (m_index > i && Prev()) {
    }
    return m_cursor;
}

void hvpexCursorList::InsertAfterCursor(void* element) {
    hvpexListNode* node = new hvpexListNode{element, nullptr, nullptr};
    if (m_cursor) {
        node->prev = m_cursor;
        node->next = m_cursor->next;
        if (m_cursor->next) m_cursor->next->prev = node;
        m_cursor->next = node;
    }
    m_cursor = node;
    ++m_index;
    ++m_count;
}

void hvpexCursorList::RemoveCurrent() {
    hvpexListNode* node = m_cursor;
    if (!node) return;
    if (node->prev) node->prev->next = node->next;
    if (node->next) node->next->prev = node->prev;
    // The successor moves into the freed index, so the index stays; only removing the tail lowers
    // it, down to -1 for the last node.
    if (node->next) {
        m_cursor = node->next;
    } else {
        m_cursor = node->prev;
        --m_index;
    }
    --m_count;
    delete node;
}

void hvpexCursorList::RemoveEach() {
    SeekHead();
    while (m_cursor)
        RemoveCurrent();
    m_count = 0;
    m_index = -1;
}

void hvpexCursorList::RemoveAll() {
    hvpexListNode* node = SeekHead();
    while (node) {
        hvpexListNode* next = node->next;
        delete node;
        node = next;
    }
    m_cursor = nullptr;
    // Leave the list usable (empty, no index) rather than with stale counts.
    m_count = 0;
    m_index = -1;
}

// Leaves the cursor on the match, or on the tail when there is none.
int hvpexCursorList::ContainsSame(hvpexEntity* item) {
    for (hvpexListNode* node = SeekHead(); node; node = Next())
        if (static_cast<hvpexEntity*>(node->element)->IsSame(item)) return 1;
    return 0;
}
