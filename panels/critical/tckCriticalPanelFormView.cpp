/*
 * Supplies the thickness checker's wording for the shared panel, with captions loaded from the
 * string table and the area unit built from the current unit name.
 */
#include "tckCriticalPanelFormView.h"

#include "tvCriticalStrings.h"

#include "qmMetaDoc.h"
#include "qmMetaTool.h"
#include "qmMetaView.h"
#include "tvProgramInfo.h"
#include "uiStringTable.h"

tckCriticalPanelFormView::tckCriticalPanelFormView(qmMetaTool* tool, QWidget* parent)
    : tvCriticalPanelFormView(tool, parent) {}

std::string tckCriticalPanelFormView::MinCaption() const {
    return uiLoadString(tvStrMinOnModel);
}

std::string tckCriticalPanelFormView::MaxCaption() const {
    return uiLoadString(tvStrMaxOnModel);
}

std::string tckCriticalPanelFormView::SizeCaption() const {
    return uiLoadString(tvStrShowAreas);
}

std::string tckCriticalPanelFormView::SizeUnit() const {
    return " sq." + tvGetUnitName();
}

// Without an active document or a view the answer is -1, which PickRegion in the base treats as a
// miss.
int tckCriticalPanelFormView::PickAt(int x, int y) {
    qmMetaDoc* doc = Doc();
    qmMetaView* view = doc ? doc->GetViewFor() : nullptr;
    return view ? view->PickCriticalRegion(x, y) : -1;
}
