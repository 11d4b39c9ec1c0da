#pragma once
// The program's opening of model and exchange files: a document and its frame with the 3D view are made,
// the frame is the active one while the model is opened into them, and on success it takes the main
// window's centre (the model shown before closes); a failed opening leaves what was open as it was.

#include "CChildFrame.h"
#include "tv3DView.h"
#include "tvAppInterfaces.h"

#include <QPointer>

#include <memory>

class QWidget;
class tvModelDoc;
class tvOpenPartNotifyDlg;

class tvDocumentOpener : public tvIDocumentOpener {
public:
    tvDocumentOpener();
    ~tvDocumentOpener() override;

    CNativeTVDoc* OpenDocumentFile(const std::string& path) override;
    CNativeTVDoc* NewDocument() override;
    void CloseDocument(CNativeTVDoc* document) override;

    tvModelDoc* GetDocument() const { return m_document.get(); }
    tv3DView* GetView() const { return m_view.data(); }
    CChildFrame* GetFrame() const { return m_frame.data(); }
    // The "Opening Model..." dialog, made on first use.
    tvOpenPartNotifyDlg* GetOpeningDialog();

private:
    void CloseDocument();

    std::unique_ptr<tvModelDoc> m_document;
    QPointer<CChildFrame> m_frame; // the main window's centre; gone with the window
    QPointer<tv3DView> m_view;     // in the frame
    std::unique_ptr<tvOpenPartNotifyDlg> m_openingDialog;
};
