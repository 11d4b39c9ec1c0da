/*
 * Decides whether a title and remarks may enter the report, answering with a message id or 0, and
 * numbers the default titles from one atomic counter; building a default title leaves the counter
 * as it is, so it moves on only through tvAdvanceAnalysisCounter.
 */
#include "tvReportTitleCheck.h"

#include "tvReportStrings.h"

#include <algorithm>
#include <atomic>

namespace {
std::atomic<int> g_analysisCounter{1};
}

int tvCharacterCount(const std::string& text) {
    // UTF-8 continuation bytes (10xxxxxx) are skipped, so the two bytes of "é" count as 1.
    return static_cast<int>(std::count_if(
        text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

int tvCheckReportInput(const std::string& title, const std::string& remarks,
                       const std::vector<std::string>& titles) {
    if (title.empty()) return tvStrEnterTitle;
    if (std::find(titles.begin(), titles.end(), title) != titles.end()) return tvStrTitleAlreadyPresent;
    if (tvCharacterCount(title) > kMaxReportTitle) return tvStrTitleTooLong;
    if (tvCharacterCount(remarks) > kMaxReportRemarks) return tvStrRemarksTooLong;
    return 0;
}

int tvGetAnalysisCounter() {
    return g_analysisCounter.load();
}
void tvAdvanceAnalysisCounter() {
    ++g_analysisCounter;
}
std::string tvDefaultReportTitle() {
    return "Analysis." + std::to_string(tvGetAnalysisCounter());
}
