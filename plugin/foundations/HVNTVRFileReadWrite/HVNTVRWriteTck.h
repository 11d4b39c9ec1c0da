#pragma once

class HVNTVRDataTck;

class HVNTVRWriteTck {
public:
    // 1 when the whole file was written (begin field, common record and the counted facet records when a
    // container is given, end field); 0 when it cannot be opened or written, or the count exceeds the
    // records the container holds.
    static unsigned char WriteTckFile(const char* path, HVNTVRDataTck* data);
};
