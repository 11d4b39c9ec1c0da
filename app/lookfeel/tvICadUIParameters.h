#pragma once
// The colour set of a look-and-feel: dialog, text and side-panel colours and the side panel's bitmaps.

#include "tvColor.h"

class tvICadUIParameters {
public:
    virtual tvColorRef GetDialogBackgroundColor() const = 0;
    virtual tvColorRef GetColor1() const = 0;
    virtual tvColorRef GetColor2() const = 0;
    virtual tvColorRef GetTextColor() const = 0;
    virtual tvColorRef GetColor4() const = 0;
    virtual tvColorRef GetColor5() const = 0;
    virtual tvColorRef GetPanelColor1() const = 0;
    virtual tvColorRef GetPanelColor2() const = 0;
    virtual tvColorRef GetPanelColor3() const = 0;
    virtual tvColorRef GetColor9() const = 0;
    // Bitmap resource ids.
    virtual int GetPanelBitmap1() const = 0;
    virtual int GetPanelBitmap2() const = 0;
    virtual ~tvICadUIParameters() = default;
};
