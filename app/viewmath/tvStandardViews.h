#pragma once
// The standard orientations of the 3D view as fixed rotation matrices.

#include "tvMatrix4.h"

enum class tvStandardView { Isometric = 0, Front = 1, Back = 2, Top = 3, Bottom = 4, Right = 5, Left = 6 };

// The rotation of views 1 to 6 (no translation; the camera adds the one to its centre). False, out
// unchanged, for any other index: index 0 is the camera's own default orientation, which it makes itself.
bool tvStandardViewMatrix(int index, tvMatrix4* out);

// The view that faces a plane of unit normal n straight on: rows right, up and n (n towards the viewer),
// up the model Z axis made normal to n (the model Y axis when n lies along Z), zero translation; the
// other elements are kept from base.
tvMatrix4 tvPlaneFacingView(const tvMatrix4& base, const hvpexVec3& n);
