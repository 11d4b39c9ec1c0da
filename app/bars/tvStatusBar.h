#pragma once
// The main frame's status bar: panes sized by their indicator texts, and the read-out of thickness,
// contact distance, diameter and coordinates in value edits laid over panes 2, 4, 6, 7 and 8.

#include "hvpexVec3.h"
#include "tvColor.h"

#include <QStatusBar>

#include <string>
#include <vector>

class QLabel;
class tvEdit;

enum class tvPaneStyle { Normal, NoBorders };

class tvStatusBar : public QStatusBar {
public:
    explicit tvStatusBar(QWidget* parent = nullptr);
    ~tvStatusBar() override;

    // One pane per id: 0 is the stretching message pane, any other id's text (blanks) sets the width.
    // False when an id has no text.
    bool SetIndicators(const std::vector<int>& ids);
    int PaneCount() const { return static_cast<int>(m_panes.size()); }
    void SetPaneText(int pane, const std::string& text);
    std::string GetPaneText(int pane) const;
    // The pane's rectangle in the bar's client area.
    QRect PaneRect(int pane) const;

    void SetPaneCount(int n) { m_styledPanes = n; }
    // Panes 1 to n - 1 of SetPaneCount take the style.
    void SetPanesStyle(tvPaneStyle style);
    void SetBackgroundColor(tvColorRef colour);
    tvColorRef GetBackgroundColor() const { return m_background; }

    void ShowThicknessReadout(double thickness, const hvpexVec3& point);
    void ShowSphereReadout(double contactDistance, double diameter, const hvpexVec3& point);
    void ClearReadout();

    bool HasValueEdits() const { return m_haveEdits; }
    // Value edit i (0 to 4, over panes 2, 4, 6, 7, 8); null before the first read-out.
    tvEdit* ValueEdit(int i) const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void CreateValueEdits();
    void PlaceValueEdits();
    void SetEditText(int pane, const std::string& text);
    bool IsBorderless(int pane) const;

    std::vector<QLabel*> m_panes; // children of the bar
    std::vector<tvPaneStyle> m_styles;
    int m_styledPanes = 0;
    tvColorRef m_background;
    tvColorRef m_editText;
    tvEdit* m_edits[5] = {};
    bool m_haveEdits = false;
};
