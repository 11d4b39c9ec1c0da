// The exchange file's version probe on tiny hand-made headers, and the messages of its codes.
#include "tvExchangeProbe.h"
#include "tvModelStrings.h"
#include "uiMessageSink.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

// The folder carries the process id, so parallel runs do not overwrite each other, while cases of
// one run reuse the same file. The temporary stream closes at the end of its statement, so the
// bytes are on file before the path is returned.
std::string Header(const std::string& name, const std::string& bytes) {
    auto dir = std::filesystem::temp_directory_path() / ("tvprobe_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::string path = (dir / name).string();
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

// The 2.1 layout: version in a 15-byte field, then the 15-byte marker.
std::string Current(const std::string& version, const std::string& marker = "START TVX") {
    std::string b = version;
    // Pads or cuts to exactly 15 bytes: "2.4" gets 12 zeros, but a text of 15 characters fills the
    // field and leaves no terminator. With marker and tail the header has 62 bytes.
    b.resize(15, '\0');
    std::string m = marker;
    m.resize(15, '\0');
    return b + m + std::string(32, '\0');
}

// The 2.0 layout: 8 bytes, then the version.
std::string Old(const std::string& version) {
    // The version starts at byte 8 here, so for "2.0" the place of the newer marker, byte 15,
    // holds only zeros.
    std::string b(8, 'x');
    std::string v = version;
    v.resize(15, '\0');
    return b + v + std::string(32, '\0');
}

} // namespace

TEST(tvExchangeProbe, CodesFromTheVersion) {
    struct Case {
        const char* name;
        std::string bytes;
        int code;
    };
    // Versions 2.1 to 2.4 give 0, later ones 5, 2.0 gives 6 in either layout, earlier ones 4, and
    // headers without a readable version 7.
    const Case cases[] = {
        {"2.4", Current("2.4"), 0},
        {"2.1", Current("2.1"), 0},
        {"marker in lower case", Current("2.2", "start tvx"), 0},
        {"2.5", Current("2.5"), 5},
        {"1.9", Current("1.9"), 4},
        {"2.0 in the new layout", Current("2.0"), 6},
        {"2.0 in the old layout", Old("2.0"), 6},
        {"1.5 in the old layout", Old("1.5"), 4},
        {"not a number", Current("abc"), 7},
        {"version field without terminator", Current(std::string(15, '9')), 5},
        {"short file", std::string("2.4"), 7},
        {"old layout cut short", std::string(12, 'x'), 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(tvProbeExchangeFile(Header("probe.tvx", c.bytes)), c.code);
    }
    EXPECT_EQ(tvProbeExchangeFile("/nonexistent/probe.tvx"), 3);
}

TEST(tvExchangeProbe, ReportShowsOneMessagePerCode) {
    auto owned = std::make_unique<uiScriptedMessageSink>();
    // The raw pointer is kept because ownership moves away in the next line; it is used only until
    // the sink is replaced at the end.
    uiScriptedMessageSink* sink = owned.get();
    uiSetMessageSink(std::move(owned));
    struct Case {
        int code;
        bool goOn;
        std::vector<int> ids;
    };
    // Codes 0 and 6 let the import go on in silence; each other code stops it with one message.
    const Case cases[] = {{0, true, {}},     {6, true, {}},     {1, false, {108}}, {2, false, {110}},
                          {3, false, {109}}, {4, false, {107}}, {5, false, {111}}, {7, false, {106}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        sink->Clear();
        EXPECT_EQ(tvReportExchangeProbe(c.code, "/var/tmp"), c.goOn);
        EXPECT_EQ(sink->ShownIds(), c.ids);
    }
    // Empties the list again, so that entry 0 is the text of the following call.
    sink->Clear();
    tvReportExchangeProbe(2, "/var/tmp");
    EXPECT_EQ(sink->Shown()[0].text,
              "Failed to import tvx file. There is insufficient space on \"/var/tmp\" drive");
    uiSetMessageSink(nullptr);
}
