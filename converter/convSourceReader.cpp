/*
 * Reads the source in bounded steps. Read and Seek check the limit before touching the file and
 * advance m_position after success, which keeps it equal to the file's own position; the other
 * readers build on these two.
 */
#include "convSourceReader.h"

#include "convBytes.h"

#include <sys/types.h>

convSourceReader::convSourceReader(std::FILE* file, std::uint64_t size)
    : m_file(file), m_size(size), m_limit(size) {}

bool convSourceReader::Read(void* out, std::uint64_t n) {
    if (n > Remaining()) return false;
    if (n == 0) return true;
    if (std::fread(out, 1, n, m_file) != n) return false;
    m_position += n;
    return true;
}

bool convSourceReader::Skip(std::uint64_t n) {
    // Testing n before adding keeps a huge n from wrapping the sum to a small position.
    if (n > Remaining()) return false;
    return Seek(m_position + n);
}

bool convSourceReader::Seek(std::uint64_t position) {
    if (position > m_limit) return false;
    if (fseeko(m_file, static_cast<off_t>(position), SEEK_SET) != 0) return false;
    m_position = position;
    return true;
}

bool convSourceReader::ReadInt(std::int32_t& value) {
    std::uint8_t bytes[4];
    if (!Read(bytes, sizeof bytes)) return false;
    value = convGetInt32(bytes);
    return true;
}

bool convSourceReader::ReadTaggedInt(std::int32_t& value) {
    return Skip(kTagSize) && ReadInt(value);
}

bool convSourceReader::ReadTaggedCount(std::int32_t& count, std::uint64_t recordSize) {
    // Callers size buffers from the count, so a corrupt one must fail here, before any memory is
    // requested.
    return ReadTaggedInt(count) && Fits(count, recordSize);
}

bool convSourceReader::Fits(std::int64_t count, std::uint64_t recordSize) const {
    // Counts are 32-bit and records small, so the product cannot overflow 64 bits.
    return count >= 0 && static_cast<std::uint64_t>(count) * recordSize <= Remaining();
}
