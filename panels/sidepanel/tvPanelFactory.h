#pragma once
// Making and deleting the side panel and the panel dialogs through their interfaces: tool documents keep
// only the interface pointers. Each factory sets its out-parameter to null when nothing could be made.

#include "tvICollapsiblePanel.h"

void tvNewCollapsiblePanel(tvICollapsiblePanel** out);
// Deletes the side panel (not its dialogs) and clears the pointer; a null pointer is only cleared.
void tvDeleteCollapsiblePanel(tvICollapsiblePanel** panel);

// Deletes the panel dialog behind any panel interface and clears the pointer; a null one is only cleared.
template <class Interface> void tvDeletePanelDlg(Interface** panel) {
    if (!panel) return;
    delete *panel;
    *panel = nullptr;
}
