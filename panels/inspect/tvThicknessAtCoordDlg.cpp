/*
 * Shows the thickness a document reports for a typed point. OK runs accept, which parses the text,
 * asks the document and writes the formatted value into the result field, but does not end the
 * dialog, so several points can be tried in turn; Close ends it.
 */
#include "tvThicknessAtCoordDlg.h"

#include "tvInspectModels.h"

#include "CNativeTVApp.h"
#include "qmMetaDoc.h"
#include "qmMetaTool.h"
#include "tvNumberText.h"
#include "uiMessageSink.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

tvThicknessAtCoordDlg::tvThicknessAtCoordDlg(QWidget* parent, qmMetaDoc* doc) : tvDialog(parent), m_doc(doc) {
    setWindowTitle("Thickness at Coordinates");
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    m_coordinates = new QLineEdit(this);
    m_coordinates->setObjectName("1250");
    m_result = new QLineEdit(this);
    m_result->setObjectName("1227");
    m_result->setEnabled(false);
    form->addRow("Coordinates (x, y, z):", m_coordinates);
    form->addRow("Thickness:", m_result);
    layout->addLayout(form);
    auto* buttons = new QDialogButtonBox(this);
    m_ok = buttons->addButton(QDialogButtonBox::Ok);
    m_ok->setDefault(true);
    buttons->addButton("Close", QDialogButtonBox::RejectRole);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &tvThicknessAtCoordDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &tvThicknessAtCoordDlg::reject);
}

qmMetaDoc* tvThicknessAtCoordDlg::Document() const {
    // A document given to the constructor wins; otherwise the current tool's active one is looked
    // up afresh at each OK, and a missing app or tool gives null.
    if (m_doc) return m_doc;
    CNativeTVApp* app = tvGetApp();
    qmMetaTool* tool = app ? app->GetCurrentTool() : nullptr;
    return tool ? tool->GetActiveDoc() : nullptr;
}

void tvThicknessAtCoordDlg::accept() {
    // Text that does not parse leaves m_point and the shown result from the previous OK in place.
    if (!tvParseCoordinates(m_coordinates->text().toStdString(), m_point)) {
        uiShowMessageText(0, "Please enter the point as three numbers: x, y, z", uiButtons::Ok,
                          uiIcon::Information);
        return;
    }
    qmMetaDoc* doc = Document();
    // Without a document the field shows -1, formatted like any other value.
    const double value = doc ? doc->GetValueAt(m_point) : -1.0;
    m_result->setText(QString::fromStdString(tvFormatNumber(value)));
}
