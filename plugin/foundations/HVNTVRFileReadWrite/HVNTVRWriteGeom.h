#pragma once

#include "HVNTVRGeomData.h"

class HVNTVRWriteGeom {
public:
    // 1 when the whole file was written; 0 when it cannot be opened or written, or a record counts more
    // items than its container holds. A null container writes the 35-byte file of the three tags only.
    static unsigned char WriteGeomFile(const char* path, HVNTVRDataGeom* data);
};
