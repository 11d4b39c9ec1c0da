#pragma once
// The program's opening of model and exchange files: a document and its 3D view are made, the model is
// opened into them, and on success the view takes the main window's centre (the model shown before
// closes); a failed opening leaves what was open as it was.

#include "tvAppInterfaces.h"

#include <memory>

class QWidget;
class tv3DView;
class tvModelDoc;

class tvDocumentOpener : public tvIDocumentOpener {
public:
    tvDocumentOpener();
    ~tvDocumentOpener() override;

    CNativeTVDoc* OpenDocumentFile(const std::string& path) override;
    CNativeTVDoc* NewDocument() override;

    tvModelDoc* GetDocument() const { return m_document.get(); }
    tv3DView* GetView() const { return m_view; }

private:
    void CloseDocument();

    std::unique_ptr<tvModelDoc> m_document;
    tv3DView* m_view = nullptr; // child of the main window, or owned here before it is placed
};
