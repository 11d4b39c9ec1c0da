/*
 * Builds a dialog that previews the view beside its colour legend and, on OK, stores a new report
 * entry. The constructor lays out the widgets and has the legend and its labels built once from
 * the colour band; nothing refreshes them later. On OK the input is checked, then the preview is
 * captured as the entry's picture, then the dialog closes and the entry is filled and handed to
 * the store. Locate mode skips both the legend and the capture.
 */
#include "tvReportAddAnalysisDlg.h"

#include "tvColorBandStaticCtrl.h"
#include "tvDisplayPrecision.h"
#include "tvIPanelDlgColorBand.h"
#include "tvImageCtrl.h"
#include "tvReportBitmap.h"
#include "tvReportData.h"
#include "tvReportStrings.h"
#include "tvReportTitleCheck.h"
#include "tvReportXml.h"

#include "uiMessageSink.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace {

// Preview layout in pixels: the legend with its labels on the left, the view to its right.
constexpr int kPreviewWidth = 400, kPreviewHeight = 260;
// The view starts at x = 400 - 240 - 10 = 150 when a legend is shown, which leaves the space from
// 82 to 150 for the value labels.
constexpr int kLegendX = 60, kLegendY = 20, kLegendWidth = 22, kLegendHeight = 220;
constexpr int kImageWidth = 240, kImageHeight = 220;
constexpr int kPercentLeft = 54, kPercentRight = 4;

std::vector<std::string> StoreTitles(const tvReportStore& store) {
    std::vector<std::string> titles;
    for (int i = 0; i < store.Count(); ++i)
        titles.push_back(tvGetReportEntry(store, i)->m_title);
    return titles;
}

} // namespace

// The store and the source are kept as references and used on OK, so both must outlive the dialog.
// Of the legend data only the locate flag is kept; its band pointer is not needed after
// construction.
tvReportAddAnalysisDlg::tvReportAddAnalysisDlg(QImage viewBitmap, tvReportStore& store,
                                               const tvReportSource& source,
                                               const tvReportLegendSource& legend, QWidget* parent)
    : tvDialog(parent), m_viewBitmap(std::move(viewBitmap)), m_store(store), m_source(source),
      m_locateMode(legend.locateMode) {
    tvRegisterReportStrings();
    setWindowTitle("Add Analysis to Report");
    m_title = new QLineEdit(QString::fromStdString(tvDefaultReportTitle()), this);
    m_title->setObjectName(QString::number(kTitleId));
    m_remarks = new QPlainTextEdit(this);
    m_remarks->setObjectName(QString::number(kRemarksId));
    m_remarks->setFixedHeight(70);
    m_preview = new QWidget(this);
    m_preview->setObjectName(QString::number(kPreviewId));
    m_preview->setFixedSize(kPreviewWidth, kPreviewHeight);
    m_preview->setAutoFillBackground(true);
    m_legend = new tvColorBandStaticCtrl(m_preview);
    m_legend->setObjectName(QString::number(kLegendId));
    m_legend->setGeometry(kLegendX, kLegendY, kLegendWidth, kLegendHeight);
    m_image = new tvImageCtrl(m_preview);
    m_image->setObjectName(QString::number(kImageId));
    m_image->setGeometry(kPreviewWidth - kImageWidth - 10, kLegendY, kImageWidth, kImageHeight);

    auto* form = new QFormLayout;
    form->addRow("Title", m_title);
    form->addRow("Remarks", m_remarks);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    // accept is virtual, so this connection through the base class still runs the override below
    // with its input check.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_preview);
    layout->addLayout(form);
    layout->addWidget(buttons);

    if (m_locateMode) {
        // No legend: the view takes the left of the preview.
        m_legend->hide();
        m_image->move(10, kLegendY);
    } else {
        BuildLegend(legend);
    }
    m_image->SetImage(m_viewBitmap);
}

