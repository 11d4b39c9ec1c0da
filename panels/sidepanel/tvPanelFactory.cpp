/*
 * Makes and deletes the concrete side panel, so that callers hold only its interface pointer; a
 * null out-parameter is ignored.
 */
#include "tvPanelFactory.h"

#include "tvCollapsiblePanel.h"

#include <new>

void tvNewCollapsiblePanel(tvICollapsiblePanel** out) {
    if (!out) return;
    *out = new (std::nothrow) tvCollapsiblePanel();
}

void tvDeleteCollapsiblePanel(tvICollapsiblePanel** panel) {
    if (!panel) return;
    delete *panel;
    *panel = nullptr;
}
