#pragma once

#include <cassert>
#include <vector>

// Growable array of pointers kept in fixed-size blocks, so stored elements never move while it grows.
class hvpexChunkedArray {
public:
    hvpexChunkedArray() = default;
    ~hvpexChunkedArray();
    hvpexChunkedArray(const hvpexChunkedArray&) = delete;
    hvpexChunkedArray& operator=(const hvpexChunkedArray&) = delete;

    // Block size at least 8; n / b blocks are made up front (one when b >= n), all zeroed.
    void Init(int expected, int blockSize);
    int Append(void* element);
    // Unchecked in release builds: i must be a valid index.
    void* GetAt(int i) const {
        assert(i >= 0 && i < GetCount());
        return m_blocks[i / m_blockSize][i % m_blockSize];
    }
    int GetCount() const { return m_current * m_blockSize + m_fill; }
    int GetBlockCount() const { return static_cast<int>(m_blocks.size()); }
    int GetBlockSize() const { return m_blockSize; }
    // Linear search.
    int Contains(const void* element) const;
    void AddBlock();

private:
    void Release();

    std::vector<void**> m_blocks;
    int m_blockSize = 8;
    int m_current = 0;
    int m_fill = 0;
};
