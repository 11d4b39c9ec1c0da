#pragma once

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

#include "hvpexLargeBlocks.h"

// Pointer list in one pointer: the incidence lists of a large mesh dominate its memory, and most hold a
// handful of entries. The count and capacity sit in front of the items in the same block, where they fill
// the malloc chunk that six pointers alone would leave partly unused. Order is insertion order.
// A list may also be placed in room its owner carved for many lists at once (Place); it moves to a block
// of its own once it outgrows that room.
template <class T> class hvpexCompactList {
public:
    hvpexCompactList() = default;
    ~hvpexCompactList() { Release(); }
    hvpexCompactList(const hvpexCompactList&) = delete;
    hvpexCompactList& operator=(const hvpexCompactList&) = delete;

    uint32_t Count() const { return m_block ? m_block->count : 0; }
    T* At(uint32_t i) const { return Items()[i]; }
    T** begin() const { return m_block ? Items() : nullptr; }
    T** end() const { return m_block ? Items() + m_block->count : nullptr; }

    void Add(T* item) {
        if (!m_block || m_block->count == Capacity()) Reserve(Count() < 4 ? 4 : Count() * 2);
        Items()[m_block->count++] = item;
    }
    // Exact capacity, for lists rebuilt with a known size.
    void Reserve(uint32_t capacity) {
        if (capacity > Capacity()) Grow(capacity);
    } // Bytes of room that a list of this capacity takes when placed; a multiple of the pointer size.
    static constexpr size_t BlockBytes(uint32_t capacity) { return sizeof(Header) + sizeof(T*) * capacity; }
    // An empty list in the given room (BlockBytes(capacity) bytes, pointer-aligned), which the caller owns
    // and keeps until the list has left it (Clear, MoveOut or its destruction).
    void Place(void* room, uint32_t capacity) {
        Release();
        if (capacity == 0 || capacity >= kPlaced) return;
        m_block = static_cast<Header*>(room);
        m_block->count = 0;
        m_block->capacity = capacity | kPlaced;
    }
    // The same with capacity items, all of them the caller's to write through the pointer returned before
    // the list is read: a list whose size is known before its items.
    T** PlaceWhole(void* room, uint32_t capacity) {
        Place(room, capacity);
        if (!m_block) return nullptr;
        m_block->count = capacity;
        return Items();
    }
    // A list placed in room within [lo, hi) takes a block of its own, so that the room can go.
    void MoveOut(const void* lo, const void* hi) {
        if (!IsPlaced()) return;
        const auto at = reinterpret_cast<uintptr_t>(m_block);
        if (at < reinterpret_cast<uintptr_t>(lo) || at >= reinterpret_cast<uintptr_t>(hi)) return;
        if (m_block->count == 0) {
            m_block = nullptr;
            return;
        }
        Grow(m_block->count);
    }
    int IndexOf(const T* item) const {
        for (uint32_t i = 0; i < Count(); ++i)
            if (Items()[i] == item) return static_cast<int>(i);
        return -1;
    }
    int RemoveAt(int i) {
        if (i < 0 || static_cast<uint32_t>(i) >= Count()) return 0;
        std::memmove(Items() + i, Items() + i + 1, sizeof(T*) * (m_block->count - 1 - i));
        --m_block->count;
        return 1;
    }
    void Clear() { Release(); }

private:
    struct Header {
        uint32_t count;
        uint32_t capacity; // kPlaced set: the room is not this list's to free or grow
    };
    static_assert(sizeof(Header) % alignof(T*) == 0, "the items follow the header at their own alignment");
    static constexpr uint32_t kPlaced = 0x80000000u;
    bool IsPlaced() const { return m_block && (m_block->capacity & kPlaced) != 0; }
    uint32_t Capacity() const { return m_block ? m_block->capacity & ~kPlaced : 0; }
    // Into a block of its own of the given capacity (at least the count).
    void Grow(uint32_t capacity) {
        if (IsPlaced()) {
            Header* own = static_cast<Header*>(std::malloc(BlockBytes(capacity)));
            if (!own) throw std::bad_alloc();
            own->count = m_block->count;
            std::memcpy(reinterpret_cast<T**>(own + 1), Items(), sizeof(T*) * m_block->count);
            m_block = own;
        } else {
            void* p = std::realloc(m_block, BlockBytes(capacity));
            if (!p) throw std::bad_alloc();
            const bool fresh = !m_block;
            m_block = static_cast<Header*>(p);
            if (fresh) m_block->count = 0;
        }
        m_block->capacity = capacity;
    }
    void Release() {
        if (!IsPlaced()) std::free(m_block);
        m_block = nullptr;
    }
    T** Items() const { return reinterpret_cast<T**>(m_block + 1); }

    Header* m_block = nullptr;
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
            Chunk* c = NewChunk(capacity);
            c->next = m_head;
            c->used = 0;
            m_head = c;
        }
        T* slot = Items(m_head) + m_head->used;
        new (slot) T(static_cast<Args&&>(args)...);
        ++m_head->used;
        return slot;
    }
    // n objects in one chunk of their own: construct(items) makes items[0] .. items[n - 1] with placement
    // new, on as many threads as it likes. Returns items. A reserved room that holds n objects is taken;
    // otherwise it goes.
    template <class Fn> T* MakeBatch(int n, Fn construct) {
        if (n <= 0) return nullptr;
        Chunk* c = m_reserved && m_reserved->capacity >= n ? m_reserved : nullptr;
        if (c) {
            m_reserved = nullptr;
        } else {
            DropReserved();
            c = NewChunk(n);
        }
        c->next = m_head;
        c->used = 0;
        T* items = Items(c);
        construct(items);
        c->used = n;
        m_head = c;
        return items;
    }
    // Room for a coming batch of at most n objects, in the chunk the batch will take: until then its bytes
    // (sizeof(T) * n) are the caller's scratch, and the pages the scratch touched serve the batch. Replaces
    // an earlier reserve; nullptr for n <= 0.
    void* Reserve(int n) {
        DropReserved();
        if (n <= 0) return nullptr;
        m_reserved = NewChunk(n);
        return Items(m_reserved);
    }
    // The objects when all of them lie in one chunk, in the order they were made; nullptr otherwise.
    T* OnlyChunk(int* count) const {
        if (!m_head || m_head->next) return nullptr;
        *count = m_head->used;
        return Items(m_head);
    }
    void DropReserved() {
        ::operator delete(m_reserved);
        m_reserved = nullptr;
    }
    void Clear() {
        DropReserved();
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
    // Room for capacity objects; next and used are the taker's to set.
    static Chunk* NewChunk(int capacity) {
        Chunk* c =
            static_cast<Chunk*>(::operator new(sizeof(Chunk) + sizeof(T) * static_cast<size_t>(capacity)));
        c->capacity = capacity;
        // A batch's chunk (a body's facets or vertices) is filled all over on many threads.
        hvpexPreferLargePages(c, sizeof(Chunk) + sizeof(T) * static_cast<size_t>(capacity));
        return c;
    }
    Chunk* m_head = nullptr;
    Chunk* m_reserved = nullptr; // made by Reserve, not yet taken by a batch
};
