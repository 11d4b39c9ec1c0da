/*
 * Supplies the deviation captions, the area caption and the area unit that set gap analysis apart
 * from the base critical-region panel.
 */
#include "gaCriticalPanelFormView.h"

#include "tvCriticalStrings.h"

#include "tvProgramInfo.h"
#include "uiStringTable.h"

gaCriticalPanelFormView::gaCriticalPanelFormView(qmMetaTool* tool, QWidget* parent)
    : tvCriticalPanelFormView(tool, parent) {}

std::string gaCriticalPanelFormView::MinCaption() const {
    return uiLoadString(tvStrMinDeviation);
}

std::string gaCriticalPanelFormView::MaxCaption() const {
    return uiLoadString(tvStrMaxDeviation);
}

std::string gaCriticalPanelFormView::SizeCaption() const {
    return uiLoadString(tvStrShowAreas);
}

// The leading space is part of the text: the unit mm gives " sq.mm".
std::string gaCriticalPanelFormView::SizeUnit() const {
    return " sq." + tvGetUnitName();
}
