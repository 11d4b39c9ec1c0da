#pragma once

#include <cassert>

#include "hvpexGrowArray.h"

// Growable array of pointers (or ints stored as pointers); never owns the elements.
class hvpexPtrArray : public hvpexGrowArray<void*> {
public:
    using hvpexGrowArray<void*>::hvpexGrowArray;

    // Unchecked in release builds: i must be a valid index.
    template <class T> T* At(int i) const {
        assert(i >= 0 && i < m_count);
        return static_cast<T*>(m_buffer[i]);
    }
    void* GetAt(int i) const { return (i >= 0 && i < m_count) ? m_buffer[i] : nullptr; }
    int IndexOf(const void* element) const {
        for (int i = 0; i < m_count; ++i)
            if (m_buffer[i] == element) return i;
        return -1;
    }
    int Remove(const void* element) { return RemoveAt(IndexOf(element)); }
};
