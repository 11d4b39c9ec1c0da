#include "convImpExpData.h"

#include "convBytes.h"

#include <cstring>

convImpExpData::convImpExpData()
    : tck(std::make_unique<convImpExpTck>()), section(std::make_unique<convImpExpSection>()) {
    const char text[] = "2.1";
    std::memcpy(version.data(), text, sizeof text);
    SetDefaultColorBand(tck->colorBand);
    SetDefaultColorBand(section->colorBand);
}

convImpExpData::~convImpExpData() = default;

void convImpExpData::SetDefaultColorBand(std::array<std::uint8_t, 312>& band) {
    band.fill(0);
    band[5] = 1; // discrete
}

void convImpExpData::SetMainFromGeneral(const std::uint8_t* general) {
    main.fill(0);
    std::uint8_t* m = main.data();
    convCopyText(m + 0, 30, general + 0, 30);     // analysis type
    convCopyText(m + 30, 30, general + 30, 30);   // method
    convCopyText(m + 60, 30, general + 60, 30);   // platform level
    convCopyText(m + 90, 30, general + 90, 30);   // CAD system
    convCopyText(m + 120, 60, general + 120, 60); // model name
    convCopyText(m + 180, 10, general + 180, 12); // unit: 2.1 has two bytes less room
    // 2.0 keeps sag before step, 2.1 step before sag.
    std::memcpy(m + 200, general + 192, 8);
    std::memcpy(m + 192, general + 200, 8);
    std::memcpy(m + 208, general + 208, 8); // resolution
    m[216] = general[216];                  // resolution mode
    m[217] = general[256];                  // critical-region mode
    std::memcpy(m + 224, general + 224, 24);
}

void convImpExpData::SetTckFromBlock(const std::uint8_t* block) {
    std::uint8_t* s = tck->settings.data();
    std::memset(s, 0, tck->settings.size());
    convPutInt32(s, 0);                           // sphere display option
    s[4] = convGetInt32(block + 16) != 0 ? 1 : 0; // ignore thickness at edges
    convCopyText(s + 5, 15, block, 16);           // ignore-value text
}

std::string convImpExpData::AnalysisType() const {
    const char* text = reinterpret_cast<const char*>(main.data());
    return std::string(text, strnlen(text, 30));
}
