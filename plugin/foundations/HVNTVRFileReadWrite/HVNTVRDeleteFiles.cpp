/*
 * Collects paths in one static set and deletes the files on request or when the set is destroyed.
 */
#include "HVNTVRDeleteFiles.h"

#include <cstdio>
#include <mutex>
#include <set>

namespace {

struct DeletionList {
    std::mutex mutex;
    // A set, so a path marked twice is removed once.
    std::set<std::string> paths;
    ~DeletionList() {
        for (const std::string& p : paths)
            std::remove(p.c_str());
    }
};

DeletionList& List() {
    static DeletionList list;
    return list;
}

} // namespace

void HVNTVRDeleteFiles::MarkFileForDeletion(const std::string& path) {
    std::lock_guard lock(List().mutex);
    List().paths.insert(path);
}

void HVNTVRDeleteFiles::DeleteMarkedFiles() {
    std::lock_guard lock(List().mutex);
    // Results are ignored, so a missing file does no harm.
    for (const std::string& p : List().paths)
        std::remove(p.c_str());
    List().paths.clear();
}
