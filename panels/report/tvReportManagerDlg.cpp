/*
 * Shows the entries of a report store as list rows beside a preview, and carries edits, deletions
 * and publishing from the controls to the store. Row i of the list stands for entry i of the
 * store, and every handler finds its entry by row number, so both must change together. Selection
 * changes drive the preview and the Publish Selected button. Publishing goes through a replaceable
 * function that receives pointers to the store's own entries.
 */
#include "tvReportManagerDlg.h"

#include "tvImageCtrl.h"
#include "tvReportData.h"
#include "tvReportManagerList.h"
#include "tvReportPublish.h"
#include "tvReportStrings.h"

#include "uiMessageSink.h"

#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QVBoxLayout>

// An empty publish falls back to tvPublishReport, so m_publish can be called without a test.
tvReportManagerDlg::tvReportManagerDlg(tvReportStore& store, QWidget* parent, Publisher publish)
    : tvDialog(parent), m_store(store), m_publish(publish ? std::move(publish) : Publisher(tvPublishReport)) {
    tvRegisterReportStrings();
    setWindowTitle("Report Manager");
    m_list = new tvReportManagerList(this);
    m_list->setObjectName(QString::number(kListId));
    m_list->setMinimumSize(300, 220);
    m_preview = new tvImageCtrl(this);
    m_preview->setObjectName(QString::number(kImageId));
    m_preview->setFixedSize(240, 200);
    m_publishSelected = new QPushButton("Publish Selected", this);
    m_publishSelected->setObjectName(QString::number(kPublishSelectedId));
    m_publishAll = new QPushButton("Publish All", this);
    m_publishAll->setObjectName(QString::number(kPublishAllId));
    m_publishAll->setDefault(true);
    auto* close = new QPushButton("Close", this);
    close->setObjectName(QString::number(kCloseId));

    auto* top = new QHBoxLayout;
    top->addWidget(m_list, 1);
    top->addWidget(m_preview);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_publishSelected);
    buttons->addWidget(m_publishAll);
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(buttons);

    connect(m_publishSelected, &QPushButton::clicked, this, [this] { PublishSelected(); });
    connect(m_publishAll, &QPushButton::clicked, this, [this] { PublishAll(); });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    m_list->onCommit = [this](int row, int column, const std::string& text) { Commit(row, column, text); };
    m_list->onDelete = [this] { DeleteSelected(); };
    Fill();
    // Connected after Fill, so that inserting the rows does not run the handler on a half-filled
    // list.
    connect(m_list->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { SelectionChanged(); });
    // Selecting the first row gives the preview a picture from the start. The direct call below
    // also covers an empty list, where no selection signal comes to clear the preview and disable
    // the button.
    if (m_list->SelectedRows().empty() && m_list->GetItemCount() > 0) m_list->selectRow(0);
    SelectionChanged();
}

// Rows are inserted in store order, which sets up the match between row and entry number that the
// other methods use.
void tvReportManagerDlg::Fill() {
    for (int i = 0; i < m_store.Count(); ++i) {
        const tvReportEntry* entry = tvGetReportEntry(m_store, i);
        m_list->InsertTextItem(i, entry->m_title);
        m_list->SetCellText(i, 1, entry->m_remarks);
    }
}

// The preview needs exactly one selected row; with none or several it is cleared.
void tvReportManagerDlg::SelectionChanged() {
    const std::vector<int> rows = m_list->SelectedRows();
    if (rows.size() == 1)
        m_preview->SetImage(tvGetReportEntry(m_store, rows.front())->m_picture);
    else
        m_preview->ClearImage();
    // After a deletion the button follows the entries left until the user picks rows again.
    m_publishSelected->setEnabled(!rows.empty() || (m_afterDelete && m_store.HasEntry()));
}

// A row outside the store is ignored, because the entry lookup does no check of its own. Column 0
// is the title and any other column writes the remarks.
void tvReportManagerDlg::Commit(int row, int column, const std::string& text) {
    if (row < 0 || row >= m_store.Count()) return;
    tvReportEntry* entry = tvGetReportEntry(m_store, row);
    (column == 0 ? entry->m_title : entry->m_remarks) = text;
}

void tvReportManagerDlg::DeleteSelected() {
    const std::vector<int> rows = m_list->SelectedRows();
    if (rows.empty()) return;
    if (uiShowMessage(tvStrDeleteSelectedItems, uiButtons::YesNo, uiIcon::Question) != uiAnswer::Yes) return;
    // Goes from the last row to the first, so the numbers still to be handled stay valid. With
    // rows 1 and 3 selected, removing 1 first would turn 3 into 2 and the wrong entry would go.
    for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
        m_store.Remove(m_store.GetAt(*it));
        m_list->DeleteItem(*it);
    }
    m_afterDelete = true;
    // Run once more because m_afterDelete was set only after the rows were gone, and the state of
    // the button depends on it.
    SelectionChanged();
}

void tvReportManagerDlg::PublishAll() {
    m_publish(tvAllReportEntries(m_store));
}

// The entries are passed in list order, since SelectedRows sorts, whatever order the user picked
// them in. An empty selection publishes nothing.
void tvReportManagerDlg::PublishSelected() {
    std::vector<const tvReportEntry*> entries;
    for (int row : m_list->SelectedRows())
        entries.push_back(tvGetReportEntry(m_store, row));
    if (!entries.empty()) m_publish(entries);
}

void tvRunReportManager(tvReportStore& store, QWidget* parent) {
    // Needed here as well as in the dialog's constructor, because the message for an empty store
    // is shown before any dialog exists.
    tvRegisterReportStrings();
    if (!store.HasEntry()) {
        uiShowMessage(tvStrReportManagerEmpty);
        return;
    }
    tvReportManagerDlg dlg(store, parent);
    dlg.exec();
}
