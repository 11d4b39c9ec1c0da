#pragma once
// String ids of the method panel's and method dialog's texts.

enum tvMethodStringId : int {
    tvStrSphereContact = 155,
    tvStrSphereDiameter = 156,
    tvStrThicknessCheckerCaption = 61493,
    tvStrSection2DCaption = 61494,
    tvStrRayMethod = 61496,
    tvStrMultiRay = 61498,
    tvStrMethodSection = 61499,
    tvStrPreferredThin = 61577,
    tvStrPreferredThick = 61578,
    tvStrChangeMethodTip = 61584,
    tvStrInvalidCutOff = 61637,
    tvStrRegistryWriteFailed = 61638,
};

// Adds the texts to the string table (done on first use as well).
void tvRegisterMethodStrings();
