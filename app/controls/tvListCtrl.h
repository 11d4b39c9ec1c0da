#pragma once
// A report-style list whose cells can be renamed in place and whose column headers show a sort arrow.

#include <QTableWidget>

#include <memory>
#include <string>
#include <vector>

class QLineEdit;
class tvSortHeader;
struct uiInputRecord;

class tvListCtrl : public QTableWidget {
public:
    explicit tvListCtrl(QWidget* parent = nullptr);
    // The edit goes before the list.
    ~tvListCtrl() override;

    // Column col with its header text; returns its index, -1 for a negative col.
    int InsertColumn(int col, const std::string& heading, int width = -1);
    // Inserts item i with the text in its first column (an index past the end appends); returns the new
    // index, or -1 with nothing added for a negative index or a list without columns.
    int InsertTextItem(int i, const std::string& text);
    // False, changing nothing, for a cell that does not exist.
    bool SetCellText(int item, int subItem, const std::string& text);
    std::string GetCellText(int item, int subItem) const;
    // False, changing nothing, for an unknown item. An edit of that item is cancelled.
    bool DeleteItem(int item);
    int GetItemCount() const { return rowCount(); }

    // The clicked column shows arrow bitmap 250, then 251 on the next update (the sort toggle flips each
    // time); every other column text only. Returns the bitmap id shown.
    int SetSortArrow(int column);
    // The arrow bitmap id a column shows, 0 for none.
    int SortArrowOf(int column) const;

    // An edit over the cell with its text selected and the focus; nothing for an item that does not exist.
    void BeginEdit(int item, int subItem, int maxLength);
    // Stores the text when it is a valid name and closes the edit; an empty name or the label of another
    // item shows its warning, keeps the edit open and gives false. False when no edit is open.
    bool EndEdit(std::string& text);
    // Closes the edit without storing; true when one was open.
    bool CancelEdit();
    bool IsEditing() const { return m_edit != nullptr; }
    int GetEditItem() const { return m_editItem; }
    int GetEditSubItem() const { return m_editSubItem; }
    QLineEdit* GetEdit() const { return m_edit.get(); }
    // For the owner's key handling: Enter ends the edit (EndEdit's answer in result and returned), Escape
    // cancels an open edit (true); anything else is not the list's (false).
    bool HandleEditKey(const uiInputRecord& input, std::string& text, bool& result);

    std::vector<std::string> Labels() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CloseEdit();

    tvSortHeader* m_header; // owned by the table
    std::unique_ptr<QLineEdit> m_edit;
    int m_editItem = -1;
    int m_editSubItem = -1;
    bool m_sortToggle = true;
};
