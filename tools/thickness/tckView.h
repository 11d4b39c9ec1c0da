#pragma once
// The thickness checker in one 3D view: probing redraws the view; the drawing goes to the 3D view's
// display mesh.

#include "qmMetaView.h"

class tckDoc;

class tckView : public qmMetaView {
public:
    tckView(CNativeTVView* view, tckDoc* doc);

    void OnProbe(unsigned flags, int x, int y) override;
    // Forgets the probed facet (at the start and end of every computation or restore).
    void ResetPick() {}
    // Keeps the orientation and clears the translation, so the model is centred.
    void CentreModel();
};
