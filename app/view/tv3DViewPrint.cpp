// The 3D view's print commands and the captured picture of its client area.

#include "tv3DView.h"

#include "CNativeTVApp.h"

#include <QImage>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>

namespace {
constexpr int kCmdPrint = 57607;
constexpr int kCmdPrintPreview = 57609;
} // namespace

void tv3DView::AddPrintCommands() {
    GetCommands().Add(kCmdPrint, [this] { OnFilePrint(); });
    GetCommands().Add(kCmdPrintPreview, [this] { OnFilePrintPreview(); });
}

void tv3DView::OnFilePrint() {
    QPrinter printer;
    QPrintDialog dialog(&printer, this);
    dialog.setMinMax(1, 1);
    if (dialog.exec() == QDialog::Accepted) Print(printer);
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
    QPrinter printer;
    QPrintPreviewDialog preview(&printer, this);
    connect(&preview, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter* p) { Print(*p); });
    preview.exec();
    m_printPreview = false;
    ReleaseDisplayLists();
    // The document menu and the first bars come back, then the current tool's.
    if (frame) {
        frame->ReloadDocumentMenu();
        frame->ShowBarList1();
    }
    if (app) app->ShowToolToolbar();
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
