#pragma once

#include <cassert>
#include <cstdlib>
#include <cstring>
#include <new>

// Growable array shared by the pointer, double and pair arrays. The growth rule is observable (capacity is
// read back by callers and tests): capacity += step; step += 3 while below 10, else step x 1.2 truncated.
// Elements are plain values; the array never owns what they point to.
template <class T> class hvpexGrowArray {
public:
    hvpexGrowArray() { Init(); }
    explicit hvpexGrowArray(int capacity, int step) { InitCapacity(capacity, step); }
    ~hvpexGrowArray() { std::free(m_buffer); }

    // Arrays are handed over with CopyFrom; a shallow copy would free one buffer twice.
    hvpexGrowArray(const hvpexGrowArray&) = delete;
    hvpexGrowArray& operator=(const hvpexGrowArray&) = delete;

    void Init() { InitCapacity(10, 1); }
    void InitCapacity(int capacity, int step) {
        std::free(m_buffer);
        m_capacity = capacity > 0 ? capacity : 0;
        m_step = step > 0 ? step : 1;
        m_count = 0;
        m_buffer = m_capacity > 0 ? Alloc(m_capacity) : nullptr;
    }

    int Add(const T& element) {
        if (m_count >= m_capacity) {
            int oldCount = m_count;
            T* grown = Grow();
            if (oldCount > 0) std::memcpy(grown, m_buffer, sizeof(T) * oldCount);
            std::free(m_buffer);
            m_buffer = grown;
        }
        m_buffer[m_count] = element;
        return m_count++;
    }

    // Room for n elements more at the end, zeroed for the caller to fill; capacity and step are those that n
    // Adds leave, with at most one reallocation.
    T* AddSpace(int n) {
        if (n > 0 && m_count + n > m_capacity) {
            while (m_count + n > m_capacity)
                Advance();
            T* grown = Alloc(m_capacity);
            if (m_count > 0) std::memcpy(grown, m_buffer, sizeof(T) * m_count);
            std::free(m_buffer);
            m_buffer = grown;
        }
        T* at = m_buffer + m_count;
        if (n > 0) m_count += n;
        return at;
    }

    // Advances capacity and step and returns a zeroed buffer of the new capacity; the caller copies.
    T* Grow() {
        Advance();
        return Alloc(m_capacity);
    }

    void Reset() {
        m_count = 0;
        m_step = 1;
        if (m_capacity == 10 && m_buffer) {
            std::memset(static_cast<void*>(m_buffer), 0, sizeof(T) * 10);
        } else {
            std::free(m_buffer);
            m_capacity = 10;
            m_buffer = Alloc(10);
        }
    }

    int RemoveAt(int i) {
        if (i < 0 || i >= m_count) return 0;
        if (i < m_count - 1) std::memmove(m_buffer + i, m_buffer + i + 1, sizeof(T) * (m_count - 1 - i));
        --m_count;
        return 1;
    }

    void AppendAll(const hvpexGrowArray& other) {
        for (int i = 0; i < other.m_count; ++i)
            Add(other.m_buffer[i]);
    }

    void CopyFrom(const hvpexGrowArray& other) {
        if (&other == this) return;
        std::free(m_buffer);
        m_capacity = other.m_capacity;
        m_step = other.m_step;
        m_count = other.m_count;
        m_buffer = m_capacity > 0 ? Alloc(m_capacity) : nullptr;
        if (m_count > 0) std::memcpy(m_buffer, other.m_buffer, sizeof(T) * m_count);
    }

    int GetCount() const { return m_count; }
    int GetCapacity() const { return m_capacity; }
    int GetStep() const { return m_step; }
    T* GetBuffer() { return m_buffer; }
    const T* GetBuffer() const { return m_buffer; }
    // Unchecked in release builds: i must be a valid index.
    T& operator[](int i) {
        assert(i >= 0 && i < m_count);
        return m_buffer[i];
    }
    const T& operator[](int i) const {
        assert(i >= 0 && i < m_count);
        return m_buffer[i];
    }
    T* begin() { return m_buffer; }
    T* end() { return m_buffer + m_count; }
    const T* begin() const { return m_buffer; }
    const T* end() const { return m_buffer + m_count; }

protected:
    void Advance() {
        m_capacity += m_step;
        m_step = m_step < 10 ? m_step + 3 : static_cast<int>(m_step * 1.2);
    }
    static T* Alloc(int n) {
        void* p = std::calloc(static_cast<size_t>(n), sizeof(T));
        if (!p) throw std::bad_alloc();
        return static_cast<T*>(p);
    }

    T* m_buffer = nullptr;
    int m_count = 0;
    int m_capacity = 0;
    int m_step = 1;
};
