#pragma once

// Little-endian fields inside byte records, independent of the host's byte order.

#include <bit>
#include <cstddef>
#include <cstdint>

inline std::uint32_t convGetUInt32(const std::uint8_t* p) {
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
           std::uint32_t(p[3]) << 24;
}

inline std::int32_t convGetInt32(const std::uint8_t* p) {
    return static_cast<std::int32_t>(convGetUInt32(p));
}

inline std::uint64_t convGetUInt64(const std::uint8_t* p) {
    return std::uint64_t(convGetUInt32(p)) | std::uint64_t(convGetUInt32(p + 4)) << 32;
}

inline double convGetDouble(const std::uint8_t* p) {
    return std::bit_cast<double>(convGetUInt64(p));
}

inline void convPutUInt32(std::uint8_t* p, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

inline void convPutInt32(std::uint8_t* p, std::int32_t v) {
    convPutUInt32(p, static_cast<std::uint32_t>(v));
}

inline void convPutDouble(std::uint8_t* p, double v) {
    const std::uint64_t bits = std::bit_cast<std::uint64_t>(v);
    convPutUInt32(p, static_cast<std::uint32_t>(bits));
    convPutUInt32(p + 4, static_cast<std::uint32_t>(bits >> 32));
}

// Copies a NUL-terminated text of a srcWidth field into a zero-filled dstWidth field, cut to dstWidth - 1
// characters so that it always ends with a NUL.
inline void convCopyText(std::uint8_t* dst, std::size_t dstWidth, const std::uint8_t* src,
                         std::size_t srcWidth) {
    std::size_t n = 0;
    for (; n < srcWidth && n + 1 < dstWidth && src[n] != 0; ++n)
        dst[n] = src[n];
    for (; n < dstWidth; ++n)
        dst[n] = 0;
}
