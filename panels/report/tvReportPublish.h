#pragma once
// Publishing: the report package for a chosen file name.xml is the folder "name" beside it, holding one
// bitmap per analysis and either the XML under the chosen name or, with "Open using default XSL", the
// XML as right.xml with the stylesheet, the frame pages, the CSS and the logo (main.htm opens it).

#include "tvReportXml.h"

#include <functional>
#include <string>
#include <vector>

class tvReportEntry;

enum class tvPublishResult {
    NotXml,       // the name does not end in ".xml": nothing written
    FolderFailed, // "Could Not Create Directory" shown
    WriteFailed,  // "Could not generate report at :" shown
    Written,
};

// The support files in their copying order: sub-folder of the installation's "Documents", file name.
struct tvReportSupportFile {
    const char* subFolder;
    const char* fileName;
};
extern const tvReportSupportFile kReportSupportFiles[6];

// Writes the package (the context's bitmap writer is set here). mainPage receives the page to open
// when the support files were written.
tvPublishResult tvWriteReportPackage(const std::vector<const tvReportEntry*>& entries,
                                     const std::string& chosenPath, bool defaultXsl, tvReportContext context,
                                     std::string* mainPage);

// Asks for the report file: the chosen path and the "Open using default XSL" box; false when cancelled.
using tvReportFileChooser = std::function<bool(std::string* path, bool* defaultXsl)>;
// Tests install their own; an empty chooser restores the report file dialog.
void tvSetReportFileChooser(tvReportFileChooser chooser);

// The Report Manager's publishing: the file dialog, the package, then main.htm opened in the browser
// (not in batch mode). False when cancelled or nothing was written.
bool tvPublishReport(const std::vector<const tvReportEntry*>& entries);
