#pragma once
// Little-endian fields of a file's bytes, for checking records at their offsets.

#include <cstdint>
#include <cstring>
#include <vector>

inline int32_t I32(const std::vector<char>& b, size_t at) {
    int32_t v;
    std::memcpy(&v, b.data() + at, 4);
    return v;
}
inline double F64(const std::vector<char>& b, size_t at) {
    double v;
    std::memcpy(&v, b.data() + at, 8);
    return v;
}
inline float F32(const std::vector<char>& b, size_t at) {
    float v;
    std::memcpy(&v, b.data() + at, 4);
    return v;
}
