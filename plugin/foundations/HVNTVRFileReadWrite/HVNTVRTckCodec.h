/*
 * Defines the disk layout of a facet record, shared by the result file's reader and writer.
 * Encoding and decoding use the same fixed offsets, so padding or field order in the struct does
 * not affect the file.
 */
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

#include "HVNTVRDataTck.h"

// The copies keep the host's byte order, so a big-endian build would write another format; it is
// stopped here.
static_assert(std::endian::native == std::endian::little, "the result file is little-endian, as this host");

// Field-by-field copies between a facet record and its 32 bytes on disk.
inline void HVNTVREncodeTckFacet(const tvStructTckFacet& f, unsigned char* out) {
    std::memcpy(out + 0, &f.value, 8);
    std::memcpy(out + 8, &f.hitFace, 4);
    std::memcpy(out + 12, &f.hitFacet, 4);
    std::memcpy(out + 16, &f.contact, 8);
    std::memcpy(out + 24, &f.edgeFlag, 4);
    std::memcpy(out + 28, &f.steepFlag, 4);
}

inline tvStructTckFacet HVNTVRDecodeTckFacet(const unsigned char* in) {
    tvStructTckFacet f;
    std::memcpy(&f.value, in + 0, 8);
    std::memcpy(&f.hitFace, in + 8, 4);
    std::memcpy(&f.hitFacet, in + 12, 4);
    std::memcpy(&f.contact, in + 16, 8);
    std::memcpy(&f.edgeFlag, in + 24, 4);
    std::memcpy(&f.steepFlag, in + 28, 4);
    return f;
}

// "STARTTCK" and "ENDTCK", NUL-padded to the tag width.
inline constexpr char kTckBegin[] = "STARTTCK";
inline constexpr char kTckEnd[] = "ENDTCK";
