#pragma once

#include <cstdint>
#include <cstring>

// Little-endian field encoding of the exchange file, independent of the host's byte order.
namespace hvpexCodec {

inline void PutU32(uint8_t* b, size_t off, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b[off + i] = static_cast<uint8_t>(v >> (8 * i));
}
inline uint32_t GetU32(const uint8_t* b, size_t off) {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i)
        v |= static_cast<uint32_t>(b[off + i]) << (8 * i);
    return v;
}
inline void PutI32(uint8_t* b, size_t off, int32_t v) {
    PutU32(b, off, static_cast<uint32_t>(v));
}
inline int32_t GetI32(const uint8_t* b, size_t off) {
    return static_cast<int32_t>(GetU32(b, off));
}
inline void PutF32(uint8_t* b, size_t off, float v) {
    uint32_t u;
    std::memcpy(&u, &v, 4);
    PutU32(b, off, u);
}
inline float GetF32(const uint8_t* b, size_t off) {
    uint32_t u = GetU32(b, off);
    float v;
    std::memcpy(&v, &u, 4);
    return v;
}
inline void PutF64(uint8_t* b, size_t off, double v) {
    uint64_t u;
    std::memcpy(&u, &v, 8);
    for (int i = 0; i < 8; ++i)
        b[off + i] = static_cast<uint8_t>(u >> (8 * i));
}
inline double GetF64(const uint8_t* b, size_t off) {
    uint64_t u = 0;
    for (int i = 0; i < 8; ++i)
        u |= static_cast<uint64_t>(b[off + i]) << (8 * i);
    double v;
    std::memcpy(&v, &u, 8);
    return v;
}
// At most width - 1 characters and a terminator; the rest of the field stays as it is (zero).
inline void PutText(uint8_t* b, size_t off, size_t width, const char* text) {
    size_t n = 0;
    while (n + 1 < width && text[n])
        ++n;
    std::memcpy(b + off, text, n);
    b[off + n] = 0;
}
// A field without a terminator is cut to width - 1 characters.
inline void GetText(const uint8_t* b, size_t off, size_t width, char* out) {
    std::memcpy(out, b + off, width);
    out[width - 1] = '\0';
}

} // namespace hvpexCodec
