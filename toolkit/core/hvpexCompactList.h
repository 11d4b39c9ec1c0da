#pragma once

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

// Pointer list in 16 bytes: the incidence lists of a large mesh dominate its memory, and most hold a
// handful of entries. Order is insertion order.
template <class T> class hvpexCompactList {
public:
    hvpexCompactList() = default;
    ~hvpexCompactList() { std::free(m_items); }
    hvpexCompactList(const hvpexCompactList&) = delete;
    hvpexCompactList& operator=(const hvpexCompactList&) = delete;

    uint32_t Count() const { return m_count; }
    T* At(uint32_t i) const { return m_items[i]; }
    T** begin() const { return m_items; }
    T** end() const { return m_items + m_count; }

    void Add(T* item) {
        if (m_count == m_capacity) Reserve(m_capacity < 4 ? 4 : m_capacity * 2);
        m_items[m_count++] = item;
    }
    // Exact capacity, for lists rebuilt with a known size.
    void Reserve(uint32_t capacity) {
        if (capacity <= m_capacity) return;
        void* p = std::realloc(m_items, sizeof(T*) * capacity);
        if (!p) throw std::bad_alloc();
        m_items = static_cast<T**>(p);
        m_capacity = capacity;
    }
    int IndexOf(const T* item) const {
        for (uint32_t i = 0; i < m_count; ++i)
            if (m_items[i] == item) return static_cast<int>(i);
        return -1;
    }
    int RemoveAt(int i) {
        if (i < 0 || static_cast<uint32_t>(i) >= m_count) return 0;
        std::memmove(m_items + i, m_items + i + 1, sizeof(T*) * (m_count - 1 - i));
        --m_count;
        return 1;
    }
    void Clear() {
        std::free(m_items);
        m_items = nullptr;
        m_count = m_capacity = 0;
    }

private:
    T** m_items = nullptr;
    uint32_t m_count = 0;
    uint32_t m_capacity = 0;
};

// Chunked storage for objects that live exactly as long as their owner; no per-object allocation.
// Chunks grow from 8 objects up to MaxChunk, so owners of a few objects stay small.
template <class T, int MaxChunk = 256> class hvpexArena {
public:
    hvpexArena() = default;
    ~hvpexArena() { Clear(); }
    hvpexArena(const hvpexArena&) = delete;
    hvpexArena& operator=(const hvpexArena&) = delete;

    template <class... Args> T* Make(Args&&... args) {
        if (!m_head || m_head->used == m_head->capacity) {
            int capacity = m_head ? (m_head->capacity * 2 > MaxChunk ? MaxChunk : m_head->capacity * 2) : 8;
            void* raw = ::operator new(sizeof(Chunk) + sizeof(T) * static_cast<size_t>(capacity));
            Chunk* c = static_cast<Chunk*>(raw);
            c->next = m_head;
            c->used = 0;
            c->capacity = capacity;
            m_head = c;
        }
        T* slot = Items(m_head) + m_head->used;
        new (slot) T(static_cast<Args&&>(args)...);
        ++m_head->used;
        return slot;
    }
    // n objects in one chunk of their own: construct(items) makes items[0] .. items[n - 1] with placement
    // new, on as many threads as it likes. Returns items.
    template <class Fn> T* MakeBatch(int n, Fn construct) {
        if (n <= 0) return nullptr;
        void* raw = ::operator new(sizeof(Chunk) + sizeof(T) * static_cast<size_t>(n));
        Chunk* c = static_cast<Chunk*>(raw);
        c->next = m_head;
        c->used = 0;
        c->capacity = n;
        T* items = Items(c);
        construct(items);
        c->used = n;
        m_head = c;
        return items;
    }
    void Clear() {
        while (m_head) {
            Chunk* next = m_head->next;
            T* items = Items(m_head);
            for (int i = 0; i < m_head->used; ++i)
                items[i].~T();
            ::operator delete(m_head);
            m_head = next;
        }
    }

private:
    struct alignas(alignof(T) > alignof(void*) ? alignof(T) : alignof(void*)) Chunk {
        Chunk* next;
        int used;
        int capacity;
    };
    static T* Items(Chunk* c) {
        return reinterpret_cast<T*>(reinterpret_cast<unsigned char*>(c) + sizeof(Chunk));
    }
    Chunk* m_head = nullptr;
};
