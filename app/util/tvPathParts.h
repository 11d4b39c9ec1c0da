#pragma once
// A path taken apart into drive, folder, name and extension. Both '/' and '\' separate folders, so that
// paths written on either system split alike.

#include <string>

class tvPathParts {
public:
    tvPathParts() = default;
    explicit tvPathParts(const std::string& path);

    // A model name ending in ".tv" whose name holds a further dot after its first character keeps only
    // the part before the last of them (part.stl.tv gives part and .tv).
    void Split(const std::string& path);

    const std::string& GetPath() const { return m_path; }
    const std::string& GetDrive() const { return m_drive; } // "C:" or empty
    const std::string& GetDir() const { return m_dir; }     // with its trailing separator
    std::string GetName() const { return m_name; }
    std::string GetExtension() const { return m_ext; } // with its leading dot
    std::string GetFileName() const { return m_name + m_ext; }
    std::string GetFolder() const { return m_drive + m_dir; }

private:
    std::string m_path, m_drive, m_dir, m_name, m_ext;
};

// The text after the last dot of the whole path; "" without a dot.
std::string tvGetFileExtension(const std::string& path);

// Joins a folder and a name with '/' unless the folder already ends in a separator or is empty.
std::string tvJoinPath(const std::string& folder, const std::string& name);
