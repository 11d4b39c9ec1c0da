/*
 * Supplies the texts behind the report's string ids to the program's string table. Code that loads
 * or shows one of these ids has to run the registration first, which is why the dialogs, the list
 * and the publishing functions each call it on entry.
 */
#include "tvReportStrings.h"

#include "uiStringTable.h"

// Called from many places, so it runs repeatedly with the same entries. The table is static and is
// set up once, on the first call, while the registration itself is repeated each time. A new id in
// the enum needs a row here before its text can be found through this table.
void tvRegisterReportStrings() {
    static const uiStringEntry entries[] = {
        {tvStrDeleteSelectedItems, "Do you really want to delete selected items"},
        {tvStrTitleAlreadyPresent,
         "This title is already present to some other analysis.Please enter another title."},
        {tvStrRemarksTooLong, "Remarks length should be less than 1024 characters."},
        {tvStrSphereContactDistance, "Sphere Method (Contact Distance)"},
        {tvStrSphereDiameter, "Sphere Method (Diameter)"},
        {tvStrEnterTitle, "Please enter Title to the analysis."},
        {tvStrAdvancingWaveFront, "Advancing WaveFront"},
        {tvStrColumnTitle, "Title"},
        {tvStrTitleTooLong, "Title length should be less than 64 characters"},
        {tvStrReportManagerEmpty,
         "Report Manager does not contain any analysis data.\nPlease use 'Add To Report' icon to add "
         "analysis to the report."},
        {tvStrColumnRemarks, "Remarks"},
        {tvStrThreePoint, "Three Point"},
        {tvStrMillimetres, "mm"},
        {tvStrCouldNotCreateDirectory, "Could Not Create Directory"},
        {tvStrThicknessCheckerType, "Thickness Checker"},
        {tvStr2DThicknessAtSection, "2D Thickness at Section"},
        {tvStr3DThicknessAtSection, "3D Thickness at Section"},
        {tvStrRayMethod, "Ray Method"},
        {tvStrMultiRay, "Multi-Ray"},
        {tvStrErrorGeneratingView, "Error while generating view of the model"},
        {tvStrGapAnalysisType, "Gap Analysis"},
        // The report's texts are UTF-8 here, so the file says so.
        {tvStrReportEncoding, "UTF-8"},
        {tvStrReportLanguage, "English"},
        {tvStrCouldNotExportRegions, "Could not export the regions to :"},
    };
    uiRegisterStrings(entries);
}
