#pragma once
// A temporary copy of a file, in a folder of its own under the temporary folder so that it keeps the
// file's name and no two openings meet; the folder goes with the object, on every path.

#include <string>

class tvTemporaryCopy {
public:
    tvTemporaryCopy() = default;
    ~tvTemporaryCopy() { Remove(); }
    tvTemporaryCopy(const tvTemporaryCopy&) = delete;
    tvTemporaryCopy& operator=(const tvTemporaryCopy&) = delete;

    // Makes the folder; the copy's path is the folder and the source's file name. False when the folder
    // cannot be made.
    bool Prepare(const std::string& sourcePath);
    const std::string& GetPath() const { return m_path; }
    const std::string& GetFolder() const { return m_folder; }
    void Remove();

    // The system's temporary folder.
    static std::string TemporaryFolder();

private:
    std::string m_folder;
    std::string m_path;
};

// Converts a 2.0 exchange file into the copy's path with the converter library; the converter's code
// (0 success, 1 missing, 2 no space, 3 unreadable, 7 a file failure; 7 when the folder cannot be made).
int tvConvertExchangeFile(const std::string& sourcePath, tvTemporaryCopy& copy);
