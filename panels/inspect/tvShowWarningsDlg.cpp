/*
 * Asks a yes/no question and records whether it should be asked again. Both buttons go through
 * Answer, which stores the box's state under the key and then ends the dialog with the matching
 * result.
 */
#include "tvShowWarningsDlg.h"

#include "tvWarnings.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

namespace {
// Applied in the constructor, so two keys that differ only after the 99th character share one
// stored choice.
constexpr size_t kMaxKeyChars = 99;
}

tvShowWarningsDlg::tvShowWarningsDlg(const std::string& message, const std::string& key, QWidget* parent)
    : tvDialog(parent), m_key(key.substr(0, kMaxKeyChars)) {
    setWindowTitle("Warning");
    setWindowIcon(QApplication::style()->standardIcon(QStyle::SP_MessageBoxWarning));
    auto* layout = new QVBoxLayout(this);
    m_message = new QLabel(QString::fromStdString(message), this);
    m_message->setObjectName("1189");
    m_message->setWordWrap(true);
    QFont font = m_message->font();
    font.setStyleHint(QFont::Decorative);
    m_message->setFont(font);
    layout->addWidget(m_message);
    m_doNotShow = new QCheckBox("Do not show again", this);
    m_doNotShow->setObjectName("1190");
    layout->addWidget(m_doNotShow);
    auto* row = new QHBoxLayout;
    m_yes = new QPushButton("&Yes", this);
    m_no = new QPushButton("&No", this);
    row->addStretch();
    row->addWidget(m_yes);
    row->addWidget(m_no);
    layout->addLayout(row);
    connect(m_yes, &QPushButton::clicked, this, [this] { Answer(true); });
    connect(m_no, &QPushButton::clicked, this, [this] { Answer(false); });
    m_no->setDefault(true);
    move(80, 250);
    // Posted to the event loop instead of done here, where the dialog is not yet shown.
    QTimer::singleShot(0, m_no, [this] { m_no->setFocus(); });
}

void tvShowWarningsDlg::Answer(bool yes) {
    // Stored for Yes and No alike, and also when the box is unticked, which enables the warning
    // again.
    tvStoreWarningChoice(m_key, m_doNotShow->isChecked());
    if (yes)
        accept();
    else
        reject();
}
