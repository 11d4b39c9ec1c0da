/*
 * Asks for the status, colour and comment to give to one or several regions and keeps the answers
 * for the caller to read after OK. Status index 0 is the blank entry and also stands for several
 * regions at once. The colour is stored as soon as it is picked, status and comment when OK is
 * accepted. Both the colour choice and the running of the dialog can be replaced by a set
 * function; without one the Qt dialogs are used.
 */
#include "tvEditRegionDlg.h"

#include "tvButton.h"
#include "tvControlColors.h"
#include "tvCriticalStrings.h"
#include "uiMessageSink.h"
#include "uiStringTable.h"

#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QVBoxLayout>

#include <utility>

namespace {

// The order fixes the combo box indexes: entry i here is index i + 1 there, after the blank one.
constexpr int kStatusIds[] = {tvStrNotInspected, tvStrRelevant, tvStrIrrelevant};

tvColorChooser& Chooser() {
    static tvColorChooser chooser;
    return chooser;
}

tvEditRegionRunner& Runner() {
    static tvEditRegionRunner runner;
    return runner;
}

} // namespace

tvEditRegionDlg::tvEditRegionDlg(int statusIndex, const std::string& comment, tvColorRef colour,
                                 QWidget* parent)
    : tvDialog(parent), m_statusIndex(statusIndex), m_comment(comment), m_colour(colour) {
    tvRegisterCriticalStrings();
    setWindowTitle("Edit Region Settings");
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    m_status = new QComboBox(this);
    m_status->addItem(QString());
    for (int id : kStatusIds)
        m_status->addItem(QString::fromStdString(uiLoadString(id)));
    // An index outside 0 to 3 falls back to the blank entry.
    m_status->setCurrentIndex(statusIndex >= 0 && statusIndex <= 3 ? statusIndex : 0);
    form->addRow("Status:", m_status);
    // Several regions of different colours have none to show: the button says "..." until one is picked.
    m_colourButton = new tvButton(statusIndex != 0 ? QString() : QString("..."), this);
    m_colourButton->SetColor(statusIndex != 0 ? colour : tvRGB(192, 192, 192));
    m_colourButton->setMinimumSize(60, 24);
    form->addRow("Color:", m_colourButton);
    m_commentEdit = new QLineEdit(QString::fromStdString(comment), this);
    m_commentEdit->setMinimumWidth(240);
    form->addRow("Comment:", m_commentEdit);
    layout->addLayout(form);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, [this] { accept(); });
    connect(buttons, &QDialogButtonBox::rejected, this, [this] { reject(); });
    connect(m_colourButton, &QPushButton::clicked, this, [this] { OnChooseColor(); });
}

// Text that matches no status gives 0. The relevant text, at position 1 in the table, gives 2, and
// StatusText(2) leads back to it.
int tvEditRegionDlg::StatusIndex(const std::string& text) {
    tvRegisterCriticalStrings();
    for (int i = 0; i < 3; ++i)
        if (text == uiLoadString(kStatusIds[i])) return i + 1;
    return 0;
}

std::string tvEditRegionDlg::StatusText(int index) {
    tvRegisterCriticalStrings();
    return index >= 1 && index <= 3 ? uiLoadString(kStatusIds[index - 1]) : std::string();
}

void tvEditRegionDlg::OnChooseColor() {
    const std::optional<tvColorRef> chosen = tvChooseRegionColor(m_colour, this);
    // Cancelling keeps the old colour and leaves the changed flag alone. Any pick sets the flag,
    // even the same colour again.
    if (!chosen) return;
    m_colour = *chosen;
    m_colourChanged = true;
    m_colourButton->setText(QString());
    m_colourButton->SetColor(m_colour);
}

void tvEditRegionDlg::accept() {
    const std::string text = m_commentEdit->text().toStdString();
    // A comment as long as the limit is already refused, so the longest accepted one is a
    // character shorter. The dialog then stays open with status and comment not yet stored.
    if (static_cast<int>(m_commentEdit->text().size()) >= kCommentLimit) {
        uiShowMessage(tvStrCommentTooLong);
        return;
    }
    m_statusIndex = m_status->currentIndex();
    m_comment = text;
    tvDialog::accept();
}

// The previous chooser is returned so that the caller can put it back. Setting an empty one brings
// back the Qt colour dialog.
tvColorChooser tvSetRegionColorChooser(tvColorChooser chooser) {
    return std::exchange(Chooser(), std::move(chooser));
}

std::optional<tvColorRef> tvChooseRegionColor(tvColorRef initial, QWidget* parent) {
    if (Chooser()) return Chooser()(initial, parent);
    const QColor chosen = QColorDialog::getColor(tvToQColor(initial), parent);
    // QColorDialog reports a cancel as an invalid colour, passed on as no value.
    if (!chosen.isValid()) return std::nullopt;
    return tvFromQColor(chosen);
}

tvEditRegionRunner tvSetEditRegionRunner(tvEditRegionRunner runner) {
    return std::exchange(Runner(), std::move(runner));
}

bool tvRunEditRegionDialog(tvEditRegionDlg& dialog) {
    if (Runner()) return Runner()(dialog);
    return dialog.exec() == QDialog::Accepted;
}
