#pragma once

#include <string>

// Temporary files of the plug-ins, deleted when the file-layer library unloads.
class HVNTVRDeleteFiles {
public:
    static void MarkFileForDeletion(const std::string& path);
    // Deletes the marked files now and forgets them.
    static void DeleteMarkedFiles();
};
