/*
 * Writes the current tool's results to a file through the document's library. tvExportResults
 * collects the data in one hvpexImpExpData: general fields first, then the model fields from the
 * document information, and finally whatever the tool's document adds. Failures go through Fail,
 * which shows a message and returns false. The two field-copying functions mirror each other, so a
 * field added to one belongs in the other as well.
 */
#include "tvExportResults.h"

#include "CNativeTVApp.h"
#include "CNativeTVDoc.h"
#include "hvpexImpExp.h"
#include "hvpexLibrary.h"
#include "qmMetaDoc.h"
#include "qmMetaTool.h"
#include "tvDocumentInfo.h"
#include "tvPathParts.h"
#include "tvSelectMethodDlg.h"
#include "uiMessageSink.h"
#include "uiStringTable.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace {
const uiStringEntry kExportStrings[] = {
    {tvStrFailedToExport, "Error! \n Failed to export."},
    {tvStrFailedToOpenFile, "Error! \n Failed to open file."},
};

std::string WithoutBlanks(std::string s) {
    s.erase(std::remove(s.begin(), s.end(), ' '), s.end());
    return s;
}

std::string Lower(std::string s) {
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Cuts the text to fit and always ends it with a zero: "abcdef" in a char[4] becomes "abc".
template <size_t N> void CopyText(char (&out)[N], const std::string& text) {
    const size_t n = std::min(text.size(), N - 1);
    std::memcpy(out, text.data(), n);
    out[n] = '\0';
}

bool Fail() {
    uiShowMessage(tvStrFailedToExport, uiButtons::Ok, uiIcon::Error);
    return false;
}
} // namespace

void tvFillModelFields(const tvDocumentInfo& info, hvpexImpExpMain& main) {
    // strnlen stops at the array's size, so a field filled to its last character with no closing
    // zero is not read past its end.
    CopyText(main.cadSystem, std::string(info.cadSystem, strnlen(info.cadSystem, sizeof info.cadSystem)));
    CopyText(main.modelVersion,
             std::string(info.cadVersion, strnlen(info.cadVersion, sizeof info.cadVersion)));
    CopyText(main.lengthUnit, std::string(info.unit, strnlen(info.unit, sizeof info.unit)));
    main.resolutionMode = info.resolutionMode;
    main.resolution = info.resolution;
    main.step = info.step;
    main.sag = info.sag;
    main.info96 = info.reserved[0];
    main.info104 = info.reserved[1];
    main.info112 = info.reserved[2];
}

void tvCopyModelFields(const hvpexImpExpMain& main, tvDocumentInfo& info) {
    CopyText(info.cadSystem, std::string(main.cadSystem, strnlen(main.cadSystem, sizeof main.cadSystem)));
    CopyText(info.cadVersion,
             std::string(main.modelVersion, strnlen(main.modelVersion, sizeof main.modelVersion)));
    CopyText(info.unit, std::string(main.lengthUnit, strnlen(main.lengthUnit, sizeof main.lengthUnit)));
    info.resolutionMode = main.resolutionMode;
    info.resolution = main.resolution;
    info.step = main.step;
    info.sag = main.sag;
    info.reserved[0] = main.info96;
    info.reserved[1] = main.info104;
    info.reserved[2] = main.info112;
}

// Names are compared without regard to case. A null tool gives false, so tvExportResults can use
// the pointer once this check has passed.
bool tvIsExportableTool(const qmMetaTool* tool) {
    if (!tool) return false;
    const std::string name = Lower(tool->Name());
    return name == "thickness checker" || name == "section 2d" || name == "section thickness";
}

bool tvExportResults(CNativeTVApp& app, const std::string& path) {
    // A static initialiser runs once, so the strings are registered on the first export and not
    // again. It must come before the first Fail, which shows one of them.
    static const bool registered = uiRegisterStrings(kExportStrings);
    (void)registered;
    qmMetaTool* tool = app.GetCurrentTool();
    if (!tvIsExportableTool(tool)) return Fail();
    qmMetaDoc* doc = tool->GetActiveDoc();
    CNativeTVDoc* document = app.GetActiveDocument();
    if (!doc || !document || !document->GetLibrary()) return Fail();

    hvpexImpExpData data;
    CopyText(data.version, "2.4");
    // Names are stored without blanks: "Thickness Checker" becomes "ThicknessChecker".
    CopyText(data.main.analysisType, WithoutBlanks(tool->Name()));
    if (tvSelectMethodDlg* dialog = doc->GetMethodDialog()) {
        static const char* const kMethods[] = {"Ray Method", "Sphere Method", "Multi-Ray"};
        const int m = dialog->m_method;
        // The range test protects the table lookup. A method outside 0 to 2 leaves the method text
        // alone, but its number is still stored in both blocks below.
        if (m >= 0 && m < 3) CopyText(data.main.method, WithoutBlanks(kMethods[m]));
        data.tck->method = m;
        data.section->method = m;
    }
    if (const tvDocumentInfo* info = document->GetDocumentInfo()) tvFillModelFields(*info, data.main);
    CopyText(data.main.modelName, tvPathParts(document->GetPathName()).GetName());
    data.main.criticalRegionMode = tool->IsLocateMode() ? 1 : 0;
    // The tool's document writes last, so it sees the general fields already filled and may
    // overwrite them.
    doc->WriteExportData(&data);
    // Only a return of 1 counts as success.
    if (document->GetLibrary()->ExportFile(path.c_str(), &data) != 1) return Fail();
    return true;
}
