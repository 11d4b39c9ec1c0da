#pragma once
// The base of every panel dialog: a dialog in the look-and-feel's colours that knows the tool document
// which made it (not owned) and puts itself into that document's side panel.

#include "qmMetaDoc.h"
#include "tvDialog.h"
#include "tvICollapsiblePanel.h"

#include <QKeyEvent>

template <class Interface> class tvPanelDlg : public tvDialog, public Interface {
public:
    tvPanelDlg(qmMetaDoc* document, int templateId) : m_document(document), m_templateId(templateId) {
        // A child page of the side panel, not a window of its own.
        setWindowFlags(Qt::Widget);
    }

    int AddToPanel(const std::string& caption, int bitmapId, int templateId) override {
        tvICollapsiblePanel* side = m_document ? m_document->GetSidePanel() : nullptr;
        return side ? side->AddSection(caption, bitmapId, this, templateId) : -1;
    }
    void Expand(bool expand) override {
        if (tvICollapsiblePanel* side = m_document ? m_document->GetSidePanel() : nullptr)
            side->ExpandSection(this, expand);
    }
    bool UpdateData(bool) override { return true; }

    qmMetaDoc* GetToolDocument() const { return m_document; }
    int GetTemplateId() const { return m_templateId; }

protected:
    // A page of the side panel is never closed: Escape does not reject it as it would a dialog.
    void keyPressEvent(QKeyEvent* event) override {
        if (event->key() == Qt::Key_Escape) {
            event->accept();
            return;
        }
        tvDialog::keyPressEvent(event);
    }

private:
    qmMetaDoc* m_document;
    int m_templateId;
};
