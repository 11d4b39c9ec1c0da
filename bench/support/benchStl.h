#pragma once
// A triangle soup written as a binary STL file, for the benchmarks that load models from disk.

#include "hvpexTestSolids.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

inline void WriteBinaryStl(const hvpexTest::Soup& soup, const std::string& path) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return;
    unsigned char header[84] = {};
    uint32_t n = static_cast<uint32_t>(soup.Size());
    std::memcpy(header + 80, &n, 4);
    std::fwrite(header, 1, 84, f);
    for (const auto& t : soup.triangles) {
        float rec[12] = {};
        for (int c = 0; c < 3; ++c) {
            rec[3 + 3 * c] = static_cast<float>(t[c].x);
            rec[4 + 3 * c] = static_cast<float>(t[c].y);
            rec[5 + 3 * c] = static_cast<float>(t[c].z);
        }
        unsigned char bytes[50] = {};
        std::memcpy(bytes, rec, 48);
        std::fwrite(bytes, 1, 50, f);
    }
    std::fclose(f);
}
