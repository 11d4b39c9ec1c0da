#pragma once
// The entries of the gap-files dialog and their checks, apart from the widgets: the two surface paths,
// each part's accuracy choice (slider or step and sag) and the minimum deviation. Each check returns 0
// or the id of the one message to show.

#include <string>

struct gaAccuracy {
    int choice = 0; // 0 slider, 1 step and sag
    std::string step = "2.00";
    std::string sag = "0.1";
};

struct gaGapFiles {
    std::string referencePath;
    std::string comparePath;
    gaAccuracy reference;
    gaAccuracy compare;
    std::string minimumDeviation = "0.00";
};

// The extension is ".stl" in any case.
bool gaIsStlPath(const std::string& path);
// A surface the gap run can load: ".tv", ".stl" or ".tvx" in any case.
bool gaIsGapInput(const std::string& path);
// ".tvx" in any case: read as an exchange file.
bool gaIsExchangeFile(const std::string& path);
// The two paths name one file (compared after canonicalisation, so "a/../b.stl" and "b.stl" are one).
bool gaSameFile(const std::string& a, const std::string& b);

// The file checks of OK: the reference opens for reading, the compare path names another file, the compare
// file opens for reading.
int gaCheckFiles(const gaGapFiles& files);
// The accuracy entries of the parts that use step and sag (not STL), then the minimum deviation, which is
// rewritten with the current decimal places.
int gaValidateEntries(gaGapFiles& files);
// OK: the file checks, then the entries.
int gaCheckOk(gaGapFiles& files);
// "Allign": both paths set, the file checks, and both files STL; the entries are not checked.
int gaCheckAlign(const gaGapFiles& files);
