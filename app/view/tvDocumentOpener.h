#pragma once
// The program's opening of model and exchange files: a document and its 3D view are made, the model is
// opened into them, and on success the view takes the main window's centre (the model shown before
// closes); a failed opening leaves what was open as it was.

#include "tv3DView.h"
#include "tvAppInterfaces.h"

#include <QPointer>

#include <memory>

class QWidget;
class tvModelDoc;

class tvDocumentOpener : public tvIDocumentOpener {
public:
    tvDocumentOpener();
    ~tvDocumentOpener() override;

    CNativeTVDoc* OpenDocumentFile(const std::string& path) override;
    CNativeTVDoc* NewDocument() override;

    tvModelDoc* GetDocument() const { return m_document.get(); }
    tv3DView* GetView() const { return m_view.data(); }

private:
    void CloseDocument();

    std::unique_ptr<tvModelDoc> m_document;
    QPointer<tv3DView> m_view; // the main window's centre; gone with the window
};
