/*
 * Shows the options sheet as a dialog and passes its buttons to tvOptionsSheet, which does the
 * real work. The tabs start as empty holders, and ShowPage fills a holder when its tab first
 * becomes current. The constructor takes the initial copies that reject puts back. After each
 * handler the window looks at HasXmlError and, if it is set, closes through EndOnError, leaving
 * the report to LoadSettings.
 */
#include "tvOptionsSheetWnd.h"

#include "tvColorBandPageWnd.h"
#include "tvControlColors.h"
#include "tvControlStrings.h"
#include "tvCriticalThicknessPageWnd.h"
#include "tvDisplayPageWnd.h"
#include "tvOptionsSheet.h"
#include "tvPreferencesPageWnd.h"
#include "tvSettingsStrings.h"
#include "tvStrings.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QStyleOptionTab>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {
// The order must match the cases in ShowPage, which picks the page window by tab index.
const char* const kPageTitles[4] = {"Preferences", "Color Band", "Critical Thickness", "Display"};

// Tabs drawn as the options sheet wants them: black text centred on the dialog background.
class tvOptionsTabBar : public QTabBar {
public:
    using QTabBar::QTabBar;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        const QColor background = tvToQColor(tvGetDialogBackgroundColor());
        painter.fillRect(rect(), background);
        for (int i = 0; i < count(); ++i) {
            const QRect r = tabRect(i);
            painter.fillRect(r.adjusted(1, 1, -1, 0), background);
            painter.setPen(i == currentIndex() ? Qt::black : Qt::darkGray);
            painter.drawRect(r.adjusted(0, 0, -1, -1));
            painter.setPen(Qt::black);
            // Titles are cut to 128 characters before drawing.
            painter.drawText(r, Qt::AlignCenter, tabText(i).left(128));
        }
    }
};

class tvOptionsTabWidget : public QTabWidget {
public:
    explicit tvOptionsTabWidget(QWidget* parent) : QTabWidget(parent) {
        // Qt wants a custom tab bar set before the first tab is added, so this belongs in the
        // constructor.
        setTabBar(new tvOptionsTabBar(this));
    }
};
} // namespace

tvOptionsSheetWnd::tvOptionsSheetWnd(tvOptionsSheet* sheet, QWidget* parent)
    : tvDialog(parent), m_sheet(sheet), m_tabs(new tvOptionsTabWidget(this)) {
    tvRegisterSettingsStrings();
    tvRegisterControlStrings();
    setWindowTitle(QString::fromStdString(sheet->GetTitle()));
    for (const char* title : kPageTitles) {
        auto* holder = new QWidget;
        auto* layout = new QVBoxLayout(holder);
        layout->setContentsMargins(0, 0, 0, 0);
        m_tabs->addTab(holder, QString::fromUtf8(title));
    }
    auto* load = new QPushButton(QString::fromStdString(tvLoadString(tvStrLoadSettings)), this);
    load->setObjectName(QStringLiteral("1371"));
    auto* saveAs = new QPushButton(QString::fromStdString(tvLoadString(tvStrSaveAs)), this);
    saveAs->setObjectName(QStringLiteral("1376"));
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("1"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(QString::fromStdString(tvLoadString(tvStrCancel)), this);
    cancel->setObjectName(QStringLiteral("2"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(load);
    buttons->addStretch(1);
    buttons->addWidget(saveAs);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* column = new QVBoxLayout(this);
    column->addWidget(m_tabs);
    column->addLayout(buttons);
    connect(load, &QPushButton::clicked, this, [this] { OnLoadSettings(); });
    connect(saveAs, &QPushButton::clicked, this, [this] { OnSaveAs(); });
    connect(ok, &QPushButton::clicked, this, &tvOptionsSheetWnd::accept);
    connect(cancel, &QPushButton::clicked, this, &tvOptionsSheetWnd::reject);
    // Connected only after the tabs are added: the first addTab already emits currentChanged,
    // which would build a page before the initial values are stored.
    connect(m_tabs, &QTabWidget::currentChanged, this, [this](int i) { ShowPage(i); });
    setTabOrder(m_tabs, load);
    setTabOrder(load, saveAs);
    setTabOrder(saveAs, ok);
    setTabOrder(ok, cancel);
    // Must precede any editing, since Cancel returns to exactly these copies.
    sheet->StoreInitialValues();
    ShowPage(0);
}

tvOptionsSheetWnd::~tvOptionsSheetWnd() {
    // The page windows tell their pages they are gone before the sheet's window goes.
    for (tvOptionsPageWnd*& w : m_windows) {
        // Deleting a child widget also removes it from its holder, so Qt does not delete it a
        // second time.
        delete w;
        w = nullptr;
    }
}

// Makes a page window at most once, so edits survive switching between tabs. For a page already
// made it returns early and does not select the tab. The same early return ends the nested call
// when setCurrentIndex below emits currentChanged.
void tvOptionsSheetWnd::ShowPage(int i) {
    if (i < 0 || i >= static_cast<int>(m_windows.size()) || m_windows[i]) return;
    QWidget* holder = m_tabs->widget(i);
    switch (i) {
    case 0:
        m_windows[i] = new tvPreferencesPageWnd(&m_sheet->Preferences(), holder);
        break;
    case 1:
        m_windows[i] = new tvColorBandPageWnd(&m_sheet->ColorBand(), holder);
        break;
    case 2:
        m_windows[i] = new tvCriticalThicknessPageWnd(&m_sheet->CriticalThickness(), holder);
        break;
    default:
        m_windows[i] = new tvDisplayPageWnd(&m_sheet->Display(), holder);
        break;
    }
    holder->layout()->addWidget(m_windows[i]);
    m_tabs->setCurrentIndex(i);
}

// Calls the base reject, not this class's own, so the window closes without restoring the initial
// values or rereading the path.
void tvOptionsSheetWnd::EndOnError() {
    QDialog::reject();
}

void tvOptionsSheetWnd::OnLoadSettings() {
    // The result is also true after an XML error; the title is then merely set again before the
    // window closes.
    if (m_sheet->OnLoadSettings()) setWindowTitle(QString::fromStdString(m_sheet->GetTitle()));
    if (m_sheet->HasXmlError()) EndOnError();
}

void tvOptionsSheetWnd::OnSaveAs() {
    if (m_sheet->OnSaveAs()) setWindowTitle(QString::fromStdString(m_sheet->GetTitle()));
    if (m_sheet->HasXmlError()) EndOnError();
}

void tvOptionsSheetWnd::accept() {
    const bool ok = m_sheet->OnOk();
    // Tested before ok, because OnOk returns true after an XML error and the dialog would end as
    // accepted.
    if (m_sheet->HasXmlError()) {
        EndOnError();
        return;
    }
    if (ok) QDialog::accept();
}

void tvOptionsSheetWnd::reject() {
    // Restores before closing, so the pages already hold their old values when RunSheet returns.
    m_sheet->RestoreInitialValues();
    QDialog::reject();
}
