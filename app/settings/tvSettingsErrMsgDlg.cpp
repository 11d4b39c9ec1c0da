/*
 * Puts up a message with three buttons and leaves the real work to the options sheet: Continue and
 * Load each call the sheet, and the dialog is accepted when that call reports success. After a
 * failed attempt it stays open, so another button can be tried. Cancel rejects it.
 */
#include "tvSettingsErrMsgDlg.h"

#include "tvOptionsSheet.h"
#include "tvSettingsStrings.h"
#include "tvStrings.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

tvSettingsErrMsgDlg::tvSettingsErrMsgDlg(tvOptionsSheet* sheet, QWidget* parent)
    : tvDialog(parent), m_sheet(sheet) {
    // Registration comes before the tvLoadString below, which looks up one of these texts by its
    // id.
    tvRegisterSettingsStrings();
    setWindowTitle(QStringLiteral("Access Failure"));
    auto* text = new QLabel(QString::fromStdString(tvLoadString(tvStrCouldNotLoadSettings)), this);
    text->setObjectName(QStringLiteral("1375"));
    text->setWordWrap(true);
    auto* buttons = new QHBoxLayout;
    const struct {
        int id;
        const char* label;
    } kButtons[] = {{1372, "Continue"}, {1373, "Load"}, {1374, "Cancel"}};
    for (const auto& b : kButtons) {
        auto* button = new QPushButton(QString::fromUtf8(b.label), this);
        button->setObjectName(QString::number(b.id));
        buttons->addWidget(button);
        // The id is copied into the lambda, because kButtons and b are gone once the constructor
        // returns.
        connect(button, &QPushButton::clicked, this, [this, id = b.id] {
            if (id == 1372)
                OnContinue();
            else if (id == 1373)
                OnLoad();
            else
                reject();
        });
    }
    auto* column = new QVBoxLayout(this);
    column->addWidget(text);
    column->addLayout(buttons);
}

void tvSettingsErrMsgDlg::OnContinue() {
    if (m_sheet->OnAccessContinue()) accept();
}

void tvSettingsErrMsgDlg::OnLoad() {
    if (m_sheet->OnAccessLoad()) accept();
}
