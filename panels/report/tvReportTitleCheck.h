#pragma once
// The checks of Add to Report's title and remarks, and the analysis counter of its default titles.

#include <string>
#include <vector>

constexpr int kMaxReportTitle = 64;
constexpr int kMaxReportRemarks = 1024;

// 0 when title and remarks may be added; otherwise the id of the message to show, in this order: no
// title, a title already in the store (exactly), a title too long, remarks too long. Lengths count
// characters, not bytes.
int tvCheckReportInput(const std::string& title, const std::string& remarks,
                       const std::vector<std::string>& titles);

// Characters of a UTF-8 text.
int tvCharacterCount(const std::string& text);

// The number of the next analysis added (1 at start); the default title is "Analysis." with it.
int tvGetAnalysisCounter();
// After an analysis was added.
void tvAdvanceAnalysisCounter();
std::string tvDefaultReportTitle();
