/*
 * Edits the status, colour and comment of critical regions in a form. The constructor fills the
 * widgets from its arguments; status and comment go back to the members only in accept, once the
 * comment has passed tvAcceptRegionComment, whereas a picked colour is stored at once. The getters
 * therefore describe a confirmed edit only after the dialog was accepted.
 */
#include "tvEditRegionDlg.h"

#include "tvInspectModels.h"

#include "uiColorDialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

tvEditRegionDlg::tvEditRegionDlg(int statusIndex, const std::string& comment, tvColorRef color,
                                 QWidget* parent)
    : tvDialog(parent), m_statusIndex(statusIndex), m_comment(comment), m_color(color) {
    setWindowTitle("Edit Region Settings");
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    m_status = new QComboBox(this);
    m_status->setObjectName("1299");
    // The empty entry takes index 0, so the combo box index equals the status index, which accept
    // relies on.
    m_status->addItem(QString());
    for (int i = 1; i <= 3; ++i)
        m_status->addItem(QString::fromStdString(tvRegionStatusText(i)));
    m_status->setCurrentIndex(statusIndex >= 0 && statusIndex <= 3 ? statusIndex : 0);
    m_colorButton = new QPushButton(this);
    m_colorButton->setObjectName("1300");
    m_commentEdit = new QLineEdit(QString::fromStdString(comment), this);
    m_commentEdit->setObjectName("1301");
    form->addRow("Status:", m_status);
    form->addRow("Color:", m_colorButton);
    form->addRow("Comment:", m_commentEdit);
    layout->addLayout(form);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &tvEditRegionDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &tvEditRegionDlg::reject);
    connect(m_colorButton, &QPushButton::clicked, this, &tvEditRegionDlg::PickColor);
    // With status 0 the button shows "..." instead of a colour until one is picked.
    if (statusIndex != 0)
        ShowColor();
    else
        m_colorButton->setText("...");
}

std::string tvEditRegionDlg::GetStatusText() const {
    return tvRegionStatusText(m_statusIndex);
}

void tvEditRegionDlg::ShowColor() {
    m_colorButton->setText(QString());
    const QColor c(tvRedOf(m_color), tvGreenOf(m_color), tvBlueOf(m_color));
    m_colorButton->setStyleSheet(QString("background-color: %1").arg(c.name()));
}

void tvEditRegionDlg::PickColor() {
    const std::optional<std::uint32_t> chosen = uiChooseColor(m_color);
    if (!chosen) return;
    m_color = static_cast<tvColorRef>(*chosen);
    // Set on any confirmed pick, even when the same colour is chosen again.
    m_colorChanged = true;
    ShowColor();
}

void tvEditRegionDlg::accept() {
    const std::string text = m_commentEdit->text().toStdString();
    // The user has already been told why; returning keeps the dialog open with the typed text and
    // leaves the members unchanged.
    if (!tvAcceptRegionComment(text)) return;
    m_statusIndex = m_status->currentIndex();
    m_comment = text;
    tvDialog::accept();
}