// Fills the legend control and places the labels around it. The value labels stand to its right
// and the percentages, if there are any, to its left.
void tvReportAddAnalysisDlg::BuildLegend(const tvReportLegendSource& legend) {
    const tvIPanelDlgColorBand* bands = legend.bands;
    if (!bands) {
        // No colour band to show: the view takes the left of the preview, as in locate mode.
        m_legend->hide();
        m_image->move(10, kLegendY);
        return;
    }
    const int places = tvGetDecimalPlaces();
    std::vector<double> values;
    std::vector<double> percents;
    // Here the legend has just two fields, labelled with the minimum and the maximum, and no
    // percentages.
    if (legend.showOutsideRange) {
        m_legend->ResetBands(true, 2);
        double lo = 0, hi = 0;
        bands->GetMin(lo);
        bands->GetMax(hi);
        values = {lo, hi};
    } else {
        const int n = bands->GetBandCount();
        m_legend->ResetBands(bands->IsDiscrete(), n);
        for (int i = 0; i < n; ++i) {
            double lower = 0, upper = 0;
            bands->GetBandRange(i, lower, upper);
            values.push_back(lower);
            // A band adds its lower bound and the last one also its upper, so n bands give n + 1
            // values: 0-1, 1-2 and 2-3 become 0, 1, 2, 3.
            if (i + 1 == n) values.push_back(upper);
        }
        const double total = bands->GetTotalArea();
        // A zero total would divide by zero, so the percentages are then left out. A share of 25
        // in a total of 200 gives 12.5.
        if (!legend.sectionAnalysis && total > 0)
            for (int i = 0; i < n; ++i)
                percents.push_back(bands->GetBandShare(i) * 100.0 / total);
    }
    std::vector<tvColorRef> colors;
    // The count comes from the control after ResetBands, so there is one colour per interval it
    // really has. The casts cut off fractions.
    for (int i = 0; i < m_legend->GetIntervalCount(); ++i) {
        double rgb[3];
        bands->GetBandColor(i, rgb);
        colors.push_back(tvRGB(static_cast<int>(rgb[0]), static_cast<int>(rgb[1]), static_cast<int>(rgb[2])));
    }
    if (!colors.empty()) m_legend->SetColors(colors);
    m_legend->setCursor(Qt::ArrowCursor); // a picture here, not a colour editor

    const int labelHeight = kLegendHeight / 10;
    // The width grows with the decimal places: 45 pixels for two, 60 for five, which ends at 147,
    // just before the view.
    const int left = kLegendX + kLegendWidth + 5, width = 5 * places + 35;
    const int count = static_cast<int>(values.size());
    for (int i = 0; i < count; ++i) {
        auto* label = new QLabel(
            QString::fromStdString(tvReportFixed(values[static_cast<size_t>(i)], places)), m_preview);
        int centre;
        // Two-field labels sit in the middle of each half, at 20 + 55 = 75 and 20 + 165 = 185.
        // Otherwise the first label is pushed down to 31 so that it does not rise above the
        // legend, and the others are centred on their band edges: with four bands the second is at
        // 75. The division is reached only for i > 0, so count - 1 is at least 1.
        if (legend.showOutsideRange)
            centre = kLegendY + kLegendHeight * (i == 0 ? 1 : 3) / 4;
        else if (i == 0)
            centre = kLegendY + labelHeight / 2;
        else
            centre = kLegendY + i * kLegendHeight / (count - 1);
        label->setGeometry(left, centre - labelHeight / 2, width, labelHeight);
        m_valueLabels.push_back(label);
    }
    const int n = static_cast<int>(percents.size());
    for (int i = 0; i < n; ++i) {
        QString text = QString::fromStdString(tvReportFixed(percents[static_cast<size_t>(i)], 2) + "%");
        auto* label = new QLabel(text, m_preview);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // The middle of band i, multiplied before dividing to keep the rounding error below one
        // pixel: with four bands the first is at 20 + 220 / 8 = 47.
        const int centre = kLegendY + (2 * i + 1) * kLegendHeight / (2 * n);
        label->setGeometry(kLegendX - kPercentLeft, centre - labelHeight / 2, kPercentLeft - kPercentRight,
                           labelHeight);
        m_percentLabels.push_back(label);
    }
}

// The steps that can refuse come first and return with the dialog still open, so the user can
// correct the input or cancel.
void tvReportAddAnalysisDlg::accept() {
    const std::string title = m_title->text().toStdString();
    const std::string remarks = m_remarks->toPlainText().toStdString();
    // A non-zero result is the id of the message to show.
    if (int id = tvCheckReportInput(title, remarks, StoreTitles(m_store))) {
        uiShowMessage(id);
        return;
    }
    QImage picture = m_viewBitmap;
    if (!m_locateMode) {
        // The preview as it stands on the screen: legend, labels and view.
        if (!tvCaptureViewBitmap(m_preview, m_preview->width(), m_preview->height(), &picture)) return;
    }
    tvDialog::accept();
    // Advanced only once the entry is certain to be made, so a cancelled or refused dialog uses up
    // no number.
    tvAdvanceAnalysisCounter();
    auto entry = std::make_unique<tvReportEntry>(title, remarks, std::move(picture));
    // Filled before it is added, so the store receives a complete entry. The source is read at
    // this moment, not when the dialog opened.
    entry->Fill(m_source);
    m_store.Add(std::move(entry));
}
