#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

// Thickness-checker settings as 2.1 stores them.
struct convImpExpTck {
    std::array<std::uint8_t, 20> settings{};   // method index, ignore-at-edges byte, threshold text
    std::array<std::uint8_t, 312> colorBand{}; // colour band
    std::array<std::uint8_t, 56> regionList{}; // region-list header as 2.0 stores it
};

// Section settings as 2.1 stores them.
struct convImpExpSection {
    std::array<std::uint8_t, 20> method{};
    std::array<std::uint8_t, 44> plane{};
    std::array<std::uint8_t, 312> colorBand{};
};

// The converter's copy of the exchange-file header. Everything starts zeroed, so that no byte of the output
// depends on what memory held.
class convImpExpData {
public:
    static constexpr std::size_t kGeneralSize = 264; // 2.0 general block
    static constexpr std::size_t kTckBlockSize = 24; // 2.0 thickness-checker block before its regions
    static constexpr std::size_t kRegionListSize = 56;
    static constexpr std::size_t kRegionSize = 448;
    static constexpr std::size_t kRegionFacetSize = 12;
    static constexpr std::size_t kRegionCountOffset = 52;
    static constexpr std::size_t kRegionFacetCountOffset = 444;

    convImpExpData();
    virtual ~convImpExpData();

    void SetMainFromGeneral(const std::uint8_t* general);
    void SetTckFromBlock(const std::uint8_t* block);
    // The analysis type text of the main record.
    std::string AnalysisType() const;

    std::array<std::uint8_t, 15> version{};
    std::array<std::uint8_t, 248> main{};
    std::unique_ptr<convImpExpTck> tck;
    std::unique_ptr<convImpExpSection> section;

private:
    static void SetDefaultColorBand(std::array<std::uint8_t, 312>& band);
};
