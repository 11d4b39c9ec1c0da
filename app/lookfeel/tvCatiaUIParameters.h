/*
 * Replaces five of the base's values in the constructor; the other colours stay those of the
 * neutral set.
 */
#pragma once

#include "tvCadUIParametersBase.h"

class tvCatiaUIParameters : public tvCadUIParametersBase {
public:
    tvCatiaUIParameters() {
        m_dialogBackground = tvRGB(247, 231, 198);
        m_color2 = tvRGB(207, 207, 230);
        m_panel1 = tvRGB(104, 127, 217);
        m_panelBitmap1 = 190;
        m_panelBitmap2 = 193;
    }
};
