#pragma once
// The few vector operations of the user interface (angles in radians).

#include "hvpexVec3.h"

// The angle of (x, y) in [0, 2 pi); 0 at the origin.
double tvPolarAngle(double x, double y);
// False for a zero vector (left as it is); otherwise v becomes unit length.
bool tvNormalizeVector(hvpexVec3* v);
// 0 when either vector is missing.
double tvDotProduct(const hvpexVec3* a, const hvpexVec3* b);
// a x b with components within 1e-6 of 0 set to 0, normalised; false (out unchanged) for a zero result.
bool tvUnitCrossProduct(const hvpexVec3& a, const hvpexVec3& b, hvpexVec3* out);
// The 4 x 4 column-major matrix m (translation in 12..14) applied to the point p.
void tvTransformPoint(const double m[16], const hvpexVec3& p, hvpexVec3* out);
// pi when the dot product is below -0.99999, 0 above 0.99999, else its arc cosine.
double tvAngleBetweenUnitVectors(const hvpexVec3& a, const hvpexVec3& b);
// Every component strictly within 1e-5 of 0.
bool tvIsNullVector(const hvpexVec3& v);
