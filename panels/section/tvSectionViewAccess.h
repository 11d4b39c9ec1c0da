#pragma once
// The section panels' reach into the tool document's 3D view: its look-and-feel mode, its camera radius,
// its clipping plane and its redraw. Every call does nothing without a view.

#include "hvpexVec3.h"

class CNativeTVView;
class qmMetaDoc;

CNativeTVView* tvSectionView(qmMetaDoc* doc);
// Select mode (a click picks a model point) or probe mode.
void tvSectionEnterSelectMode(qmMetaDoc* doc);
void tvSectionEnterProbeMode(qmMetaDoc* doc);
// Half the diagonal of the model box the view's camera is fitted to; 0 without a document.
double tvSectionCameraRadius(qmMetaDoc* doc);
void tvSectionRedraw(qmMetaDoc* doc);
bool tvIsImportMode();
bool tvIsBatchMode();
