#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "cadTypes.h"

// The results bundle ".TVAnalysis" beside a part document: the geometry and result files of its analysis
// features, each as a record of its size (int32), its absolute path (255 bytes, NUL-terminated) and its
// bytes, up to the end of the file.
class HVNTVRSaveLoad {
public:
    // Longest stored path, without its NUL.
    static constexpr size_t kMaxPathLength = 254;

    // Packs the files, in order (the analysis features' geometry files, then the thickness-checker
    // features' result files), into the bundle. The bundle is written beside itself and renamed over the
    // old one only when every file was stored; with no files the old bundle is deleted and none written.
    // E_FAIL, the old bundle kept, when a file is missing, unreadable, empty or its path too long, or the
    // bundle cannot be written.
    static HRESULT SaveResults(const char* bundle, const std::vector<std::string>& files);
    // Restores the bundle's files, each marked for deletion at unload. Only files of the temporary folder
    // with the extension ".tv" or ".tck" are restored; E_FAIL at the first record that is truncated, holds
    // no bytes or names another path (the files restored before it stay).
    static HRESULT LoadResults(const char* bundle);

private:
    static HRESULT AppendFile(const std::string& source, std::FILE* bundle);
};
