#pragma once
// The program's two report commands on the active model: Add to Report (tvCmdAddToReport) and Report
// Manager (tvCmdReportManager, tvRunReportManager in tvReportManagerDlg.h).

#include <QImage>

#include <memory>

class CNativeTVApp;
class QWidget;
class tvReportAddAnalysisDlg;
class tvReportAppSource;

// The Add Analysis dialog for the active model: viewClient (the active 3D view's client area as drawn)
// scaled to 410 pixels wide, the legend from the current tool's document. Null without an active model,
// or after "Error while generating view of the model" for an empty view.
std::unique_ptr<tvReportAddAnalysisDlg> tvMakeAddToReportDialog(CNativeTVApp& app, const QImage& viewClient,
                                                                QWidget* parent = nullptr);
// Add to Report: runs that dialog; true when an entry was added.
bool tvRunAddToReport(CNativeTVApp& app, const QImage& viewClient, QWidget* parent = nullptr);
