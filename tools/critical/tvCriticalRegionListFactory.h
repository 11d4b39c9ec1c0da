#pragma once
// Critical-region lists by analysis type: 0 thickness checker, 2 3D section thickness. The 2D section's
// (1) and gap analysis' (3) lists come with those tools.

class tvICriticalRegionHost;
class tvICriticalRegionList;

// Stores the new list in *out (null when it cannot be made); an unknown type leaves *out untouched.
void tvNewCriticalRegionList(tvICriticalRegionList** out, int type, tvICriticalRegionHost* host);
// Deletes the list of a known type and clears the pointer; other types leave it alone.
void tvDeleteCriticalRegionList(tvICriticalRegionList** list, int type);
