#pragma once
// Stands in for the program's registry key and the class library's profile settings: string and int
// values by group ("Warnings", a profile section) and name, in one INI file of the current user
// (organisation "Holvane Software", application "Tavrin", under the user's configuration folder).

#include <memory>
#include <string>

class QSettings;

class uiSettings {
public:
    // rootGroup prefixes every group, so that one file can hold separate keys.
    explicit uiSettings(std::string rootGroup = {});
    ~uiSettings();
    uiSettings(const uiSettings&) = delete;
    uiSettings& operator=(const uiSettings&) = delete;

    // The INI file that the store reads and writes.
    static std::string FilePath();

    // An empty group names the key itself. Reads return false when the value is missing.
    bool ReadString(const std::string& group, const std::string& name, std::string* value) const;
    bool WriteString(const std::string& group, const std::string& name, const std::string& value);
    // A missing value or one that holds no whole number gives fallback.
    int ReadInt(const std::string& group, const std::string& name, int fallback) const;
    bool WriteInt(const std::string& group, const std::string& name, int value);
    // Removes the group with everything below it; true when the store could be written.
    bool RemoveGroup(const std::string& group);

private:
    std::string Key(const std::string& group, const std::string& name) const;
    bool Flush();

    std::string m_root;
    std::unique_ptr<QSettings> m_settings;
};
