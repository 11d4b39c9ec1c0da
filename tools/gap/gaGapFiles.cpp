/*
 * Checks what the user entered for a gap run: the two model files, their accuracy settings and the
 * minimum deviation. The checks return 0 when all is well, or else the string id of the first
 * problem's message. gaCheckOk and gaCheckAlign both build on gaCheckFiles; the former goes on to
 * the numeric entries, the latter demands STL files.
 */
#include "gaGapFiles.h"

#include "gaStrings.h"

#include "tvNumberText.h"
#include "tvPathParts.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>

namespace {

std::string LowerExtension(const std::string& path) {
    std::string ext = tvGetFileExtension(path);
    // Taken as unsigned char because tolower is undefined for negative char values other than EOF.
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    return ext;
}

bool OpensForReading(const std::string& path) {
    if (path.empty()) return false;
    std::error_code ec;
    // On some platforms a directory opens as a stream without an error, so it is ruled out first.
    if (std::filesystem::is_directory(path, ec)) return false;
    std::ifstream in(path, std::ios::binary);
    return in.good();
}

// The whole text is one finite number; false for an empty text.
bool ReadWholeNumber(const std::string& text, double* value) {
    if (text.empty() || !tvIsNumericText(text)) return false;
    double v = 0.0;
    // The finite test refuses infinities and NaN; *value is written only on success.
    if (tvReadLeadingNumber(text, &v) == 0 || !std::isfinite(v)) return false;
    *value = v;
    return true;
}

int CheckAccuracy(const std::string& path, const gaAccuracy& accuracy) {
    // Step and sag matter only for choice 1 on a file that is not STL; otherwise their texts are
    // not even parsed.
    if (accuracy.choice != 1 || gaIsStlPath(path)) return 0;
    double step = 0.0;
    if (!ReadWholeNumber(accuracy.step, &step)) return gaStrBadStep;
    if (step <= 0.0) return gaStrStepNotPositive;
    // The step's limits are exclusive and the sag's inclusive: a step of 100 is refused, a sag of
    // 1.0 passes.
    if (step >= 100.0) return gaStrStepTooHigh;
    double sag = 0.0;
    if (!ReadWholeNumber(accuracy.sag, &sag)) return gaStrBadSag;
    if (sag < 0.001 || sag > 1.0) return gaStrSagOutOfRange;
    return 0;
}

} // namespace

bool gaIsStlPath(const std::string& path) {
    return LowerExtension(path) == "stl";
}

bool gaIsGapInput(const std::string& path) {
    const std::string ext = LowerExtension(path);
    return ext == "tv" || ext == "stl" || ext == "tvx";
}

bool gaIsExchangeFile(const std::string& path) {
    return LowerExtension(path) == "tvx";
}

bool gaSameFile(const std::string& a, const std::string& b) {
    if (a == b) return true;
    // Spellings of one path, such as those with dot parts or symbolic links, meet in canonical
    // form; equivalent then catches hard links. An error counts as different files.
    std::error_code ea, eb;
    const auto ca = std::filesystem::weakly_canonical(a, ea);
    const auto cb = std::filesystem::weakly_canonical(b, eb);
    if (ea || eb) return false;
    if (ca == cb) return true;
    std::error_code es;
    return std::filesystem::equivalent(ca, cb, es);
}

int gaCheckFiles(const gaGapFiles& files) {
    if (!OpensForReading(files.referencePath)) return gaStrReferenceMissing;
    if (gaSameFile(files.referencePath, files.comparePath)) return gaStrCompareSameAsReference;
    if (!OpensForReading(files.comparePath)) return gaStrCompareMissing;
    return 0;
}

int gaValidateEntries(gaGapFiles& files) {
    if (int rc = CheckAccuracy(files.referencePath, files.reference)) return rc;
    if (int rc = CheckAccuracy(files.comparePath, files.compare)) return rc;
    // An empty entry means zero; ReadWholeNumber would refuse it.
    std::string text = files.minimumDeviation.empty() ? std::string("0") : files.minimumDeviation;
    double deviation = 0.0;
    if (!ReadWholeNumber(text, &deviation) || deviation < 0.0) return gaStrBadMinimumDeviation;
    tvNormalizeNumberText(&text);
    // Stored before the upper limit is tested, so 20000 is normalised in the entry and still
    // refused, while 10000 passes.
    files.minimumDeviation = text;
    if (deviation > 10000.0) return gaStrMinimumDeviationTooHigh;
    return 0;
}

int gaCheckOk(gaGapFiles& files) {
    if (int rc = gaCheckFiles(files)) return rc;
    return gaValidateEntries(files);
}

int gaCheckAlign(const gaGapFiles& files) {
    // Empty names come first to get their own messages; gaCheckFiles would report them as missing
    // files.
    if (files.referencePath.empty()) return gaStrReferenceNameEmpty;
    if (files.comparePath.empty()) return gaStrCompareNameEmpty;
    if (int rc = gaCheckFiles(files)) return rc;
    if (!gaIsStlPath(files.referencePath)) return gaStrReferenceNotStl;
    if (!gaIsStlPath(files.comparePath)) return gaStrCompareNotStl;
    return 0;
}
