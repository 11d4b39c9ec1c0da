#pragma once
// The report's XML: one analysis element per entry under analysis_root, with the stylesheet
// instruction for right.xsl. Every text goes in through pugixml, which escapes it once.

#include <functional>
#include <string>
#include <vector>

class tvReportEntry;

struct tvReportContext {
    std::string userName; // at most 1024 characters are written
    std::string dateText;
    // The current tool is gap analysis: every entry is written as a gap-analysis entry.
    bool gapAnalysis = false;
    int decimals = 2;
    // Writes the entry's picture under the file name; false when it could not be written.
    std::function<bool(const tvReportEntry& entry, const std::string& fileName)> writeBitmap;
};

// The whole XML text (UTF-8, no line breaks of its own); the pictures are written on the way.
std::string tvBuildReportXml(const std::vector<const tvReportEntry*>& entries,
                             const tvReportContext& context);

// A file name for the title's bitmap: no folder separators, no "..", no control, reserved or URL-special
// characters (#, %); names already in used get "_2", "_3"... appended before ".bmp". The result joins used.
std::string tvSafeBitmapName(const std::string& title, std::vector<std::string>& used);

// Fixed-point text with places decimals in the C locale.
std::string tvReportFixed(double x, int places);
