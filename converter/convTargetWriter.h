#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

// Writes the target file; the first failed write is remembered and later writes are dropped.
class convTargetWriter {
public:
    explicit convTargetWriter(std::FILE* file) : m_file(file) {}

    void Write(const void* data, std::size_t n);
    void WriteInt(std::int32_t value);
    // Length prefix, then the bytes.
    void WriteRecord(const void* data, std::int32_t n);
    bool Ok() const { return m_ok; }

private:
    std::FILE* m_file;
    bool m_ok = true;
};
