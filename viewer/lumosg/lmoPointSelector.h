#pragma once

#include "lmoSelectorBase.h"

// Records where the model was hit: the window point with its depth and the model point there.
// Changes no node state.
class lmoPointSelector : public lmoSelectorBase {
public:
    lmoPointSelector();
    ~lmoPointSelector() override;

    EnumLumoError Select(int x, int y, EnumLumoDrawWhat mode, unsigned char mask) override;

    // LUMO_NO_PICKED_POINT when the last Select found nothing, or none was made.
    EnumLumoError GetSelectionModelPoint(float point[3]) const;
    // Window x and y as given to Select (origin at the top left) and the depth 0 .. 1.
    EnumLumoError GetSelectionScreenPoint(float point[3]) const;

private:
    float m_modelPoint[3] = {0.0f, 0.0f, 0.0f};
    float m_screenPoint[3] = {0.0f, 0.0f, 0.0f};
    int m_found = 0;
};
