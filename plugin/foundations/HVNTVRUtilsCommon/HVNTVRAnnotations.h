#pragma once

#include <vector>

#include "HVNTVRStructXml.h"

// Places critical regions in the current part: one datum point per region with a text annotation on it.
class HVNTVRAnnotations {
public:
    // The text is thickness, unit, "-" and the comment (the title when there is none); the annotation is
    // named after the title. 1 when every record got its annotation, 0 otherwise (also for no record, or
    // without a current part); annotations made before a failure stay.
    static unsigned char CreateAnnotations(const std::vector<HVNTVRStructXml>& records);
};
