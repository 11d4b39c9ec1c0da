/*
 * Turns numbers, texts and payload records into bytes at fixed offsets and back. The small Put and
 * Get functions fix the byte order, and the record structs below build on them, each with an
 * Encode and a Decode that must use the same offsets. Nothing here checks a buffer's length: the
 * caller supplies at least the full record size, and for a shorter stored record fills the rest
 * beforehand. Records with gaps are cleared before encoding, so equal values give equal bytes.
 */
#pragma once

#include "hvpexFaceSurface.h"

#include <cstdint>
#include <cstring>

// Little-endian field encoding of the exchange file, independent of the host's byte order.
namespace hvpexCodec {

// Shifting works on the value and not on its memory, which makes the result the same on every
// host: 0x01020304 is stored as 04 03 02 01.
inline void PutU32(uint8_t* b, size_t off, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b[off + i] = static_cast<uint8_t>(v >> (8 * i));
}
inline uint32_t GetU32(const uint8_t* b, size_t off) {
    uint32_t v = 0;
    // The cast before the shift matters: a plain byte would be promoted to signed int, and 0x80 or
    // more shifted by 24 does not fit there.
    for (int i = 0; i < 4; ++i)
        v |= static_cast<uint32_t>(b[off + i]) << (8 * i);
    return v;
}
// Negative values travel as two's complement, so -1 becomes four bytes of FF.
inline void PutI32(uint8_t* b, size_t off, int32_t v) {
    PutU32(b, off, static_cast<uint32_t>(v));
}
inline int32_t GetI32(const uint8_t* b, size_t off) {
    return static_cast<int32_t>(GetU32(b, off));
}
inline void PutF32(uint8_t* b, size_t off, float v) {
    uint32_t u;
    // Copies the bit pattern; a pointer cast would break the aliasing rules, and a value
    // conversion would lose the fraction.
    std::memcpy(&u, &v, 4);
    PutU32(b, off, u);
}
inline float GetF32(const uint8_t* b, size_t off) {
    uint32_t u = GetU32(b, off);
    float v;
    std::memcpy(&v, &u, 4);
    return v;
}
// Stores the lowest byte first: 1.0, with the bits 3FF0000000000000, becomes six zero bytes, then
// F0 and 3F.
inline void PutF64(uint8_t* b, size_t off, double v) {
    uint64_t u;
    std::memcpy(&u, &v, 8);
    for (int i = 0; i < 8; ++i)
        b[off + i] = static_cast<uint8_t>(u >> (8 * i));
}
inline double GetF64(const uint8_t* b, size_t off) {
    uint64_t u = 0;
    // Each byte is widened to 64 bits first, since shifts reach 56.
    for (int i = 0; i < 8; ++i)
        u |= static_cast<uint64_t>(b[off + i]) << (8 * i);
    double v;
    std::memcpy(&v, &u, 8);
    return v;
}
// At most width - 1 characters and a terminator; the rest of the field stays as it is (zero).
inline void PutText(uint8_t* b, size_t off, size_t width, const char* text) {
    size_t n = 0;
    // The width is tested before the character is read, so a source array without a terminator is
    // not read past width - 1 characters. With width 10, n stops at 9 and the terminator takes the
    // field's last byte. The width must be at least 1.
    while (n + 1 < width && text[n])
        ++n;
    std::memcpy(b + off, text, n);
    b[off + n] = 0;
}
// A field without a terminator is cut to width - 1 characters.
inline void GetText(const uint8_t* b, size_t off, size_t width, char* out) {
    // Copies the full width, including whatever follows the terminator, so out needs room for
    // width bytes and not just for the text.
    std::memcpy(out, b + off, width);
    out[width - 1] = '\0';
}

// The 80-byte surface record of a face, as the exchange file and the model file store it.
inline void EncodeSurface(const hvpexFaceSurface& s, uint8_t* b) {
    // The axis fills bytes 0-23 and the centre 24-47. With the two doubles and four integers after
    // them, all 80 bytes are covered, so no clearing is needed.
    for (int i = 0; i < 3; ++i) {
        PutF64(b, 8 * i, s.axis[i]);
        PutF64(b, 24 + 8 * i, s.centre[i]);
    }
    PutF64(b, 48, s.radius);
    PutF64(b, 56, s.spineRadius);
    PutI32(b, 64, s.type);
    PutI32(b, 68, s.group);
    PutI32(b, 72, s.scaleSwitch);
    PutI32(b, 76, s.sameSurfaceFlag);
}
// Reads the same offsets as EncodeSurface; the two change together.
inline void DecodeSurface(const uint8_t* b, hvpexFaceSurface& s) {
    for (int i = 0; i < 3; ++i) {
        s.axis[i] = GetF64(b, 8 * i);
        s.centre[i] = GetF64(b, 24 + 8 * i);
    }
    s.radius = GetF64(b, 48);
    s.spineRadius = GetF64(b, 56);
    s.type = GetI32(b, 64);
    s.group = GetI32(b, 68);
    s.scaleSwitch = GetI32(b, 72);
    s.sameSurfaceFlag = GetI32(b, 76);
}

} // namespace hvpexCodec

