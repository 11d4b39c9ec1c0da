#pragma once

class hvpexLibrary;

class HVNTVRReadTck {
public:
    // 1 when the file's begin and end fields were accepted and its records, one per facet of the library,
    // were restored into the facets (thickness, opposite facet, contact distance, edge and steep flags).
    // 0, with the library untouched, when the file cannot be opened, a field is wrong, it is truncated, or
    // its record count is not the library's facet count.
    static unsigned char ReadTckFile(const char* path, hvpexLibrary* library);
};
