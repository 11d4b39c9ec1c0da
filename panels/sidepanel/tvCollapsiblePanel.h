#pragma once
// The side panel: captioned sections of panel dialogs in a column, a caption click collapsing or
// expanding its dialog, a vertical scroll bar while the column is taller than the pane. The geometry is
// tvPanelLayout's; this window paints it and moves the dialogs.

#include "tvColor.h"
#include "tvICollapsiblePanel.h"
#include "tvPanelLayout.h"

#include <QPointer>
#include <QWidget>

#include <memory>
#include <vector>

class QScrollBar;

class tvCollapsiblePanel : public QWidget, public tvICollapsiblePanel {
public:
    static constexpr int kPageId = 189;
    // The client width of the panel's dialog template.
    static constexpr int kClientWidth = 240;
    static constexpr int kClientHeight = 560;

    tvCollapsiblePanel();
    ~tvCollapsiblePanel() override;

    void Create(const std::string& title) override;
    void Close() override;
    void UpdateWidth() override;
    int AddSection(const std::string& caption, int bitmapId, QWidget* dialog, int templateId) override;
    void SetHeight(int height) override;
    void FitToFrame() override;
    void ExpandSection(QWidget* dialog, bool expand) override;
    void RedrawWindow() override;

    // The pane to show in; without one the active document's pane.
    void SetHost(tvIPanelHost* host) { m_host = host; }
    const tvPanelLayout& Layout() const { return m_layout; }
    QScrollBar* ScrollBar() const { return m_scrollBar; }
    tvColorRef BackgroundColor() const { return m_background; }
    tvColorRef CaptionColor() const { return m_caption; }
    tvColorRef CaptionTextColor() const { return m_captionText; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    tvIPanelHost* Host() const;
    // The pane the panel was shown in while it still is, else Host().
    tvIPanelHost* ShownIn() const;
    // Dialog heights read anew, then the sections placed and the scroll bar set.
    void Relayout();
    void UpdateScrollBar();
    void OnScrollAction(int action);
    void TakeLookAndFeelColors();

    tvPanelLayout m_layout;
    std::vector<QPointer<QWidget>> m_dialogs; // per section; not owned
    QScrollBar* m_scrollBar;                  // child
    tvIPanelHost* m_host = nullptr;
    tvIPanelHost* m_shownIn = nullptr;
    tvColorRef m_background = tvRGB(100, 149, 237);
    tvColorRef m_caption = tvRGB(200, 215, 245);
    tvColorRef m_captionText = tvRGB(0, 0, 128);
    bool m_inSetHeight = false;
};
