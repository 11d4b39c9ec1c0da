/*
 * Builds the summary section and fills both its own label and the widgets of the result table. The
 * texts come from the tool document, formatted with the decimal places and unit in force at the
 * time of the call, so a later change shows only after another fill. The button opens the table as
 * a modal dialog, which calls back into this panel for its contents.
 */
#include "tvPanelDlgSummary.h"

#include "tvResultTableDlg.h"
#include "tvSummaryStrings.h"
#include "tvSummaryText.h"

#include "tvDisplayPrecision.h"
#include "tvProgramInfo.h"
#include "tvStrings.h"

#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <new>

tvPanelDlgSummary::tvPanelDlgSummary(qmMetaDoc* doc) : tvPanelDlg(doc, kSummaryPanelTemplate) {
    // Must come before the tool tip below is loaded from the string table.
    tvRegisterSummaryStrings();
    auto* layout = new QVBoxLayout(this);
    auto* frame = new QFrame(this);
    frame->setFrameShape(QFrame::StyledPanel);
    auto* frameLayout = new QVBoxLayout(frame);
    m_text = new QLabel(frame);
    m_text->setObjectName("1023");
    // Plain text keeps the tabs and line breaks of the summary, which rich text would fold into
    // spaces.
    m_text->setTextFormat(Qt::PlainText);
    m_text->setWordWrap(false);
    frameLayout->addWidget(m_text);
    layout->addWidget(frame);
    m_table = new QPushButton(">>", this);
    m_table->setObjectName("1165");
    m_table->setToolTip(QString::fromStdString(tvLoadString(tvStrShowResultTable)));
    layout->addWidget(m_table, 0, Qt::AlignRight);
    connect(m_table, &QPushButton::clicked, this, &tvPanelDlgSummary::ShowResultTable);
    ClearSummary();
}

void tvPanelDlgSummary::ClearSummary() {
    m_text->setText(kEmptySummary);
}

void tvPanelDlgSummary::FillSummary() {
    ClearSummary();
    FillSummaryInto(m_text);
}

void tvPanelDlgSummary::FillSummaryInto(QLabel* target) {
    // The document is dereferenced here, so filling needs a panel made with a non-null one.
    target->setText(
        QString::fromStdString(tvSummaryText(*GetToolDocument(), tvGetDecimalPlaces(), tvGetUnitName())));
}

void tvPanelDlgSummary::FillResultTable(QTreeWidget* list) {
    const tvResultTable table = tvBuildResultTable(*GetToolDocument(), tvGetDecimalPlaces(), tvGetUnitName());
    list->clear();
    list->setColumnCount(static_cast<int>(table.columns.size()));
    QStringList titles;
    for (const tvResultColumn& c : table.columns)
        titles << QString::fromStdString(c.title);
    list->setHeaderLabels(titles);
    for (int i = 0; i < static_cast<int>(table.columns.size()); ++i)
        list->setColumnWidth(i, table.columns[static_cast<size_t>(i)].width);
    for (const auto& row : table.rows) {
        // Constructing the item with the list as parent appends it and gives the list ownership.
        auto* item = new QTreeWidgetItem(list);
        for (int i = 0; i < 3; ++i)
            item->setText(i, QString::fromStdString(row[static_cast<size_t>(i)]));
    }
}

void tvPanelDlgSummary::ShowResultTable() {
    m_table->hide();
    {
        // The dialog borrows this panel to fill itself. The inner scope destroys it before the
        // button is shown again.
        tvResultTableDlg dialog(this);
        dialog.exec();
    }
    m_table->show();
}

void tvNewPanelDlgSummary(tvIPanelDlgSummary** out, qmMetaDoc* doc) {
    if (out) *out = new (std::nothrow) tvPanelDlgSummary(doc);
}
