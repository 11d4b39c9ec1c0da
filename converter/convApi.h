#pragma once

#include "convInterface.h"

#include <cstdint>
#include <filesystem>
#include <optional>

class CONV_EXPORT convApi : public convInterface {
public:
    int Convert(const char* source, const char* target) override;

    // Bytes the target needs beyond the source's size.
    static constexpr std::uintmax_t kSpaceMargin = 0x800000;

protected:
    // Space available to this process in folder; empty when it cannot be determined. Virtual so that tests
    // can stand in for the disk.
    virtual std::optional<std::uintmax_t> AvailableBytes(const std::filesystem::path& folder) const;

private:
    int ConvertFiles(const char* source, const char* target);
};
