/*
 * Gives a file a private temporary folder and lets the converter write its result there. The
 * caller's tvTemporaryCopy owns the folder, so the converted file lasts only until Remove, another
 * Prepare or the object's end.
 */
#include "tvTemporaryCopy.h"

#include "convInterface.h"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

namespace fs = std::filesystem;

std::string tvTemporaryCopy::TemporaryFolder() {
    std::error_code ec;
    fs::path folder = fs::temp_directory_path(ec);
    return ec ? std::string("/tmp") : folder.string();
}

bool tvTemporaryCopy::Prepare(const std::string& sourcePath) {
    // Lets one object be prepared again without leaving its earlier folder behind.
    Remove();
    std::string pattern = (fs::path(TemporaryFolder()) / "tavrin-XXXXXX").string();
    // mkdtemp replaces the X's in place, so it needs a writable, zero-ended buffer.
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (!mkdtemp(buffer.data())) return false;
    m_folder = buffer.data();
    m_path = (fs::path(m_folder) / fs::path(sourcePath).filename()).string();
    return true;
}

void tvTemporaryCopy::Remove() {
    if (m_folder.empty()) return;
    std::error_code ec;
    fs::remove_all(m_folder, ec);
    m_folder.clear();
    m_path.clear();
}

int tvConvertExchangeFile(const std::string& sourcePath, tvTemporaryCopy& copy) {
    if (!copy.Prepare(sourcePath)) return convResultFileFailure;
    std::unique_ptr<convInterface> converter(convInterface::CreateInstance());
    if (!converter) return convResultFileFailure;
    return converter->Convert(sourcePath.c_str(), copy.GetPath().c_str());
}
