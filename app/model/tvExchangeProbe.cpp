/*
 * Finds the version number near the start of an exchange file and turns it into a code that lets
 * the import go on, asks for a conversion or stops it with a message. The code passes from the
 * probe, or from the converter, to the report, which shows at most one message for it.
 */
#include "tvExchangeProbe.h"

#include "tvModelStrings.h"
#include "uiMessageSink.h"
#include "uiStringTable.h"

#include <charconv>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <strings.h>

namespace {

constexpr size_t kFieldWidth = 15;
constexpr size_t kOldVersionOffset = 8;
constexpr const char* kMarker = "START TVX";
constexpr double kOldestVersion = 2.0;
constexpr double kNewestVersion = 2.4;

// The field's text up to its terminator, never past its width.
std::string FieldText(const char* field) {
    return std::string(field, strnlen(field, kFieldWidth));
}

bool ReadField(std::ifstream& in, char field[kFieldWidth]) {
    return static_cast<bool>(in.read(field, kFieldWidth));
}

} // namespace

int tvProbeExchangeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return 3;
    char version[kFieldWidth], marker[kFieldWidth];
    if (!ReadField(in, version) || !ReadField(in, marker)) return 7;
    // With the marker in bytes 15 to 29 the version stands at byte 0; without it, the version is
    // read again from bytes 8 to 22.
    if (strcasecmp(FieldText(marker).c_str(), kMarker) != 0) {
        in.clear();
        in.seekg(static_cast<std::streamoff>(kOldVersionOffset));
        if (!ReadField(in, version)) return 7;
    }
    const std::string text = FieldText(version);
    double v = 0;
    const char* end = text.data() + text.size();
    // Parsing stops at the first character that cannot continue the number, so "2.4 x" counts as
    // 2.4 and gives 0, while a leading blank gives 7.
    auto [ptr, ec] = std::from_chars(text.data(), end, v);
    if (ec != std::errc() || ptr == text.data()) return 7;
    if (v < kOldestVersion) return 4;
    if (v > kNewestVersion) return 5;
    if (v == kOldestVersion) return 6;
    return 0;
}

bool tvReportExchangeProbe(int code, const std::string& temporaryFolder) {
    tvRegisterModelStrings();
    switch (code) {
    case 0:
    case 6:
        return true;
    // The probe itself never returns 1 or 2.
    case 1:
        uiShowMessage(tvStrTvxMissing);
        break;
    case 2: {
        std::string text = uiLoadString(tvStrTvxNoSpace);
        const size_t at = text.find("%1");
        if (at != std::string::npos) text.replace(at, 2, temporaryFolder);
        uiShowMessageText(tvStrTvxNoSpace, text);
        break;
    }
    case 3:
        uiShowMessage(tvStrTvxNoReadAccess);
        break;
    case 4:
        uiShowMessage(tvStrTvxBelow20);
        break;
    case 5:
        uiShowMessage(tvStrTvxNewerVersion);
        break;
    default:
        uiShowMessage(tvStrTvxCorrupt);
        break;
    }
    return false;
}
