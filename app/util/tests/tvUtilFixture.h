/*
 * Swaps the process-wide clock, message sink and time zone before each test and gives the test a
 * fresh folder on disk. A derived fixture must call this SetUp before its own steps and this
 * TearDown after them, since `dir` exists only in between. The clock reads `now` on each call, so
 * a test moves time by assigning to it.
 */
#pragma once
// Shared by the shell-utility tests: a temporary folder, a fixed clock (UTC) and a scripted message sink.

#include "tvClock.h"
#include "uiMessageSink.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

// 2024-03-07 14:05:09 UTC.
inline constexpr std::time_t kFixedTime = 1709820309;

class tvUtilFixture : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("TZ", "UTC", 1);
        tzset();
        std::string pattern = (std::filesystem::temp_directory_path() / "tavrin-util-XXXXXX").string();
        // mkdtemp replaces the XXXXXX in place, so `pattern` holds the real folder name only after
        // this call.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        now = kFixedTime;
        tvSetClock([this] { return now; });
        auto s = std::make_unique<uiScriptedMessageSink>();
        sink = s.get();
        previousSink = uiSetMessageSink(std::move(s));
    }
    void TearDown() override {
        uiSetMessageSink(std::move(previousSink));
        // The installed clock captures `this` and must be gone before the fixture is destroyed.
        tvSetClock({});
        std::error_code ec;
        // A test may have taken rights away from the folder, and its entries could not be deleted
        // without them. The error code keeps a failed cleanup from throwing.
        std::filesystem::permissions(dir, std::filesystem::perms::owner_all, ec);
        std::filesystem::remove_all(dir, ec);
    }

    std::string Path(const std::string& name) const { return dir + "/" + name; }
    static std::string ReadAll(const std::string& path) {
        std::ifstream f(path, std::ios::binary);
        std::ostringstream s;
        s << f.rdbuf();
        return s.str();
    }
    static void WriteAll(const std::string& path, const std::string& text) {
        std::ofstream(path, std::ios::binary) << text;
    }

    std::string dir;
    std::time_t now = 0;
    uiScriptedMessageSink* sink = nullptr;
    std::unique_ptr<uiMessageSink> previousSink;
};
