/*
 * Sends bytes and little-endian ints to the target. A failure stays in m_ok, so callers can check
 * once after many writes.
 */
#include "convTargetWriter.h"

#include "convBytes.h"

void convTargetWriter::Write(const void* data, std::size_t n) {
    if (m_ok && n > 0 && std::fwrite(data, 1, n, m_file) != n) m_ok = false;
}

void convTargetWriter::WriteInt(std::int32_t value) {
    std::uint8_t bytes[4];
    convPutInt32(bytes, value);
    Write(bytes, sizeof bytes);
}

void convTargetWriter::WriteRecord(const void* data, std::int32_t n) {
    WriteInt(n);
    Write(data, static_cast<std::size_t>(n));
}
