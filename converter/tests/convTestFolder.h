/*
 * Gives a running test its own directory under the system temp path, named after the process id
 * and the test, so test processes running side by side do not share files.
 */
#pragma once

#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>

#include <gtest/gtest.h>

namespace convtest {

// A fresh folder per test, removed afterwards.
class TempFolder {
public:
    TempFolder() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name =
            std::string("tavrin-conv-") + std::to_string(::getpid()) + "-" +
            (info != nullptr ? std::string(info->test_suite_name()) + "." + info->name() : "x");
        // Parameterised test names contain '/', which would nest directories, and the destructor
        // would then remove only the innermost.
        for (char& c : name)
            if (c == '/') c = '_';
        m_path = std::filesystem::temp_directory_path() / name;
        std::filesystem::remove_all(m_path);
        std::filesystem::create_directories(m_path);
    }
    ~TempFolder() {
        // With an error code, a failed removal is ignored instead of throwing from the destructor.
        std::error_code ec;
        std::filesystem::remove_all(m_path, ec);
    }
    std::string operator/(const std::string& file) const { return (m_path / file).string(); }
    const std::filesystem::path& Path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

} // namespace convtest
