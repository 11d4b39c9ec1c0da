#pragma once

#include "lmoTypes.h"

class ILumoSelectionListener;
class ILumoView;

// Turns a window point (origin at the top left) into a picked node or model point through the
// view's selection-mode pick, and tells its listeners when the pick succeeded.
class ILumoSelector {
public:
    // The view to pick through; not owned, and it must outlive the selector's use.
    virtual EnumLumoError SetWindowForSelection(ILumoView* view) = 0;
    // LUMO_NO_VIEW without a view; otherwise LUMO_OK, whatever the pick found.
    virtual EnumLumoError Select(int x, int y, EnumLumoDrawWhat mode, unsigned char mask) = 0;
    // Null and listeners already present are ignored; listeners are not owned.
    virtual EnumLumoError AddListener(ILumoSelectionListener* listener) = 0;
    virtual EnumLumoError RemoveListener(ILumoSelectionListener* listener) = 0;
    virtual ~ILumoSelector();
};
