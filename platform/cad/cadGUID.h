#pragma once

#include <cstdint>
#include <string>

// An interface identifier: the standard 16-byte GUID structure (first three groups stored little-endian).
struct cadGUID {
    uint32_t data1 = 0;
    uint16_t data2 = 0;
    uint16_t data3 = 0;
    uint8_t data4[8] = {};

    bool operator==(const cadGUID& other) const = default;
    // "XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX" in upper case.
    std::string ToString() const;
};

namespace cadGUIDDetail {
constexpr uint32_t Hex(char c) {
    return c >= '0' && c <= '9'   ? static_cast<uint32_t>(c - '0')
           : c >= 'a' && c <= 'f' ? static_cast<uint32_t>(c - 'a' + 10)
           : c >= 'A' && c <= 'F' ? static_cast<uint32_t>(c - 'A' + 10)
                                  : throw "not a hexadecimal digit";
}
constexpr uint32_t Field(const char* s, int from, int digits) {
    uint32_t v = 0;
    for (int i = 0; i < digits; ++i)
        v = v * 16 + Hex(s[from + i]);
    return v;
}
} // namespace cadGUIDDetail

// Compile-time parse of the usual text form; a malformed literal does not compile.
consteval cadGUID cadMakeGUID(const char (&s)[37]) {
    using namespace cadGUIDDetail;
    if (s[8] != '-' || s[13] != '-' || s[18] != '-' || s[23] != '-') throw "not a GUID";
    cadGUID g;
    g.data1 = Field(s, 0, 8);
    g.data2 = static_cast<uint16_t>(Field(s, 9, 4));
    g.data3 = static_cast<uint16_t>(Field(s, 14, 4));
    g.data4[0] = static_cast<uint8_t>(Field(s, 19, 2));
    g.data4[1] = static_cast<uint8_t>(Field(s, 21, 2));
    for (int i = 0; i < 6; ++i)
        g.data4[2 + i] = static_cast<uint8_t>(Field(s, 24 + 2 * i, 2));
    return g;
}

using cadIID = cadGUID;
