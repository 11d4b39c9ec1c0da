/*
 * Computes where a value edit lies over its pane and recolours button-grey pixels in place, using
 * plain numbers without any widget.
 */
#include "tvBarGeometry.h"

tvRect tvPlaceValueEdit(const tvPaneFrame& frame, const tvBarFrame& bar) {
    tvRect r = frame.pane;
    if (frame.last) {
        // With a grip, a bar 600 wide gives 600 - 2 - 16 = 582 here, and the inset below makes it
        // 580.
        if (frame.stretches)
            r.right = bar.clientRight - bar.edge - (bar.sizeGrip ? bar.gripWidth : 0);
        else
            r.right = r.left + 3 * bar.edge + frame.paneWidth;
    }
    if (frame.borderless) {
        r.left += bar.edge;
        r.right -= bar.edge;
        r.top += 1;
        r.bottom -= 1;
    } else {
        r.left += bar.edge;
        r.right -= bar.edge;
        r.top += bar.edge;
        r.bottom -= bar.edge;
    }
    return r;
}

void tvRecolorBitmap(unsigned char* bgr, size_t pixelCount, tvColorRef face) {
    for (size_t i = 0; i < pixelCount; ++i) {
        unsigned char* p = bgr + 3 * i;
        // One differing channel, as in (193, 192, 192), keeps the pixel.
        if (p[0] == kButtonFaceGrey && p[1] == kButtonFaceGrey && p[2] == kButtonFaceGrey) {
            p[0] = static_cast<unsigned char>(tvBlueOf(face));
            p[1] = static_cast<unsigned char>(tvGreenOf(face));
            p[2] = static_cast<unsigned char>(tvRedOf(face));
        }
    }
}
