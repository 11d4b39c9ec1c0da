/*
 * Builds the Color Band controls and moves values between them and tvColorBandPage. UpdateControls
 * copies the page's values out to the combo, the legend and the five rows; ExchangeFromControls
 * takes back just the check boxes, while the page asks for the count, the colours and the edit
 * texts through tvIColorBandWindow. A new interval count or a picked colour therefore stays in the
 * combo and the legend until the page reads it. Restore Defaults goes the other way: it changes
 * the page first and then shows the result.
 */
#include "tvColorBandPageWnd.h"

#include "tvColorBandStaticCtrl.h"
#include "tvSettingsStrings.h"
#include "uiMessageSink.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>

namespace {
// The order is that of the page's rows and of kColorBandRowControls, since one index r picks the
// label, the control ids and the values.
const char* const kRowLabels[kColorBandRows] = {
    "Thickness Checker - Ray Method", "Thickness Checker - Sphere Method",
    "2D Thickness at Section - Ray Method", "2D Thickness at Section - Sphere Method",
    "3D Thickness at Section"};
} // namespace

tvColorBandPageWnd::tvColorBandPageWnd(tvColorBandPage* page, QWidget* parent)
    : tvOptionsPageWnd(page, parent), m_page(page), m_intervals(Make<QComboBox>(1316)),
      m_legend(Make<tvColorBandStaticCtrl>(1318)) {
    // The base told the page of a plain page window; the page needs the legend's side as well.
    page->SetWindow(static_cast<tvIColorBandWindow*>(this));
    // The items are filled before the combo's signal is connected below, because the first item
    // added to an empty combo selects itself and would run OnIntervalsChanged.
    for (int i = kMinIntervals; i <= kMaxIntervals; ++i)
        m_intervals->addItem(QString::number(i));
    m_legend->setMinimumSize(60, 200);
    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("Intervals:"), this), 0, 0);
    grid->addWidget(m_intervals, 0, 1);
    grid->addWidget(m_legend, 1, 0, 1, 2);
    auto* restore = Make<QPushButton>(1333, QStringLiteral("Restore Defaults..."));
    grid->addWidget(restore, 2, 0, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Pre-defined"), this), 0, 3);
    grid->addWidget(new QLabel(QStringLiteral("Min Value"), this), 0, 4);
    grid->addWidget(new QLabel(QStringLiteral("Max Value"), this), 0, 5);
    auto* rows = new QGridLayout;
    for (int r = 0; r < kColorBandRows; ++r) {
        const tvColorBandRowControls& ids = kColorBandRowControls[r];
        m_checks[r] = Make<QCheckBox>(ids.checkId, QString::fromUtf8(kRowLabels[r]));
        m_min[r] = Make<QLineEdit>(ids.minId);
        m_max[r] = Make<QLineEdit>(ids.maxId);
        rows->addWidget(m_checks[r], r, 0);
        rows->addWidget(m_min[r], r, 1);
        rows->addWidget(m_max[r], r, 2);
        connect(m_checks[r], &QCheckBox::toggled, this, [this] { OnPredefinedChanged(); });
    }
    // The check boxes and edits have a grid of their own, which spans columns 3 to 5 beside the
    // legend and the restore button, beneath the three headings.
    grid->addLayout(rows, 1, 3, 2, 3);
    connect(m_intervals, &QComboBox::currentIndexChanged, this, [this] { OnIntervalsChanged(); });
    connect(restore, &QPushButton::clicked, this, [this] { OnRestoreDefaults(); });
    m_legend->installEventFilter(this);
    UpdateControls();
}

void tvColorBandPageWnd::UpdateControls() {
    // With its signals blocked the combo does not run OnIntervalsChanged; the legend gets its
    // count and colours from the page below.
    const QSignalBlocker block(m_intervals);
    // The items start at 1, so a count of 4 is index 3.
    m_intervals->setCurrentIndex(m_page->GetIntervalCount() - 1);
    m_legend->SetIntervalCount(m_page->GetIntervalCount());
    m_legend->SetColors(m_page->Colors());
    m_legend->update();
    for (int r = 0; r < kColorBandRows; ++r) {
        const tvColorBandRow& row = m_page->Row(r);
        m_checks[r]->setChecked(row.predefined != 0);
        m_min[r]->setText(QString::fromStdString(tvColorBandPage::FormatLimit(row.minValue)));
        m_max[r]->setText(QString::fromStdString(tvColorBandPage::FormatLimit(row.maxValue)));
    }
    // A check box signals just a change of state, so a row that was clear and stays clear would
    // keep its edits enabled without this call.
    OnPredefinedChanged();
}

// Each row is copied from the page first so that its Min and Max survive; only the flag comes from
// the window. Nothing can fail here, as the limit texts are checked by the page's ValidateRanges.
bool tvColorBandPageWnd::ExchangeFromControls() {
    for (int r = 0; r < kColorBandRows; ++r) {
        tvColorBandRow row = m_page->Row(r);
        row.predefined = m_checks[r]->isChecked() ? 1 : 0;
        m_page->SetRow(r, row);
    }
    return true;
}

int tvColorBandPageWnd::SelectedIntervalCount() const {
    return m_intervals->currentIndex() < 0 ? 0 : m_intervals->currentText().toInt();
}

std::vector<tvColorRef> tvColorBandPageWnd::LegendColors() const {
    return m_legend->GetColors();
}

void tvColorBandPageWnd::OnPredefinedChanged() {
    for (int r = 0; r < kColorBandRows; ++r) {
        m_min[r]->setEnabled(m_checks[r]->isChecked());
        m_max[r]->setEnabled(m_checks[r]->isChecked());
    }
}

// Redraws the legend for the chosen count as a preview and leaves the page's own count alone. A
// count of 0 means that the combo has no selection, and the legend then stays as it is.
void tvColorBandPageWnd::OnIntervalsChanged() {
    const int n = SelectedIntervalCount();
    if (n <= 0) return;
    m_legend->SetIntervalCount(n);
    m_legend->update();
}

void tvColorBandPageWnd::OnRestoreDefaults() {
    // The strings are registered before the question is asked by its id. An answer other than Yes
    // leaves the page and the controls untouched.
    tvRegisterSettingsStrings();
    if (uiShowMessage(tvStrRestoreDefaultsQuestion, uiButtons::YesNo, uiIcon::Warning) != uiAnswer::Yes)
        return;
    m_page->RestoreDefaults();
    m_legend->ResetBands(true, kDefaultIntervals);
    UpdateControls();
}

// The legend's mouse presses come here through the filter installed in the constructor. The
// position is relative to the legend, so its y alone tells which band to edit. The press is not
// swallowed: it goes on to the base class like other events.
bool tvColorBandPageWnd::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_legend && event->type() == QEvent::MouseButtonPress) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton) {
            m_legend->EditColorAt(static_cast<int>(mouse->position().y()));
            m_legend->update();
        }
    }
    return tvOptionsPageWnd::eventFilter(watched, event);
}
