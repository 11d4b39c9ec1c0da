#pragma once

#include <string>

#include "cadTypes.h"

// Refuses to load a geometry file that would not fit in memory, before the engine or the standalone
// program is asked to load it.
class HVNTVRMemUtils {
public:
    HVNTVRMemUtils() = default;
    virtual ~HVNTVRMemUtils() = default;

    // 0 when the load may go ahead (also when the file cannot be read: nothing is checked), E_FAIL when it
    // must not; the refusal is shown, followed by text, when there is a main window. outside: the file
    // goes to the standalone program.
    static HRESULT CheckMemoryStatus(const std::string& geomFile, const std::string& text,
                                     unsigned char outside);
    // Whether that many triangles fit: outside the standalone program's fixed budget, inside the given
    // free memory.
    static bool Fits(int triangles, unsigned char outside, float availableInsideMB);
    // MemAvailable of /proc/meminfo in MB; 0 when it cannot be read.
    static float GetAvailableInsideMB();
};
