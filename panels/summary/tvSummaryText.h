#pragma once
// The summary and the result table as texts, from a tool document and its colour-band panel: the last
// run's minimum, maximum, average and time, and per band (or below and above the range) the range, the
// model area there and its average thickness. Every number has the given decimal places.

#include <array>
#include <string>
#include <vector>

class qmMetaDoc;

// The panel's text when there is nothing to summarise.
inline constexpr const char* kEmptySummary = "\t\t\t\t\t\t\n";

std::string tvSummaryText(qmMetaDoc& doc, int decimals, const std::string& unit);

struct tvResultColumn {
    std::string title;
    int width = 0;
};

struct tvResultTable {
    std::vector<tvResultColumn> columns;
    std::vector<std::array<std::string, 3>> rows;
};

// No rows without a colour-band panel.
tvResultTable tvBuildResultTable(qmMetaDoc& doc, int decimals, const std::string& unit);
