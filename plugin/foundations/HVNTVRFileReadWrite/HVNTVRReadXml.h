#pragma once

#include <string>
#include <vector>

#include "HVNTVRStructXml.h"

// Reads the critical regions of an annotation XML file.
class HVNTVRReadXml {
public:
    // Appends one record per "TVAnnotationDetails" element, wherever it stands, in document order; each
    // element starts from empty texts and zeros. 1 when the file was parsed (also without any element),
    // 0 when it cannot be read or is not well-formed XML (nothing appended).
    static unsigned char ReadXmlFile(const std::string& path, std::vector<HVNTVRStructXml>& records);
};
