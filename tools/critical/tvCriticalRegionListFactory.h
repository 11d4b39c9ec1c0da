#pragma once
// Critical-region lists by analysis type: 0 thickness checker, 1 2D section thickness, 2 3D section
// thickness, 3 gap analysis.

class tvICriticalRegionHost;
class tvICriticalRegionList;

// Stores the new list in *out (null when it cannot be made); an unknown type leaves *out untouched.
void tvNewCriticalRegionList(tvICriticalRegionList** out, int type, tvICriticalRegionHost* host);
// Deletes the list of a known type and clears the pointer; other types leave it alone.
void tvDeleteCriticalRegionList(tvICriticalRegionList** list, int type);
