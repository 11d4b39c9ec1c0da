#pragma once
// "Add Analysis to Report": a preview of the view with its colour legend, a title and remarks; OK adds
// a filled entry to the model's report store.

#include "tvDialog.h"

#include <QImage>

#include <vector>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class tvColorBandStaticCtrl;
class tvIPanelDlgColorBand;
class tvImageCtrl;
class tvReportSource;
class tvReportStore;

// How the legend preview is made: the current tool document's colour band and display state.
struct tvReportLegendSource {
    const tvIPanelDlgColorBand* bands = nullptr; // null: no legend
    bool showOutsideRange = false;
    bool sectionAnalysis = false;
    bool locateMode = false;
};

class tvReportAddAnalysisDlg : public tvDialog {
public:
    enum ControlId {
        kTitleId = 1277,
        kRemarksId = 1276,
        kImageId = 1319,
        kLegendId = 1320,
        kPreviewId = 1323
    };

    // The view picture is kept by value; on OK it (or the preview's capture) goes into the new entry.
    tvReportAddAnalysisDlg(QImage viewBitmap, tvReportStore& store, const tvReportSource& source,
                           const tvReportLegendSource& legend, QWidget* parent = nullptr);

    QLineEdit* TitleEdit() const { return m_title; }
    QPlainTextEdit* RemarksEdit() const { return m_remarks; }
    QWidget* PreviewArea() const { return m_preview; }
    tvColorBandStaticCtrl* Legend() const { return m_legend; }
    tvImageCtrl* Image() const { return m_image; }
    const std::vector<QLabel*>& ValueLabels() const { return m_valueLabels; }
    const std::vector<QLabel*>& PercentLabels() const { return m_percentLabels; }

    void accept() override;

private:
    void BuildLegend(const tvReportLegendSource& legend);

    QImage m_viewBitmap;
    tvReportStore& m_store;
    const tvReportSource& m_source;
    bool m_locateMode;
    QLineEdit* m_title;
    QPlainTextEdit* m_remarks;
    QWidget* m_preview;
    tvColorBandStaticCtrl* m_legend;
    tvImageCtrl* m_image;
    std::vector<QLabel*> m_valueLabels;   // children of the preview
    std::vector<QLabel*> m_percentLabels; // children of the preview
};
