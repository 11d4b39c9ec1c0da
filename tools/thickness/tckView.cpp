#include "tckView.h"

#include "tckDoc.h"

tckView::tckView(CNativeTVView* view, tckDoc* doc) : qmMetaView(view, doc) {}

void tckView::OnProbe(unsigned, int, int) {
    Redraw();
}

void tckView::CentreModel() {
    double m[16];
    if (!GetModelView(m)) return;
    for (int i : {3, 7, 11, 12, 13, 14})
        m[i] = 0.0;
    SetViewMatrix(m);
}
