/*
 * Reads a binary STL into the soup the peer kernels work on, and supplies empty kernels for the
 * peers not built in. Callers therefore link either way and ask HaveEmbree or HaveCgal whether a
 * result means anything.
 */
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "benchPeers.h"

namespace benchPeers {

bool ReadBinaryStl(const char* path, Soup& out) {
    FILE* f = std::fopen(path, "rb");
    if (!f) return false;
    unsigned char header[84];
    bool ok = std::fread(header, 1, 84, f) == 84;
    uint32_t n = 0;
    std::memcpy(&n, header + 80, 4);
    std::vector<unsigned char> bytes(static_cast<size_t>(n) * 50);
    ok = ok && std::fread(bytes.data(), 1, bytes.size(), f) == bytes.size();
    std::fclose(f);
    if (!ok) return false;
    out.corners.resize(static_cast<size_t>(n) * 9);
    // A record is 50 bytes: a 12-byte normal, 36 bytes of corners and 2 more bytes. The corners of
    // triangle 2 start at byte 112.
    for (uint32_t i = 0; i < n; ++i)
        std::memcpy(&out.corners[9 * size_t(i)], &bytes[50 * size_t(i) + 12], 36);
    return true;
}

#ifndef TAVRIN_PEER_EMBREE
bool HaveEmbree() {
    return false;
}
RayTimes EmbreeOneRay(const Soup&) {
    return {};
}
#endif
#ifndef TAVRIN_PEER_CGAL
bool HaveCgal() {
    return false;
}
RayTimes CgalOneRay(const Soup&) {
    return {};
}
SphereTimes CgalShrinkingBall(const Soup&) {
    return {};
}
#endif

} // namespace benchPeers
