#pragma once
// The program's own resources: the menus without and with a document, the tool bars' buttons and their
// image strips (painted at run time), the bars' titles and the status bar's pane widths.

#include <QImage>

#include <vector>

struct tvToolBarSpec {
    int resource;
    int barId;
    int titleId;
    int images[3]; // normal, hot, disabled
};

// The nine bars in creation order.
const std::vector<tvToolBarSpec>& tvMainToolBars();
// The status bar's panes: the message pane, then the indicators.
const std::vector<int>& tvStatusIndicators();
// The tip of a tool-bar button; empty for an id that is no button.
const char* tvButtonTip(int commandId);
// Registers menus, bars, texts and the bitmap painter (once).
void tvRegisterMainResources();
// A strip of one image per button of the bar that the bitmap belongs to; null for other ids.
QImage tvPaintToolBarBitmap(int bitmapId);

struct tvAccelerator {
    const char* keys; // as QKeySequence reads them
    int command;
};

// Accelerator table 128.
const std::vector<tvAccelerator>& tvMainAccelerators();
// Copy, cut, paste and undo, which the edit controls carry out themselves.
bool tvIsEditCommand(int commandId);

// Ids of the main frame's texts and bars.
enum tvMainStringId : int {
    tvStrProgramName = 57344,
    tvStrSplashFont = 61687,
};
