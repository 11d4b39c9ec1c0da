/*
 * Stores one value for each getter of tvICadUIParameters and starts them all with the neutral
 * colour set. A derived set assigns the members that differ in its constructor, which runs after
 * these initialisers, so whatever it leaves alone keeps the neutral value. There are no setters,
 * so readers holding the interface pointer see fixed values once the object is built.
 */
#pragma once
// Getters over plain members; the concrete colour sets only fill the members.

#include "tvICadUIParameters.h"

class tvCadUIParametersBase : public tvICadUIParameters {
public:
    tvColorRef GetDialogBackgroundColor() const override { return m_dialogBackground; }
    tvColorRef GetColor1() const override { return m_color1; }
    tvColorRef GetColor2() const override { return m_color2; }
    tvColorRef GetTextColor() const override { return m_text; }
    tvColorRef GetColor4() const override { return m_color4; }
    tvColorRef GetColor5() const override { return m_color5; }
    tvColorRef GetPanelColor1() const override { return m_panel1; }
    tvColorRef GetPanelColor2() const override { return m_panel2; }
    tvColorRef GetPanelColor3() const override { return m_panel3; }
    tvColorRef GetColor9() const override { return m_color9; }
    int GetPanelBitmap1() const override { return m_panelBitmap1; }
    int GetPanelBitmap2() const override { return m_panelBitmap2; }

protected:
    tvColorRef m_dialogBackground = tvRGB(236, 233, 216);
    tvColorRef m_color1 = tvRGB(255, 255, 255);
    tvColorRef m_color2 = tvRGB(243, 243, 238);
    tvColorRef m_text = tvRGB(0, 0, 0);
    tvColorRef m_color4 = tvRGB(0, 0, 0);
    tvColorRef m_color5 = tvRGB(0, 0, 0);
    tvColorRef m_panel1 = tvRGB(100, 149, 237);
    tvColorRef m_panel2 = tvRGB(200, 215, 245);
    tvColorRef m_panel3 = tvRGB(0, 0, 128);
    tvColorRef m_color9 = tvRGB(255, 0, 128);
    // Bitmap resource ids, not colours; the CATIA set puts 190 and 193 in place of these two.
    int m_panelBitmap1 = 192;
    int m_panelBitmap2 = 195;
};
