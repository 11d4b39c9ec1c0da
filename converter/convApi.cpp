#include "convApi.h"

#include "convWriter20To21.h"

#include <system_error>
#include <unistd.h>

std::optional<std::uintmax_t> convApi::AvailableBytes(const std::filesystem::path& folder) const {
    std::error_code ec;
    const std::filesystem::space_info info = std::filesystem::space(folder, ec);
    if (ec || info.available == static_cast<std::uintmax_t>(-1)) return std::nullopt;
    return info.available;
}

int convApi::Convert(const char* source, const char* target) {
    // Callers expect a code, never an exception (an allocation failure counts as a failed conversion).
    try {
        return ConvertFiles(source, target);
    } catch (...) {
        return convResultFileFailure;
    }
}

int convApi::ConvertFiles(const char* source, const char* target) {
    if (source == nullptr || *source == '\0') return convResultSourceMissing;
    const std::filesystem::path sourcePath(source);
    std::error_code ec;
    const std::filesystem::file_status status = std::filesystem::status(sourcePath, ec);
    if (status.type() == std::filesystem::file_type::not_found) return convResultSourceMissing;
    // Exists but cannot be examined (a folder on the way denies access), or is no plain readable file.
    if (ec || !std::filesystem::is_regular_file(status) || ::access(source, R_OK) != 0)
        return convResultSourceUnreadable;
    if (target == nullptr || *target == '\0') return convResultFileFailure;

    const std::uintmax_t sourceSize = std::filesystem::file_size(sourcePath, ec);
    if (ec) return convResultSourceUnreadable;

    std::filesystem::path folder = std::filesystem::path(target).parent_path();
    if (folder.empty()) folder = ".";
    // An unknown figure does not stop the conversion: a full disk still shows as a failed write.
    if (const std::optional<std::uintmax_t> available = AvailableBytes(folder))
        if (*available < sourceSize + kSpaceMargin) return convResultNoSpace;

    // Writing the target over its own source would destroy the source before it is read.
    if (std::filesystem::equivalent(sourcePath, std::filesystem::path(target), ec) && !ec)
        return convResultFileFailure;

    convWriter20To21 writer(source, target);
    return writer.Run();
}
