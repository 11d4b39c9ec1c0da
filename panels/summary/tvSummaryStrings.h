#pragma once
// String ids of the summary panel's and the result table's texts.

enum tvSummaryStringId : int {
    tvStrMinThickness = 61500,
    tvStrMaxThickness = 61501,
    tvStrAvgThickness = 61502,
    tvStrTotalTime = 61503,
    tvStrSec = 61514,
    tvStrArea = 61515,
    tvStrSummarySection = 61521,
    tvStrNoAnalysis = 61573,
    tvStrShowResultTable = 61583,
    tvStrRange = 62021,
};

// Adds the texts to the string table (done on first use as well).
void tvRegisterSummaryStrings();
