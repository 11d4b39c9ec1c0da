/*
 * Turns critical regions into XML text and saves that text to a file the user picks. The regions
 * are first flattened into plain rows, so the formatting and writing steps need no region objects.
 * From the file dialog, control passes to the writer, which builds the whole text in memory before
 * it opens anything on disk. Only the writer reports a failure to the user; a cancelled dialog
 * ends quietly.
 */
#include "tvAnnotationExport.h"

#include "hvpexLibFacet.h"
#include "tvCriticalRegion.h"

#include "tvDisplayPrecision.h"
#include "tvFileUtils.h"
#include "tvNumberText.h"
#include "tvReportStrings.h"

#include "uiFileDialog.h"
#include "uiMessageSink.h"
#include "uiStringTable.h"

#include <pugixml.hpp>

#include <cstdio>
#include <filesystem>
#include <sstream>
#include <system_error>

namespace {

// "%4.*f": at least four characters.
constexpr int kNumberWidth = 4;

// The attribute is added even when there is no value, so each element carries the same set. The
// temporary string lives until the end of the statement, long enough for set_value to copy it.
void SetNumber(pugi::xml_node node, const char* name, bool has, double value, int decimals) {
    node.append_attribute(name).set_value(has ? tvFixedText(value, decimals, kNumberWidth).c_str() : "");
}

} // namespace

// The pointers are dereferenced unchecked, so the list must hold no null. Rows copy the texts and
// numbers and stay usable after the regions are gone.
std::vector<tvAnnotationRegion> tvAnnotationRowsOf(const std::vector<tvCriticalRegion*>& regions) {
    std::vector<tvAnnotationRegion> rows;
    for (tvCriticalRegion* region : regions) {
        tvAnnotationRegion row;
        row.title = region->GetTitle();
        row.comment = region->GetComment();
        // A region without a representative has no location: its attributes stay empty.
        if (region->HasRepresentative()) {
            region->GetLocation(row.point, row.normal);
            row.thickness = region->GetRepresentativeValue();
            row.hasLocation = true;
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

// With no rows the result is still a root element. Titles and comments go in raw, because pugixml
// escapes markup characters when saving.
std::string tvAnnotationXml(const std::vector<tvAnnotationRegion>& rows, const std::string& units,
                            int decimals) {
    pugi::xml_document doc;
    pugi::xml_node root = doc.append_child("TVAnnotationData");
    for (const tvAnnotationRegion& r : rows) {
        pugi::xml_node d = root.append_child("TVAnnotationDetails");
        d.append_attribute("Title").set_value(r.title.c_str());
        SetNumber(d, "CoordX", r.hasLocation, r.point.x, decimals);
        SetNumber(d, "CoordY", r.hasLocation, r.point.y, decimals);
        SetNumber(d, "CoordZ", r.hasLocation, r.point.z, decimals);
        SetNumber(d, "NormX", r.hasLocation, r.normal.x, decimals);
        SetNumber(d, "NormY", r.hasLocation, r.normal.y, decimals);
        SetNumber(d, "NormZ", r.hasLocation, r.normal.z, decimals);
        SetNumber(d, "Thickness", r.hasLocation, r.thickness, decimals);
        d.append_attribute("Units").set_value(units.c_str());
        d.append_attribute("Comment").set_value(r.comment.c_str());
    }
    std::ostringstream out;
    doc.save(out, "\t", pugi::format_default | pugi::format_no_declaration, pugi::encoding_utf8);
    return out.str();
}

bool tvWriteAnnotationFile(const std::string& path, const std::vector<tvAnnotationRegion>& rows,
                           const std::string& units, int decimals) {
    tvRegisterReportStrings();
    const std::string text = tvAnnotationXml(rows, units, decimals);
    // Written beside the target and moved over it, so a failed write leaves an earlier file whole.
    const std::string temp = path + ".part";
    bool ok = false;
    if (FILE* f = std::fopen(temp.c_str(), "wb")) {
        // Binary mode keeps the byte count equal to the text size on Windows too.
        ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
        // fclose stands first in the condition so that the file is closed even after a short
        // write. Buffered data may fail to reach the disk only here, so its result counts as well.
        ok = std::fclose(f) == 0 && ok;
    }
    std::error_code ec;
    // The error_code overload reports a failed move through ec instead of throwing.
    if (ok) std::filesystem::rename(temp, path, ec);
    if (!ok || ec) {
        // Reusing ec is harmless, as the outcome has already been decided. Removing a part file
        // that was never created is not an error.
        std::filesystem::remove(temp, ec);
        uiShowMessageText(tvStrCouldNotExportRegions, uiLoadString(tvStrCouldNotExportRegions) + "\n" + path);
        return false;
    }
    return true;
}

bool tvExportRegions(const std::vector<tvAnnotationRegion>& rows, const std::string& units) {
    std::string path;
    if (tvBrowseFile(false, uiOverwritePrompt, &path, "xml", "") != 1) return false;
    return tvWriteAnnotationFile(path, rows, units, tvGetDecimalPlaces());
}