// The payload's fixed records as plain structs: Encode writes every byte of the record (the bytes of no
// meaning zero), Decode reads a record that the reader has already padded to full length.
struct hvpexFileBody {
    // The last double starts at 88 and ends at 96, the value that hvpexFileSizeTable::Current()
    // lists for a body.
    static constexpr size_t kSize = 96;
    int32_t faceCount = 0, sectionFaceCount = 0, vertexCount = 0;
    double box[6] = {};       // min x, y, z, max x, y, z
    double normal[3] = {};    // of section face 0, when there is one
    double measureSize = 0.0; // of section face 0
    void Encode(uint8_t* b) const {
        // Bytes 12-15 lie between the three counts and the first double at 16 and belong to no
        // field; clearing makes them zero.
        std::memset(b, 0, kSize);
        hvpexCodec::PutI32(b, 0, faceCount);
        hvpexCodec::PutI32(b, 4, sectionFaceCount);
        hvpexCodec::PutI32(b, 8, vertexCount);
        for (int i = 0; i < 6; ++i)
            hvpexCodec::PutF64(b, 16 + 8 * i, box[i]);
        for (int i = 0; i < 3; ++i)
            hvpexCodec::PutF64(b, 64 + 8 * i, normal[i]);
        hvpexCodec::PutF64(b, 88, measureSize);
    }
    // Overwrites every field, so whatever the struct held before is gone; all 96 bytes must be
    // filled in advance.
    void Decode(const uint8_t* b) {
        faceCount = hvpexCodec::GetI32(b, 0);
        sectionFaceCount = hvpexCodec::GetI32(b, 4);
        vertexCount = hvpexCodec::GetI32(b, 8);
        for (int i = 0; i < 6; ++i)
            box[i] = hvpexCodec::GetF64(b, 16 + 8 * i);
        for (int i = 0; i < 3; ++i)
            normal[i] = hvpexCodec::GetF64(b, 64 + 8 * i);
        measureSize = hvpexCodec::GetF64(b, 88);
    }
};

struct hvpexFileFacet {
    static constexpr size_t kSize = 72;
    int32_t vertex[3] = {};
    double thickness = 0.0;
    // -1 in both stands for no opposite facet, as zero would be a usable number.
    int32_t oppositeFacet = -1, oppositeFace = -1;
    double contact = 0.0;
    double measurePoint[3] = {};
    int32_t edgeFlag = 0, steepFlag = 0;
    void Encode(uint8_t* b) const {
        // Covers the gap at 12-15, between the three vertex numbers and the thickness at 16.
        std::memset(b, 0, kSize);
        for (int i = 0; i < 3; ++i)
            hvpexCodec::PutI32(b, 4 * i, vertex[i]);
        hvpexCodec::PutF64(b, 16, thickness);
        hvpexCodec::PutI32(b, 24, oppositeFacet);
        hvpexCodec::PutI32(b, 28, oppositeFace);
        hvpexCodec::PutF64(b, 32, contact);
        for (int i = 0; i < 3; ++i)
            hvpexCodec::PutF64(b, 40 + 8 * i, measurePoint[i]);
        hvpexCodec::PutI32(b, 64, edgeFlag);
        hvpexCodec::PutI32(b, 68, steepFlag);
    }
    // Takes the opposite ids as stored numbers; they are not turned into facets here.
    void Decode(const uint8_t* b) {
        for (int i = 0; i < 3; ++i)
            vertex[i] = hvpexCodec::GetI32(b, 4 * i);
        thickness = hvpexCodec::GetF64(b, 16);
        oppositeFacet = hvpexCodec::GetI32(b, 24);
        oppositeFace = hvpexCodec::GetI32(b, 28);
        contact = hvpexCodec::GetF64(b, 32);
        for (int i = 0; i < 3; ++i)
            measurePoint[i] = hvpexCodec::GetF64(b, 40 + 8 * i);
        edgeFlag = hvpexCodec::GetI32(b, 64);
        steepFlag = hvpexCodec::GetI32(b, 68);
    }
};

