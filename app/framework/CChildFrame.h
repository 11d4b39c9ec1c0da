#pragma once
// The frame of one opened model: a splitter with the form view of the tool panels (and the tools'
// critical-region panels, shown in turn) on the left and the model's 3D view on the right. Commands
// reach the frame's own table first and then the 3D view's. The frame is where its document shows the
// side panels: their pages go into the form view, and the left column is open only while it shows
// something.

#include "tvICollapsiblePanel.h"
#include "uiCommandTable.h"

#include <QPointer>
#include <QWidget>

#include <memory>

class CNativeFormView;
class CNativeTVApp;
class CNativeTVDoc;
class CNativeTVView;
class tvSplitterWnd;

class CChildFrame : public QWidget, public tvIPanelHost {
public:
    // The form view's id in the left pane; the critical-region panel views follow it.
    static constexpr int kFormViewId = 1;
    static constexpr int kViewCount = 5;

    // The document is observed; it outlives the frame.
    CChildFrame(CNativeTVApp* app, CNativeTVDoc* document, QWidget* parent = nullptr);
    ~CChildFrame() override;

    // The client area: the splitter, the form view and the critical-region views on the left, view3d
    // (the same object as tvView) on the right, sized to the frame. False when the splitter cannot be
    // made.
    bool Create(std::unique_ptr<QWidget> view3d, CNativeTVView* tvView);

    // The view shown in pane (0, 0), and the 3D view of pane (0, 1).
    QWidget* GetFormView() const;
    CNativeFormView* GetNativeFormView() const { return m_formView; }
    CNativeTVView* GetTVView() const { return m_tvView; }
    QWidget* GetTVWidget() const { return m_tvWidget; }
    tvSplitterWnd* GetSplitter() const { return m_splitter; }
    CNativeTVDoc* GetDocument() const { return m_document; }
    // Pane (0, 0) shows the view of that id (1 the form view, 2-5 the critical-region panels); the column
    // takes that view's width, none for a form view without pages.
    void ShowLeftView(int id);

    // The document's side-panel pages, in the form view (shown for them); the pages stay their tools'.
    void AddPanelPage(QWidget* window, int pageId, const std::string& title) override;
    void RemovePanelPage(int pageId) override;
    // The width the form view's pages want (0 closes the column while the form view is shown).
    void SetPaneWidth(int width) override;
    int GetPaneHeight() const override;

    // The frame's own commands (next and previous pane).
    const uiCommandTable& GetCommands() const { return m_commands; }
    // The splitter's bar and panel toggle work only in locate mode.
    void SyncLocateMode();

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void FocusOtherPane();
    // Column 0 := the width the shown view wants.
    void FitLeftColumn();

    CNativeTVApp* m_app;      // observed
    CNativeTVDoc* m_document; // observed
    tvSplitterWnd* m_splitter = nullptr;
    CNativeFormView* m_formView = nullptr;
    CNativeTVView* m_tvView = nullptr;
    QPointer<QWidget> m_tvWidget;
    uiCommandTable m_commands;
    bool m_sized = false; // the panel column took its width at the first real size
    int m_pagesWidth = 0; // what the form view's pages asked for
};
