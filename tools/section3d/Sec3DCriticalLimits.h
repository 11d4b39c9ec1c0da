#pragma once
// The section tools' predefined critical limits: a row of the options sheet's Color Band page.

enum class tvSectionLimitsRow { Section2DRay = 2, Section2DSphere = 3, Section3D = 4 };

// lo and hi become the row's limits when its predefined flag is set; otherwise, or without an options
// sheet, they are left untouched.
void tvSectionCriticalLimits(tvSectionLimitsRow row, double& lo, double& hi);
