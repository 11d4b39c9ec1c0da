#pragma once

class hvpexLibrary;

class HVNTVRReadGeom {
public:
    // 1 when the whole file was read into the library (bodies numbered by their position in their part,
    // faces by their position in their body); 0 when it cannot be opened, its header or end tag is wrong,
    // it holds no face, or it is truncated or inconsistent (bodies read before the fault stay).
    static unsigned char ReadGeomFile(const char* path, hvpexLibrary* library);
    // 1 with the file's triangle count; 0 (count untouched) when it cannot be opened or its header is wrong.
    static unsigned char ReadNumTriangles(const char* path, int& count);
};
