/*
 * Packs result files into one bundle and unpacks them again to the absolute paths stored with
 * them. Saving builds a side file and renames it over the bundle as its last step. Loading walks
 * the records front to back, checking size and path of each before its file is written. Both
 * directions rely on the same record layout, so a change to one needs the other.
 */
#include "HVNTVRSaveLoad.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <system_error>

#include "HVNTVRDeleteFiles.h"
#include "HVNTVRGeneralUtils.h"
#include "cadSession.h"

namespace {

// One byte more than kMaxPathLength, which leaves room for the NUL.
constexpr size_t kPathField = 255;

struct File {
    std::FILE* f = nullptr;
    explicit File(std::FILE* file) : f(file) {}
    ~File() {
        if (f) std::fclose(f);
    }
    File(const File&) = delete;
    File& operator=(const File&) = delete;
    // True when everything written reached the file.
    bool Close() {
        // The member is cleared first so that the destructor does not close the file a second
        // time. The flush must come before fsync, which sees only what has left the stdio buffer.
        std::FILE* file = f;
        f = nullptr;
        return std::fflush(file) == 0 && fsync(fileno(file)) == 0 && std::fclose(file) == 0;
    }
};

// A stored path may only name a geometry or result file directly inside the temporary folder.
bool IsRestorable(const std::string& stored) {
    namespace fs = std::filesystem;
    const fs::path path(stored);
    if (!path.is_absolute() || path.lexically_normal() != path) return false;
    for (const fs::path& part : path)
        if (part == "..") return false;
    const fs::path ext = path.extension();
    if (ext != ".tv" && ext != ".tck") return false;
    // A folder given as "/tmp/" has an empty last element, so it is cut to "/tmp" to compare equal
    // with a file's parent. Then "/tmp/a.tv" passes and "/tmp/sub/a.tv" does not.
    fs::path temp = fs::path(cadSession::Get().GetTempFolder()).lexically_normal();
    if (!temp.has_filename()) temp = temp.parent_path();
    return path.parent_path() == temp;
}

// Creates the file afresh: an existing file (or a link planted there) is removed, not written through.
bool WriteNewFile(const std::string& path, const std::vector<unsigned char>& bytes) {
    // A failed removal is not checked here: O_EXCL makes the open fail if anything still stands at
    // the path.
    std::error_code ec;
    std::filesystem::remove(path, ec);
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    File out(fdopen(fd, "wb"));
    if (!out.f) {
        // Without a stream nothing owns the descriptor yet, so it is closed by hand; otherwise
        // File closes it.
        close(fd);
        return false;
    }
    // Marked before the bytes are written, so a partly written file is on the deletion list too.
    HVNTVRDeleteFiles::MarkFileForDeletion(path);
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), out.f) == bytes.size();
    return out.Close() && written;
}

} // namespace

// Reads the source completely before writing, so an unreadable source adds nothing to the bundle.
// A 1000-byte file becomes a record of 4 + 255 + 1000 = 1259 bytes. The bundle stream stays open
// and belongs to the caller.
HRESULT HVNTVRSaveLoad::AppendFile(const std::string& source, std::FILE* bundle) {
    if (source.size() > kMaxPathLength) return E_FAIL;
    File in(std::fopen(source.c_str(), "rb"));
    if (!in.f || std::fseek(in.f, 0, SEEK_END) != 0) return E_FAIL;
    const long size = std::ftell(in.f);
    // The size must fit the int32 prefix, and LoadResults refuses a record without bytes.
    if (size <= 0 || size > INT32_MAX || std::fseek(in.f, 0, SEEK_SET) != 0) return E_FAIL;
    std::vector<unsigned char> bytes(static_cast<size_t>(size));
    if (std::fread(bytes.data(), 1, bytes.size(), in.f) != bytes.size()) return E_FAIL;
    const int32_t n = static_cast<int32_t>(size);
    char field[kPathField] = {};
    std::memcpy(field, source.data(), source.size());
    const bool written = std::fwrite(&n, 4, 1, bundle) == 1 &&
                         std::fwrite(field, 1, kPathField, bundle) == kPathField &&
                         std::fwrite(bytes.data(), 1, bytes.size(), bundle) == bytes.size();
    return written ? S_OK : E_FAIL;
}

HRESULT HVNTVRSaveLoad::SaveResults(const char* bundle, const std::vector<std::string>& files) {
    if (!bundle || !*bundle) return E_FAIL;
    std::error_code ec;
    if (files.empty()) {
        // A bundle that does not exist is no error: remove then leaves ec clear.
        std::filesystem::remove(bundle, ec);
        return ec ? E_FAIL : S_OK;
    }
    const std::string side = std::string(bundle) + ".part";
    {
        File out(std::fopen(side.c_str(), "wb"));
        if (!out.f) return E_FAIL;
        for (const std::string& file : files) {
            if (AppendFile(file, out.f) != S_OK) {
                HVNTVRGeneralUtils::DisplayErrorMessage("The analysis results could not be saved: " + file +
                                                        " cannot be stored.");
                out.Close();
                std::filesystem::remove(side, ec);
                return E_FAIL;
            }
        }
        // The side file must be complete on disk before the rename, since the rename gives up the
        // old bundle.
        if (!out.Close()) {
            std::filesystem::remove(side, ec);
            return E_FAIL;
        }
    }
    std::filesystem::rename(side, bundle, ec);
    if (ec) {
        std::filesystem::remove(side, ec);
        return E_FAIL;
    }
    return S_OK;
}

HRESULT HVNTVRSaveLoad::LoadResults(const char* bundle) {
    if (!bundle) return E_FAIL;
    File in(std::fopen(bundle, "rb"));
    if (!in.f || std::fseek(in.f, 0, SEEK_END) != 0) return E_FAIL;
    const long total = std::ftell(in.f);
    if (total < 0 || std::fseek(in.f, 0, SEEK_SET) != 0) return E_FAIL;
    // Counts the bytes not yet consumed. An empty bundle skips the loop and succeeds, while a rest
    // shorter than the 259 bytes of size and path fails.
    long left = total;
    while (left > 0) {
        int32_t size = 0;
        char field[kPathField + 1] = {};
        if (left < 4 + long(kPathField) || std::fread(&size, 4, 1, in.f) != 1 ||
            std::fread(field, 1, kPathField, in.f) != kPathField)
            return E_FAIL;
        left -= 4 + long(kPathField);
        // The size is checked against what the bundle still holds before anything is allocated.
        if (size <= 0 || size > left) return E_FAIL;
        const std::string path(field, strnlen(field, kPathField));
        if (!IsRestorable(path)) return E_FAIL;
        std::vector<unsigned char> bytes(static_cast<size_t>(size));
        if (std::fread(bytes.data(), 1, bytes.size(), in.f) != bytes.size()) return E_FAIL;
        left -= size;
        if (!WriteNewFile(path, bytes)) return E_FAIL;
    }
    return S_OK;
}
