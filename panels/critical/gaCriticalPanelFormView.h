#pragma once
// Gap analysis' critical-region panel: its deviation captions. Regions are chosen in its list only: a pick
// in the 3D view deselects and selects nothing.

#include "tvCriticalPanelFormView.h"

class gaCriticalPanelFormView : public tvCriticalPanelFormView {
public:
    explicit gaCriticalPanelFormView(qmMetaTool* tool, QWidget* parent = nullptr);

protected:
    std::string MinCaption() const override;
    std::string MaxCaption() const override;
    std::string SizeCaption() const override;
    std::string SizeUnit() const override;
};
