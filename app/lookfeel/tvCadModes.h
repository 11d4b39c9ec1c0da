#pragma once
// Navigation modes of the 3D view, shared by the look-and-feels, the mode commands and the tools.

enum tvCadMode : int {
    tvModeCross = 0, // no mode of its own; the cursor helper shows the cross for it
    tvModeRotate = 1,
    tvModePan = 2,
    tvModeZoomDynamic = 3,
    tvModeZoomWindow = 4,
    tvModeSelect = 5,
    tvModeProbe = 6,
    // CATIA middle-button (or Alt + right) press: sets the rotation centre when it ends without motion.
    tvModeCatiaCentre = 7,
};
