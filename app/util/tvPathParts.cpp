/*
 * Takes paths apart and joins them purely as text, without asking the file system. Split cuts off
 * drive, then folder, then extension, so "C:/parts/a.stl" gives "C:", "/parts/", "a" and ".stl".
 */
#include "tvPathParts.h"

#include <cctype>

tvPathParts::tvPathParts(const std::string& path) {
    if (!path.empty()) Split(path);
}

void tvPathParts::Split(const std::string& path) {
    m_path = path;
    m_drive.clear();
    size_t pos = 0;
    if (path.size() >= 2 && path[1] == ':' && std::isalpha(static_cast<unsigned char>(path[0]))) {
        m_drive = path.substr(0, 2);
        pos = 2;
    }
    size_t lastSep = path.find_last_of("/\\");
    size_t nameStart = pos;
    if (lastSep != std::string::npos && lastSep >= pos) {
        m_dir = path.substr(pos, lastSep + 1 - pos);
        nameStart = lastSep + 1;
    } else {
        m_dir.clear();
    }
    std::string file = path.substr(nameStart);
    size_t dot = file.rfind('.');
    if (dot == std::string::npos) {
        m_name = file;
        m_ext.clear();
    } else {
        m_name = file.substr(0, dot);
        m_ext = file.substr(dot);
    }
    if (m_ext == ".tv") {
        // GetFileName no longer matches the file on disk after this cut; GetPath still holds the
        // full text. A name such as ".x" stays, since cutting it would leave nothing.
        size_t inner = m_name.rfind('.');
        if (inner != std::string::npos && inner > 0) m_name.resize(inner);
    }
}

std::string tvGetFileExtension(const std::string& path) {
    size_t dot = path.rfind('.');
    return dot == std::string::npos ? std::string() : path.substr(dot + 1);
}

std::string tvJoinPath(const std::string& folder, const std::string& name) {
    // An empty folder gives the name alone, because a leading '/' would turn it into an absolute
    // path.
    if (folder.empty() || folder.back() == '/' || folder.back() == '\\') return folder + name;
    return folder + "/" + name;
}
