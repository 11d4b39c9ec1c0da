/*
 * Fills in four colours and two bitmap numbers of the base class in the constructor and adds no
 * behaviour.
 */
#pragma once

#include "tvCadUIParametersBase.h"

class tvProEUIParameters : public tvCadUIParametersBase {
public:
    tvProEUIParameters() {
        m_color2 = tvRGB(242, 242, 237);
        m_panel1 = tvRGB(128, 128, 128);
        m_panel2 = tvRGB(206, 206, 213);
        m_panel3 = tvRGB(10, 10, 10);
        m_panelBitmap1 = 191;
        m_panelBitmap2 = 194;
    }
};
