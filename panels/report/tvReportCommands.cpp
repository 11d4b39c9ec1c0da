/*
 * Builds and runs the dialog that adds an analysis of the active model to its report. The drawn
 * view is scaled to the report picture, the legend is read from the current tool's document, and
 * both go into a dialog that carries its own source for reading the program. Each early exit
 * returns a null dialog, which the run function turns into false.
 */
#include "tvReportCommands.h"

#include "CNativeTVApp.h"
#include "CNativeTVDoc.h"
#include "qmMetaDoc.h"
#include "qmMetaTool.h"
#include "tvReportAddAnalysisDlg.h"
#include "tvReportAppSource.h"
#include "tvReportBitmap.h"
#include "tvReportStrings.h"

#include "uiMessageSink.h"

namespace {

// The dialog reads the program through this source for as long as it lives.
class tvOwningAddDialog : public tvReportAddAnalysisDlg {
public:
    // The base class is built first, while source still owns the object, so *source is valid
    // there. Moving the pointer into m_source afterwards leaves the object at the same address,
    // and the base's reference stays good.
    tvOwningAddDialog(std::unique_ptr<tvReportAppSource> source, QImage picture, tvReportStore& store,
                      const tvReportLegendSource& legend, QWidget* parent)
        : tvReportAddAnalysisDlg(std::move(picture), store, *source, legend, parent),
          m_source(std::move(source)) {}

private:
    std::unique_ptr<tvReportAppSource> m_source;
};

} // namespace

std::unique_ptr<tvReportAddAnalysisDlg> tvMakeAddToReportDialog(CNativeTVApp& app, const QImage& viewClient,
                                                                QWidget* parent) {
    tvRegisterReportStrings();
    CNativeTVDoc* document = app.GetActiveDocument();
    if (!document) return nullptr;
    int width = 0, height = 0;
    QImage picture;
    // An 820 x 615 view gives 410 x 307, the half pixel dropped.
    if (!tvReportPictureSize(viewClient.width(), viewClient.height(), &width, &height)) {
        uiShowMessage(tvStrErrorGeneratingView);
        return nullptr;
    }
    if (!tvCaptureViewBitmap(viewClient, width, height, &picture)) return nullptr;
    tvReportLegendSource legend;
    legend.locateMode = app.IsLocateMode();
    // Without a tool or tool document, the legend keeps its defaults except for locateMode, which
    // comes from the application.
    if (qmMetaDoc* toolDoc = app.GetCurrentTool() ? app.GetCurrentTool()->GetActiveDoc() : nullptr) {
        legend.bands = toolDoc->GetColorBandPanel();
        legend.showOutsideRange = toolDoc->GetShowOutsideRange();
        legend.sectionAnalysis = toolDoc->IsSectionAnalysis();
    }
    return std::make_unique<tvOwningAddDialog>(std::make_unique<tvReportAppSource>(app), std::move(picture),
                                               document->GetReportStore(), legend, parent);
}

bool tvRunAddToReport(CNativeTVApp& app, const QImage& viewClient, QWidget* parent) {
    auto dlg = tvMakeAddToReportDialog(app, viewClient, parent);
    return dlg && dlg->exec() == QDialog::Accepted;
}
