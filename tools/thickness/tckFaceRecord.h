#pragma once
// The surface-record fields at 68, 72 and 76 under the names the thickness checker gives them. The
// toolkit stores them as group, scale switch and same-surface flag; the checker reads the same ints as
// surface group, selection flag and side flag (1 when a revolved face's normal points at its axis).

#include "hvpexLibFace.h"

inline int tckSurfaceGroup(hvpexLibFace& face) {
    return face.GetSurfaceGroup();
}
inline int tckSelectionFlag(hvpexLibFace& face) {
    return face.GetScaleSwitch();
}
inline int tckSideFlag(hvpexLibFace& face) {
    return face.GetSameSurfaceFlag();
}
