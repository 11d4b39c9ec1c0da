/*
 * Opens a help page found below a folder that comes from an environment variable or from the user.
 * The two public functions only compose the page's relative path; OpenPage finds the folder, tries
 * the page and asks again through AskFolder while it is not found. A folder the user chose goes
 * back into the variable, so later calls in this process start from it.
 */
#include "tvHelp.h"

#include "tvPathParts.h"
#include "tvProgramInfo.h"
#include "tvStrings.h"
#include "uiFileDialog.h"
#include "uiMessageSink.h"
#include "uiShell.h"

#include <cstdlib>
#include <optional>

namespace {
std::optional<std::string> AskFolder(const std::string& start, int promptId) {
    uiFileDialogRequest req;
    req.mode = uiFileDialogMode::Folder;
    req.title = tvLoadString(promptId);
    req.initialFolder = start;
    std::optional<uiFileDialogResult> r = uiRunFileDialog(req);
    if (!r) return std::nullopt;
    return r->path;
}

bool OpenPage(const std::string& envName, const std::string& relative, int promptId, int errorId) {
    const char* value = envName.empty() ? nullptr : std::getenv(envName.c_str());
    std::string folder = value ? value : "";
    bool chosen = false;
    if (!value) {
        std::optional<std::string> f = AskFolder(folder, promptId);
        if (!f) return false;
        folder = *f;
        chosen = true;
    }
    for (;;) {
        uiShellResult r = uiOpenDocument(tvJoinPath(folder, relative));
        if (r != uiShellResult::NotFound) {
            // Any result but NotFound confirms the folder, so it is remembered even when the
            // viewer failed. A folder read from the variable is there already.
            if (chosen) tvSetEnvironment(envName, folder);
            return r == uiShellResult::Opened;
        }
        uiShowMessage(errorId);
        // The dialog starts in the folder that was just tried; cancelling it is the user's way out
        // of the loop.
        std::optional<std::string> f = AskFolder(folder, promptId);
        if (!f) return false;
        folder = *f;
        chosen = true;
    }
}
} // namespace

bool tvOpenHelpIndex(const std::string& subFolder, const std::string& envName, int promptId, int errorId) {
    return OpenPage(envName, tvJoinPath(subFolder, "Index.htm"), promptId, errorId);
}

bool tvOpenHelpPage(const std::string& subFolder, const std::string& envName, const std::string& page,
                    int promptId, int errorId) {
    return OpenPage(envName, tvJoinPath(tvJoinPath(subFolder, "HelpFiles"), page), promptId, errorId);
}
