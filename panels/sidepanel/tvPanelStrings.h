#pragma once
// Caption texts of the side panels' sections.

enum tvPanelStringId : int {
    tvStrSectionPlaneDefinition = 61518,
    tvStrSectionMethod = 61499,
    tvStrSectionResults = 61519,
    tvStrSectionModelVisibility = 61520,
    tvStrSectionSummary = 61521,
    tvStrSectionTransparency = 61522,
};

// Once per process; later calls do nothing.
void tvRegisterPanelStrings();
