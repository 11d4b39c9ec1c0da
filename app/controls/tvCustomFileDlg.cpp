/*
 * Builds a file dialog with an extra check box and records the user's stylesheet choice. Both a
 * change of file type and the final confirmation are passed to m_choice, which decides whether the
 * box is enabled and what the result is.
 */
#include "tvCustomFileDlg.h"

#include "tvControlStrings.h"

#include "uiFileDialog.h"
#include "uiStringTable.h"

#include <QCheckBox>
#include <QGridLayout>

namespace {
constexpr int kCheckBoxId = 178;
constexpr int kExtraHeight = 10;
} // namespace

tvCustomFileDlg::tvCustomFileDlg(bool open, const std::string& defaultExtension, const std::string& fileName,
                                 unsigned flags, const std::string& filter, QWidget* parent)
    : QFileDialog(parent) {
    tvRegisterControlStrings();
    setOption(QFileDialog::DontUseNativeDialog); // the extra box needs Qt's own dialog
    setAcceptMode(open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    // The file must exist only when opening with that flag; when saving, a new name is always
    // allowed.
    setFileMode(open && (flags & uiFileMustExist) ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    // The Qt option has the opposite sense of the flag, hence the negation.
    setOption(QFileDialog::DontConfirmOverwrite, !(flags & uiOverwritePrompt));
    if (!defaultExtension.empty()) setDefaultSuffix(QString::fromStdString(defaultExtension));
    if (!filter.empty()) setNameFilter(QString::fromStdString(uiQtFilter(filter)));
    if (!fileName.empty()) selectFile(QString::fromStdString(fileName));

    m_checkBox = new QCheckBox(QString::fromStdString(uiLoadString(tvStrOpenUsingDefaultXsl)), this);
    // The name is the number as text, so the box can be looked up with findChild.
    m_checkBox->setObjectName(QString::number(kCheckBoxId));
    m_checkBox->setFont(font());
    m_checkBox->setChecked(true);
    // Below the file-type row, where the dialog has been made taller for it.
    if (auto* grid = qobject_cast<QGridLayout*>(layout()))
        grid->addWidget(m_checkBox, grid->rowCount(), 0, 1, grid->columnCount());
    resize(width(), height() + kExtraHeight);

    connect(this, &QFileDialog::filterSelected, this, [this] { OnTypeChanged(); });
    // The signal reports only later choices by the user, so the state for the initial type is set
    // here.
    OnTypeChanged();
}

int tvCustomFileDlg::SelectedFilterIndex() const {
    int index = nameFilters().indexOf(selectedNameFilter());
    // A dialog without filters, or with an unlisted one selected, counts as being on the first
    // type.
    return index < 0 ? 0 : index;
}

void tvCustomFileDlg::OnTypeChanged() {
    m_choice.TypeChanged(SelectedFilterIndex());
    m_checkBox->setEnabled(m_choice.IsBoxEnabled());
}

void tvCustomFileDlg::accept() {
    // Recorded before the base class runs, since that may close the dialog. If it refuses the file
    // name instead, the dialog stays open and the next attempt records the choice again.
    m_choice.Confirmed(SelectedFilterIndex(), m_checkBox->isChecked());
    QFileDialog::accept();
}
