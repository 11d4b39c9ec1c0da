#pragma once
// Export Results: the current tool's results of the active model written to an exchange file. Only the
// thickness checker and the two section analyses have a form the exchange file can hold and read back.

#include <string>

class CNativeTVApp;
class qmMetaTool;
struct hvpexImpExpMain;
struct tvDocumentInfo;

// String ids of the export's messages.
enum tvExportStringId : int {
    tvStrFailedToExport = 166,
    tvStrFailedToOpenFile = 61694,
};

// Whether the tool's results can be exported (by its name).
bool tvIsExportableTool(const qmMetaTool* tool);

// Writes the file; false (message 166 shown) when there is nothing to export or writing failed.
bool tvExportResults(CNativeTVApp& app, const std::string& path);

// The model fields of the header (CAD system and version, unit, resolution mode and the six model values)
// from and into the model information.
void tvFillModelFields(const tvDocumentInfo& info, hvpexImpExpMain& main);
void tvCopyModelFields(const hvpexImpExpMain& main, tvDocumentInfo& info);
