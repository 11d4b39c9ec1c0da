// The 3D view's print commands (print, preview, direct print) and the captured picture of its client area.

#include "tv3DView.h"

#include "CNativeTVApp.h"

#include <QImage>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>

void tv3DView::AddPrintCommands() {
    // The application's update decides whether printing is offered (not while regions are located).
    GetCommands().Add(tvCmdViewPrint, [this] { OnFilePrint(); });
    GetCommands().Add(tvCmdViewPrintPreview, [this] { OnFilePrintPreview(); });
    GetCommands().Add(tvCmdViewPrintDirect, [this] {
        QPrinter printer(QPrinter::HighResolution);
        Print(printer);
    });
}

void tv3DView::OnFilePrint() {
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog dialog(&printer, this);
    dialog.setMinMax(1, 1);
    if (dialog.exec() != QDialog::Accepted) return;
    ReleaseDisplayLists();
    Print(printer);
    ReleaseDisplayLists();
    Render();
}

void tv3DView::OnFilePrintPreview() {
    // A second request while a preview runs is ignored.
    if (m_printPreview) return;
    m_printPreview = true;
    CNativeTVApp* app = tvGetApp();
    tvIMainFrame* frame = app ? app->GetMainFrame() : nullptr;
    if (frame) {
        frame->DetachMenu();
        frame->HideAllBars();
    }
    QPrinter printer(QPrinter::HighResolution);
    QPrintPreviewDialog preview(&printer, this);
    connect(&preview, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter* p) {
        ReleaseDisplayLists();
        Print(*p);
    });
    preview.exec();
    m_printPreview = false;
    ReleaseDisplayLists();
    // The document menu and the first bars come back, then the current tool's.
    if (frame) {
        frame->ReloadDocumentMenu();
        frame->ShowBarList1();
    }
    if (app) app->ShowToolToolbar();
    Render();
}

void tv3DView::GetClientSize(int& width, int& height) const {
    width = this->width();
    height = this->height();
}

bool tv3DView::CaptureClient(int width, int height, QImage* out) {
    if (!out || width <= 0 || height <= 0) return false;
    const QImage frame = GrabFrame();
    if (frame.isNull()) return false;
    *out = frame.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return true;
}
