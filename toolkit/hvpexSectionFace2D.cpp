// 2D thickness of a section face's loops.
#include "hvpexSectionFace.h"

// Not available yet: report failure rather than success.
int hvpexSectionFace::Compute2DThickness(hvpexProgressFn progress, int faceIndex, int circleMethod,
                                         double size) {
    (void)progress, (void)faceIndex, (void)circleMethod;
    m_lastSize = size;
    return -1;
}
