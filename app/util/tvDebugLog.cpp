/*
 * Controls optional diagnostics through a small text file that is read again on each query, so an
 * edit takes effect without a restart. tvOpenSessionLog takes the folder from that file and starts
 * the log; the tvLog functions build one line and hand it to WriteEntry, which drops it while no
 * log is open. One LogState holds the open file and the folder override, both guarded by its
 * mutex.
 */
#include "tvDebugLog.h"

#include "tvClock.h"
#include "tvNumberText.h"
#include "tvPathParts.h"
#include "tvShellContext.h"
#include "tvVersion.h"
#include "uiPaths.h"

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <mutex>
#include <strings.h>

namespace {
const char* const kDashes = "-----------------------------------------------------------"; // 59

struct LogState {
    std::mutex mutex;
    // Null means that no session log is open.
    FILE* file = nullptr;
    std::string controlFolder;
};

LogState& State() {
    static LogState state;
    return state;
}

bool LineIs(int n, const char* word) {
    return strcasecmp(tvReadDebugControlLine(n).c_str(), word) == 0;
}

std::string Stamp(const char* format, const std::tm& tm) {
    char buf[32];
    std::strftime(buf, sizeof buf, format, &tm);
    return buf;
}

// Caller holds the mutex.
void WriteEntryLocked(LogState& s, const std::string& message) {
    if (!s.file) return;
    std::tm tm = tvLocalTime(tvNow());
    std::string line = Stamp("%m/%d/%y", tm) + "\t" + Stamp("%H:%M:%S", tm) + "\t" + message + "\n";
    std::fwrite(line.data(), 1, line.size(), s.file);
    // Flushing hands each entry to the operating system at once, so it is not lost if the program
    // crashes later.
    std::fflush(s.file);
}

// Caller holds the mutex. Does nothing when no log is open, so it can be called before opening as
// well as at the end.
void CloseLocked(LogState& s) {
    if (!s.file) return;
    std::fprintf(s.file, "%s\n\n", kDashes);
    std::fclose(s.file);
    s.file = nullptr;
}

void WriteEntry(const std::string& message) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    WriteEntryLocked(s, message);
}
} // namespace

std::string tvDebugControlFilePath() {
    std::string folder;
    {
        std::lock_guard lock(State().mutex);
        folder = State().controlFolder;
    }
    return tvJoinPath(folder.empty() ? uiProgramFolder() : folder, "debug.hvn");
}

void tvSetDebugControlFolder(const std::string& folder) {
    std::lock_guard lock(State().mutex);
    State().controlFolder = folder;
}

bool tvIsDebugEnabled() {
    std::ifstream f(tvDebugControlFilePath());
    return f.good();
}

std::string tvReadDebugControlLine(int n) {
    std::ifstream f(tvDebugControlFilePath());
    std::string line;
    // Each pass overwrites `line`, leaving line n at the end; an n below 1 reads nothing and gives
    // "".
    for (int i = 1; i <= n; ++i)
        if (!std::getline(f, line)) return {};
    // getline removes only the '\n', so with CRLF line ends "detail\r" would not match "detail".
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
}

bool tvIsDebugDetail() {
    return tvIsDebugEnabled() && LineIs(2, "detail");
}

bool tvIsDebugUiShown() {
    return tvIsDebugEnabled() && LineIs(3, "Show_Debug_UI");
}

std::string tvDebugDumpPath(const std::string& suffix) {
    if (!tvIsDebugEnabled()) return {};
    std::string folder = tvReadDebugControlLine(1);
    const tvShellContext& ctx = tvGetShellContext();
    std::string model = ctx.modelName ? ctx.modelName() : std::string();
    // An empty folder line would put the files at the root of the file system.
    if (folder.empty() || model.empty()) return {};
    return tvJoinPath(folder, model + suffix);
}

std::string tvDebugTckFilePath() {
    return tvDebugDumpPath(".tck");
}
std::string tvDebugTckfFilePath() {
    return tvDebugDumpPath(".tckf");
}
std::string tvDebugSec2dFilePath() {
    return tvDebugDumpPath(".sec2d");
}
std::string tvDebugSec2dlFilePath() {
    return tvDebugDumpPath(".sec2dl");
}
std::string tvDebugSec3dFilePath() {
    return tvDebugDumpPath(".sec3d");
}

void tvOpenSessionLog(const std::string& modelPath) {
    if (!tvIsDebugEnabled()) return;
    std::string name = tvPathParts(modelPath).GetName();
    // Read before the lock is taken: this goes through tvDebugControlFilePath, which locks the
    // same non-recursive mutex.
    std::string folder = tvReadDebugControlLine(1);
    if (name.empty() || folder.empty()) return;
    std::string path = tvJoinPath(folder, name + ".tvLog");
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    // Ends the previous log with its dashes before the new file is opened, which may be the same
    // path and would then be truncated.
    CloseLocked(s);
    s.file = std::fopen(path.c_str(), "w+");
    // After a failed open the log counts as closed and later entries are dropped.
    if (!s.file) return;
    std::fprintf(s.file, "Date\t\tTime\t\tMessage\n%s\n\n", kDashes);
    WriteEntryLocked(s, "File Name: " + modelPath);
    WriteEntryLocked(s, std::string("Tavrin Version: ") + kTavrinProductVersion);
}

void tvCloseSessionLog() {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    CloseLocked(s);
}

bool tvIsSessionLogOpen() {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    return s.file != nullptr;
}

void tvLogMessage(const std::string& message) {
    WriteEntry(message);
}

void tvLogText(const std::string& name, const std::string& text) {
    WriteEntry(name + ": " + text);
}

void tvLogValue(const std::string& name, const double* value) {
    if (value) WriteEntry(name + ": " + tvFixedText(*value, 6));
}

void tvLogElapsed(const std::string& name, std::time_t start, std::time_t end) {
    // Subtracts in 64 bits and then narrows to 32; an end before the start is logged as a negative
    // number.
    auto seconds =
        static_cast<std::int32_t>(static_cast<std::int64_t>(end) - static_cast<std::int64_t>(start));
    WriteEntry(name + ": " + std::to_string(seconds) + " sec");
}
