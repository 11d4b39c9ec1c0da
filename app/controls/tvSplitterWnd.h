#pragma once
// The child frame's splitter: several views take turns in one pane, and with the panel toggle on, a
// click on the arrows of its bar expands or collapses the panel column.

#include "tvSplitterToggle.h"

#include <QSplitter>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class tvSplitterWnd : public QSplitter {
public:
    static constexpr int kBarSize = 8;

    using tvViewFactory = std::function<std::unique_ptr<QWidget>()>;

    explicit tvSplitterWnd(QWidget* parent = nullptr);

    // One row of panes; false (nothing made) for anything but 1 x n with n >= 1, or when made already.
    bool CreateStatic(int rows, int columns);
    int ColumnCount() const { return static_cast<int>(m_panes.size()); }

    // Room for n view records.
    void AllocateViews(int n);
    // Makes a view in the pane (row, column) and shows it there instead of the view shown. Returns its id
    // (from 1), or -1 when the pane does not exist or the factory makes nothing; the previous view then
    // stays shown and no record is added.
    int AddView(int row, int column, const tvViewFactory& makeView);
    // Puts a view that does not take turns into the pane (row, column); it holds no record. False when
    // the pane does not exist or there is no view.
    bool CreateView(int row, int column, std::unique_ptr<QWidget> view);
    // Shows the view of that id in its pane in place of the view shown; an unknown id does nothing.
    void ShowView(int id);
    // The view of a 1-based id, null when none.
    QWidget* GetView(int id) const;
    // The id of the view shown, 0 when none.
    int GetShownViewId() const { return m_shown ? m_shown->id : 0; }
    // The pane of a view as the records hold it: row in the low 16 bits, column in the high 16 bits.
    std::optional<int> GetViewPane(int id) const;

    // While the bar is not enabled it cannot be dragged and is drawn plainly.
    void EnableBar(bool on);
    bool IsBarEnabled() const { return m_barEnabled; }
    void EnablePanelToggle(bool on) { m_toggle.EnablePanelToggle(on); }
    static void SetPanelBaseWidth(int width) { s_panelBaseWidth = width; }
    static int GetPanelBaseWidth() { return s_panelBaseWidth; }

    // Sets the width of column 0, the other columns sharing the rest.
    void SetColumnWidth(int width);
    int GetColumnWidth(int column) const;

    tvSplitterToggle& Toggle() { return m_toggle; }
    const tvSplitterToggle& Toggle() const { return m_toggle; }

protected:
    QSplitterHandle* createHandle() override;

private:
    struct ViewRecord {
        int id;
        int pane;      // row | column << 16
        QWidget* view; // owned by its pane
    };
    const ViewRecord* Find(int id) const;

    std::vector<QWidget*> m_panes; // children of the splitter
    std::vector<ViewRecord> m_records;
    std::optional<ViewRecord> m_shown;
    bool m_barEnabled = false;
    tvSplitterToggle m_toggle;

    static int s_panelBaseWidth;
};
