#pragma once
// The thickness checker's critical-region panel: its captions, and picks through the checker's view.

#include "tvCriticalPanelFormView.h"

class tckCriticalPanelFormView : public tvCriticalPanelFormView {
public:
    explicit tckCriticalPanelFormView(qmMetaTool* tool, QWidget* parent = nullptr);

protected:
    std::string MinCaption() const override;
    std::string MaxCaption() const override;
    std::string SizeCaption() const override;
    std::string SizeUnit() const override;
    int PickAt(int x, int y) override;
};
