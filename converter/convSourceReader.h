#pragma once

#include <cstdint>
#include <cstdio>

// Reads the source file within a limit: every read that would pass it, or that the file cuts short, fails.
class convSourceReader {
public:
    convSourceReader(std::FILE* file, std::uint64_t size);

    bool Read(void* out, std::uint64_t n);
    bool Skip(std::uint64_t n);
    bool Seek(std::uint64_t position);
    bool ReadInt(std::int32_t& value);
    // A 15-byte tag whose content is not examined, then the int.
    bool ReadTaggedInt(std::int32_t& value);
    // A tagged count that is not negative and whose records of recordSize bytes fit before the limit.
    bool ReadTaggedCount(std::int32_t& count, std::uint64_t recordSize);
    bool Fits(std::int64_t count, std::uint64_t recordSize) const;

    void SetLimit(std::uint64_t limit) { m_limit = limit < m_size ? limit : m_size; }
    std::uint64_t Position() const { return m_position; }
    std::uint64_t Size() const { return m_size; }
    std::uint64_t Remaining() const { return m_position < m_limit ? m_limit - m_position : 0; }

    static constexpr std::uint64_t kTagSize = 15;

private:
    std::FILE* m_file;
    std::uint64_t m_size;
    std::uint64_t m_limit;
    std::uint64_t m_position = 0;
};
