#pragma once
// The critical-region panels of a model's frame: one view per tool in the left pane of its splitter,
// after the form view, so that they get the view ids the tools report (2 thickness checker, 3 2D
// section, 4 3D section, 5 gap analysis).

class CNativeTVApp;
class tvSplitterWnd;

// Adds the four panel views to pane (0, 0); a tool the application lacks gets a panel with no tool.
void tvAddCriticalPanelViews(tvSplitterWnd& splitter, CNativeTVApp* app);
