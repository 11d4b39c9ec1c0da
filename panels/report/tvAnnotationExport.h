#pragma once
// The annotation XML of the critical regions that the CAD plug-in turns into 3D annotations: the
// element TVAnnotationData with one empty TVAnnotationDetails element per listed region.

#include "hvpexVec3.h"

#include <string>
#include <vector>

// One row of the region list as the export writes it.
struct tvAnnotationRegion {
    std::string title;
    // False for a region without a representative facet: its location and value are written empty.
    bool hasLocation = false;
    hvpexVec3 point{0, 0, 0};
    hvpexVec3 normal{0, 0, 0};
    double thickness = 0; // display value of the representative facet
    std::string comment;
};

class tvCriticalRegion;

// The rows of the regions in list order: location and value of each region's representative facet.
std::vector<tvAnnotationRegion> tvAnnotationRowsOf(const std::vector<tvCriticalRegion*>& regions);

// The file's text: no declaration, attributes Title, CoordX, CoordY, CoordZ, NormX, NormY, NormZ,
// Thickness, Units, Comment in this order, numbers "%4.*f" with the given decimal places.
std::string tvAnnotationXml(const std::vector<tvAnnotationRegion>& rows, const std::string& units,
                            int decimals);

// Writes the text in place of the file; an existing file stays as it was when writing fails. False
// after "Could not export the regions to :" with the path.
bool tvWriteAnnotationFile(const std::string& path, const std::vector<tvAnnotationRegion>& rows,
                           const std::string& units, int decimals);

// Export Regions: asks for an ".xml" file to save and writes the rows with the current decimal places.
// False when cancelled or not written.
bool tvExportRegions(const std::vector<tvAnnotationRegion>& rows, const std::string& units);
