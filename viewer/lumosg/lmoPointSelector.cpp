/*
 * Turns a window position into a point on the model. Select picks the nearest hit, scales its
 * depth, unprojects it through the camera and stores both points for the getters. The getters
 * depend on m_found, which is set once both points are written and before the listeners are told,
 * so a listener can read the new result.
 */
#include "lmoPointSelector.h"

#include "ILumoCamera.h"
#include "ILumoView.h"
#include "lmoPickHit.h"

lmoPointSelector::lmoPointSelector() : lmoSelectorBase(2048) {}

lmoPointSelector::~lmoPointSelector() = default;

EnumLumoError lmoPointSelector::Select(int x, int y, EnumLumoDrawWhat mode, unsigned char mask) {
    if (!m_view) return LUMO_NO_VIEW;
    // Cleared first, so a miss or a failed unprojection leaves no old point readable. Both cases
    // still return LUMO_OK, without telling the listeners.
    m_found = 0;
    lmoPickHit hit;
    ILumoCamera* camera = m_view->GetCamera();
    if (!camera || !PickNearest(x, y, mode, mask, hit)) return LUMO_OK;
    constexpr double kMaxDepth = 4294967295.0;
    const float screen[3] = {static_cast<float>(x), static_cast<float>(y),
                             static_cast<float>(hit.minDepth / kMaxDepth)};
    float model[3];
    if (camera->Unproject(screen, model) != LUMO_OK) return LUMO_OK;
    for (int i = 0; i < 3; ++i) {
        m_screenPoint[i] = screen[i];
        m_modelPoint[i] = model[i];
    }
    m_found = 1;
    NotifyListeners();
    return LUMO_OK;
}

EnumLumoError lmoPointSelector::GetSelectionModelPoint(float point[3]) const {
    if (!m_found) return LUMO_NO_PICKED_POINT;
    if (!point) return LUMO_NULL_ARGUMENT;
    for (int i = 0; i < 3; ++i)
        point[i] = m_modelPoint[i];
    return LUMO_OK;
}

EnumLumoError lmoPointSelector::GetSelectionScreenPoint(float point[3]) const {
    if (!m_found) return LUMO_NO_PICKED_POINT;
    if (!point) return LUMO_NULL_ARGUMENT;
    for (int i = 0; i < 3; ++i)
        point[i] = m_screenPoint[i];
    return LUMO_OK;
}
