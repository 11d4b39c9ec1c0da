/*
 * Shows the summary text above a table of ranges, areas and averages. The dialog computes nothing
 * itself: once its widgets exist, it asks the summary panel to fill them, and it keeps that
 * content until it closes.
 */
#include "tvResultTableDlg.h"

#include "tvPanelDlgSummary.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

tvResultTableDlg::tvResultTableDlg(tvPanelDlgSummary* summary, QWidget* parent) : tvDialog(parent) {
    setWindowTitle("Result Table");
    setWindowIcon(QApplication::windowIcon());
    auto* layout = new QVBoxLayout(this);
    auto* group = new QGroupBox("Summary", this);
    group->setObjectName("1110");
    auto* groupLayout = new QVBoxLayout(group);
    m_summary = new QLabel(group);
    m_summary->setObjectName("1111");
    m_summary->setTextFormat(Qt::PlainText);
    groupLayout->addWidget(m_summary);
    layout->addWidget(group);
    m_list = new QTreeWidget(this);
    m_list->setObjectName("1108");
    m_list->setRootIsDecorated(false);
    layout->addWidget(m_list);
    auto* buttons = new QDialogButtonBox(this);
    // The reject role makes the box emit rejected(), which is connected to reject() below.
    QPushButton* close = buttons->addButton("&Close", QDialogButtonBox::RejectRole);
    close->setObjectName("2");
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::rejected, this, &tvResultTableDlg::reject);
    // Columns and headers come from the panel too, so without one the list has no rows and no
    // titles of its own.
    if (summary) {
        summary->FillResultTable(m_list);
        summary->FillSummaryInto(m_summary);
    }
}
