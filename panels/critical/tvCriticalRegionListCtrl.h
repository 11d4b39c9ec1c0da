#pragma once
// The rows of the current tool's critical regions: title, minimum, maximum, area or length, status, a
// colour swatch and the comment. Sorting by the first four columns, filtering by status, selecting (the
// region is shown and blinks), cycling the status, picking the colour and renaming in place. Every row
// finds its region through a title -> position map built with the rows.

#include "hvpexVec3.h"
#include "tvListCtrl.h"

#include <QTimer>

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class QMenu;
class qmMetaDoc;
class qmMetaTool;
class tvCriticalRegion;
class tvICriticalRegionList;

class tvCriticalRegionListCtrl : public tvListCtrl {
public:
    enum Column { ColTitle, ColMin, ColMax, ColSize, ColStatus, ColColor, ColComment, ColumnCount };
    static constexpr int kBlinkPeriodMs = 500;
    static constexpr int kBlinkRenders = 11;

    tvCriticalRegionListCtrl(qmMetaTool* tool, QWidget* parent = nullptr);

    void CreateColumns();
    void FillAll();
    // Only the regions whose status equals the filter (unless it is "All Status").
    void FillFiltered();
    void Empty();
    void Deselect();
    // The row of the region at the list position is selected and scrolled to; it becomes the list's
    // selection (none when there is no such region).
    void SelectRegion(int index);
    void ShowSelectedRegion();
    void SetFilter(const std::string& text) { m_filter = text; }
    const std::string& GetFilter() const { return m_filter; }
    void GetRowRegions(std::vector<tvCriticalRegion*>& out) const;
    // The header's arrow on the column, as after a locate (bitmap 250).
    void MarkSortedColumn(int column);

    // The region of a row; null when its title names none.
    tvCriticalRegion* RegionOfRow(int row) const;
    int RowOfRegion(const tvCriticalRegion* region) const;
    int GetLastSelected() const { return m_lastSelected; }
    bool IsBlinking() const { return m_blink.isActive(); }
    static int BlinkTicks();

    // What a click, a header click, a press on a cell and a committed edit do (also the tests' entry).
    void OnRowClicked(int row, Qt::KeyboardModifiers modifiers);
    void OnColumnClicked(int column);
    // True when the press was the status or colour cell's and is handled.
    bool OnCellPressed(int row, int column);
    void StoreEdit(tvCriticalRegion* region, int column, const std::string& text);
    // Ends an open in-place edit; a valid text is stored in the region. False when none was committed.
    bool CommitEdit();
    // The context menu's Edit with the edit dialog's answers: empty texts leave the regions' own.
    void ApplyEdit(const std::string& status, const std::string& comment, bool colorChanged, uint32_t color);
    // Edit (menu "RMB Menu"): the edit dialog over the selected rows' regions, its answers applied.
    void OnEditCommand();
    // The popup with "Edit"; null when no row is selected.
    std::unique_ptr<QMenu> MakeContextMenu();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    tvICriticalRegionList* List() const;
    qmMetaDoc* Doc() const;
    void Fill(bool filtered);
    void SetRow(int row, tvCriticalRegion& region);
    void RebuildTitleMap();
    void StartBlink();
    void StopBlink();
    void OnBlinkTick();
    void RenderView();
    void ShowInView(tvCriticalRegion* region, const hvpexVec3& lookAlong);

    qmMetaTool* m_tool; // not owned
    std::string m_filter;
    int m_lastSelected = -1;
    QTimer m_blink;
    std::unordered_map<std::string, int> m_titleToIndex;
};
