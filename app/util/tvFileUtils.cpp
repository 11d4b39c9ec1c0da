/*
 * Wraps file operations so that failures come back as false or 0 instead of as exceptions from the
 * file system calls, which are given an error_code. Settings need two steps: tvCreateOptionsFolder
 * makes the folder, while tvGetDefaultSettingsPath only composes the path inside it and creates
 * nothing. Paths are composed with tvJoinPath, and the user is told of some failures through the
 * message functions.
 */
#include "tvFileUtils.h"

#include "tvPathParts.h"
#include "tvShellContext.h"
#include "tvStrings.h"
#include "uiFileDialog.h"
#include "uiMessageSink.h"
#include "uiPaths.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <strings.h>

namespace fs = std::filesystem;

bool tvCreateFolder(const std::string& path, int messageId) {
    std::error_code ec;
    if (fs::is_directory(path, ec)) return true;
    // The look-up of a missing folder can leave an error in ec, which must not be taken for the
    // outcome of the creation.
    ec.clear();
    // Makes a single level, so a missing parent folder is a failure here.
    fs::create_directory(path, ec);
    if (!ec) return true;
    if (messageId != 0) uiShowMessageText(messageId, tvFillFormat(tvLoadString(messageId), {path}));
    return false;
}

bool tvCreateOptionsFolder(const std::string& productFolder) {
    std::string appData = uiAppDataFolder();
    if (appData.empty()) return false;
    std::error_code ec;
    fs::create_directories(appData, ec); // a fresh account may lack its configuration folder
    std::string product = tvJoinPath(appData, productFolder);
    // The order matters: "Options" can only be made once its parent exists, and && stops at the
    // first failure.
    return tvCreateFolder(product, 0) && tvCreateFolder(tvJoinPath(product, "Options"), 0);
}

bool tvGetDefaultSettingsPath(const std::string& productFolder, std::string* path) {
    std::string appData = uiAppDataFolder();
    if (appData.empty()) return false;
    *path = tvJoinPath(tvJoinPath(tvJoinPath(appData, productFolder), "Options"), "tavrinsettings.tvopt");
    return true;
}

bool tvDeleteResultFile(const std::string& path) {
    if (strcasecmp(tvPathParts(path).GetExtension().c_str(), ".tvr") != 0) return false;
    std::error_code ec;
    // The result is false both for a file that was not there and for one that could not be
    // removed.
    return fs::remove(path, ec);
}

bool tvWriteTextFile(const std::string& path, const std::string& text) {
    FILE* f = std::fopen(path.c_str(), "w");
    if (!f) {
        uiShowMessageText(tvStrCouldNotGenerateReport,
                          tvFillFormat("%s %s", {tvLoadString(tvStrCouldNotGenerateReport), path}));
        return false;
    }
    bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    // Buffered text may reach the disk only in fclose, so its result counts too. It stands before
    // && so that the file is closed even after a short write.
    ok = std::fclose(f) == 0 && ok;
    return ok;
}

bool tvIsReadOnlyFile(const std::string& path) {
    std::error_code ec;
    fs::file_status st = fs::status(path, ec);
    if (ec || !fs::exists(st)) return false;
    // The write bits, not access(): the superuser may write anything.
    constexpr fs::perms write = fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
    // Mode 0444 gives true; 0644 gives false because the owner's write bit is set.
    return (st.permissions() & write) == fs::perms::none;
}

bool tvCopySupportFile(const std::string& subFolder, const std::string& fileName,
                       const std::string& targetFolder) {
    std::error_code ec;
    const tvShellContext& ctx = tvGetShellContext();
    std::string var = ctx.installEnvName ? ctx.installEnvName() : std::string();
    const char* install = var.empty() ? nullptr : std::getenv(var.c_str());
    if (!install || !*install) return false; // a relative source would depend on the current folder
    std::string source = tvJoinPath(tvJoinPath(tvJoinPath(install, "Documents"), subFolder), fileName);
    // A source that cannot be opened ends the call before the target is touched.
    std::ifstream probe(source, std::ios::binary);
    if (!probe) return false;
    probe.close();
    fs::copy_file(source, tvJoinPath(targetFolder, fileName), fs::copy_options::overwrite_existing, ec);
    return !ec;
}

int tvBrowseFile(bool open, unsigned extraFlags, std::string* path, const std::string& extension,
                 const std::string& initialFolder) {
    uiFileDialogRequest req;
    req.mode = open ? uiFileDialogMode::Open : uiFileDialogMode::Save;
    // For "tvr" this gives "tvr (*.tvr)|*.tvr| All Files (*.*)|*.*||"; each "%s" uses up one text,
    // hence the three copies.
    req.filter = tvFillFormat("%s (*.%s)|*.%s| All Files (*.*)|*.*||", {extension, extension, extension});
    req.defaultExtension = extension;
    req.initialFolder = initialFolder;
    req.flags = extraFlags | uiPathMustExist;
    // Saving names a new file: only an open dialog demands that the file exist.
    if (open) req.flags |= uiFileMustExist;
    std::optional<uiFileDialogResult> r = uiRunFileDialog(req);
    if (!r) return 0;
    *path = r->path;
    // The "All Files" choice lets other names through, so the extension is checked here, with
    // letter case: "a.TVR" is refused for "tvr". Unlike a cancelled dialog, a refused name has
    // already replaced *path.
    if (tvGetFileExtension(r->path) != extension) {
        uiShowMessage(tvStrInvalidFileExtension);
        return 0;
    }
    return 1;
}
