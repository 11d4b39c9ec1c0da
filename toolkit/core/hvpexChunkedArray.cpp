/*
 * Appends pointers into equal-sized blocks, adding a block as soon as the last one fills, so that
 * the write position always has a free slot after an append. The blocks are owned and freed here;
 * the elements are not.
 */
#include "hvpexChunkedArray.h"

#include <algorithm>

hvpexChunkedArray::~hvpexChunkedArray() {
    Release();
}

void hvpexChunkedArray::Release() {
    for (void** b : m_blocks)
        delete[] b;
    m_blocks.clear();
    m_current = m_fill = 0;
}

void hvpexChunkedArray::Init(int expected, int blockSize) {
    Release();
    m_blockSize = std::max(blockSize, 8);
    // Rounds down: 20 expected with blocks of 8 make 2 blocks, and Append adds the third.
    int count = m_blockSize < expected ? expected / m_blockSize : 1;
    for (int i = 0; i < count; ++i)
        AddBlock();
}

void hvpexChunkedArray::AddBlock() {
    m_blocks.push_back(new void*[m_blockSize]());
}

int hvpexChunkedArray::Append(void* element) {
    if (m_blocks.empty()) AddBlock();
    int index = GetCount();
    m_blocks[m_current][m_fill] = element;
    if (++m_fill == m_blockSize) {
        if (m_current == GetBlockCount() - 1) AddBlock();
        ++m_current;
        m_fill = 0;
    }
    return index;
}

int hvpexChunkedArray::Contains(const void* element) const {
    for (int i = 0; i < GetCount(); ++i)
        if (GetAt(i) == element) return 1;
    return 0;
}
