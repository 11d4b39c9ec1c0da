/*
 * Makes a unique folder, points the environment variable at it, and undoes both in the destructor.
 */
#pragma once
// A temporary configuration folder for one test: XDG_CONFIG_HOME points at it while the object lives.

#include <cstdlib>
#include <filesystem>
#include <string>

class uiTempConfig {
public:
    uiTempConfig() {
        std::string pattern = (std::filesystem::temp_directory_path() / "tavrin-cfg-XXXXXX").string();
        // mkdtemp fills in the X characters in place; on failure the path is empty.
        m_dir = mkdtemp(pattern.data()) ? pattern : std::string();
        const char* old = std::getenv("XDG_CONFIG_HOME");
        m_hadOld = old != nullptr;
        // Copied now, because setenv may invalidate the pointer.
        if (old) m_old = old;
        setenv("XDG_CONFIG_HOME", m_dir.c_str(), 1);
    }
    ~uiTempConfig() {
        if (m_hadOld)
            setenv("XDG_CONFIG_HOME", m_old.c_str(), 1);
        else
            unsetenv("XDG_CONFIG_HOME");
        // The non-throwing overload, as this runs in a destructor.
        std::error_code ec;
        std::filesystem::remove_all(m_dir, ec);
    }
    // A copy would remove the folder twice.
    uiTempConfig(const uiTempConfig&) = delete;
    uiTempConfig& operator=(const uiTempConfig&) = delete;

    const std::string& Dir() const { return m_dir; }

private:
    std::string m_dir;
    std::string m_old;
    bool m_hadOld = false;
};
