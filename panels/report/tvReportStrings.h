#pragma once
// String ids of the report's and the annotation export's texts.

enum tvReportStringId : int {
    tvStrDeleteSelectedItems = 132,
    tvStrTitleAlreadyPresent = 153,
    tvStrRemarksTooLong = 154,
    tvStrSphereContactDistance = 155,
    tvStrSphereDiameter = 156,
    tvStrEnterTitle = 157,
    tvStrAdvancingWaveFront = 164,
    tvStrColumnTitle = 176,
    tvStrTitleTooLong = 200,
    tvStrReportManagerEmpty = 201,
    tvStrColumnRemarks = 368,
    tvStrThreePoint = 32820,
    tvStrMillimetres = 61450,
    tvStrCouldNotCreateDirectory = 61491,
    tvStrThicknessCheckerType = 61493,
    tvStr2DThicknessAtSection = 61494,
    tvStr3DThicknessAtSection = 61495,
    tvStrRayMethod = 61496,
    tvStrMultiRay = 61498,
    tvStrErrorGeneratingView = 61530,
    tvStrGapAnalysisType = 61636,
    tvStrReportEncoding = 61639,
    tvStrReportLanguage = 62022,
    tvStrCouldNotExportRegions = 62100,
};

// Registers the texts above (done on first use of the report's functions as well).
void tvRegisterReportStrings();
