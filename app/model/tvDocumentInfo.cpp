/*
 * Maps the 120-byte information block to and from its fields at fixed little-endian offsets, so
 * that an exchange file can carry the values a model file gave. Both directions use the same
 * offsets and have to change together.
 */
#include "tvDocumentInfo.h"

#include "hvpexImpExpCodec.h"

#include <cstring>

using namespace hvpexCodec;

void tvDocumentInfo::Decode(const uint8_t bytes[kSize]) {
    GetText(bytes, 0, kCadSystemWidth, cadSystem);
    GetText(bytes, 30, kCadVersionWidth, cadVersion);
    GetText(bytes, 60, kUnitWidth, unit);
    resolutionMode = bytes[70];
    resolution = GetF64(bytes, 72);
    step = GetF64(bytes, 80);
    sag = GetF64(bytes, 88);
    for (int i = 0; i < 3; ++i)
        reserved[i] = GetF64(bytes, 96 + 8 * i);
}

void tvDocumentInfo::Encode(uint8_t bytes[kSize]) const {
    // Byte 71 belongs to no field, so without this clearing it would keep whatever the buffer
    // held.
    std::memset(bytes, 0, kSize);
    PutText(bytes, 0, kCadSystemWidth, cadSystem);
    PutText(bytes, 30, kCadVersionWidth, cadVersion);
    PutText(bytes, 60, kUnitWidth, unit);
    bytes[70] = resolutionMode;
    PutF64(bytes, 72, resolution);
    PutF64(bytes, 80, step);
    PutF64(bytes, 88, sag);
    for (int i = 0; i < 3; ++i)
        PutF64(bytes, 96 + 8 * i, reserved[i]);
}
