#pragma once
// The model information of an opened model: the first 120 bytes of the model file's common record, kept
// as read and passed on to the exchange file.

#include <cstddef>
#include <cstdint>

struct tvDocumentInfo {
    static constexpr size_t kSize = 120;
    static constexpr size_t kCadSystemWidth = 30, kCadVersionWidth = 30, kUnitWidth = 10;

    char cadSystem[kCadSystemWidth] = "DEFAULT";
    char cadVersion[kCadVersionWidth] = "";
    char unit[kUnitWidth] = "mm";
    uint8_t resolutionMode = 0;
    double resolution = 0;
    double step = 0;
    double sag = 0;
    double reserved[3] = {0, 0, 0}; // the CAD side does not set them; kept for the exchange file

    // From the record's bytes, little-endian; every text is cut inside its width and terminated.
    void Decode(const uint8_t bytes[kSize]);
    void Encode(uint8_t bytes[kSize]) const;
};
