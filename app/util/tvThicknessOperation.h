#pragma once
// The toolkit operation of a thickness method.

#include "hvpexLibraryImpl.h"

// 0 one ray, 1 five rays, 2 inscribed sphere, 3 clearance sphere. False for any other method, which
// leaves operation unchanged.
bool tvSelectThicknessOperation(int method, hvpexOperationFn* operation);