struct hvpexFileSectionFace {
    static constexpr size_t kSize = 12;
    int32_t innerLoopCount = 0, pointCount = 0, facetCount = 0;
    // Three integers fill the 12 bytes without a gap, so nothing is cleared first.
    void Encode(uint8_t* b) const {
        hvpexCodec::PutI32(b, 0, innerLoopCount);
        hvpexCodec::PutI32(b, 4, pointCount);
        hvpexCodec::PutI32(b, 8, facetCount);
    }
    void Decode(const uint8_t* b) {
        innerLoopCount = hvpexCodec::GetI32(b, 0);
        pointCount = hvpexCodec::GetI32(b, 4);
        facetCount = hvpexCodec::GetI32(b, 8);
    }
};

struct hvpexFileLoop {
    static constexpr size_t kSize = 12;
    int32_t index = 0, closed = 0, recordCount = 0;
    // Same shape as the section face record, three integers back to back, but the fields mean
    // different things, so the two are not interchangeable.
    void Encode(uint8_t* b) const {
        hvpexCodec::PutI32(b, 0, index);
        hvpexCodec::PutI32(b, 4, closed);
        hvpexCodec::PutI32(b, 8, recordCount);
    }
    void Decode(const uint8_t* b) {
        index = hvpexCodec::GetI32(b, 0);
        closed = hvpexCodec::GetI32(b, 4);
        recordCount = hvpexCodec::GetI32(b, 8);
    }
};

// One point of a loop's polyline with the edge that starts there.
struct hvpexFileLoopEdge {
    static constexpr size_t kSize = 48;
    int32_t index = 0;
    double point[3] = {};
    double thickness = 0.0, contact = 0.0;
    void Encode(uint8_t* b) const {
        // Bytes 4-7 are unused, because the point's doubles start at 8.
        std::memset(b, 0, kSize);
        hvpexCodec::PutI32(b, 0, index);
        for (int i = 0; i < 3; ++i)
            hvpexCodec::PutF64(b, 8 + 8 * i, point[i]);
        hvpexCodec::PutF64(b, 32, thickness);
        hvpexCodec::PutF64(b, 40, contact);
    }
    void Decode(const uint8_t* b) {
        index = hvpexCodec::GetI32(b, 0);
        for (int i = 0; i < 3; ++i)
            point[i] = hvpexCodec::GetF64(b, 8 + 8 * i);
        thickness = hvpexCodec::GetF64(b, 32);
        contact = hvpexCodec::GetF64(b, 40);
    }
};

struct hvpexFileLoopPoint {
    // The value ends at 28; four zero bytes bring the record to a multiple of 8.
    static constexpr size_t kSize = 32;
    double point[3] = {};
    int32_t value = 0;
    void Encode(uint8_t* b) const {
        std::memset(b, 0, kSize);
        for (int i = 0; i < 3; ++i)
            hvpexCodec::PutF64(b, 8 * i, point[i]);
        hvpexCodec::PutI32(b, 24, value);
    }
    // The trailing four bytes are not looked at.
    void Decode(const uint8_t* b) {
        for (int i = 0; i < 3; ++i)
            point[i] = hvpexCodec::GetF64(b, 8 * i);
        value = hvpexCodec::GetI32(b, 24);
    }
};
