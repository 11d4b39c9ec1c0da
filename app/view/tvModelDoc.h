#pragma once
// The document of one opened model as the tool framework knows it, with its model data: the loader's
// bodies, the scenes, the model information and the display mesh.

#include "CNativeTVDoc.h"
#include "tvModelDocument.h"

class tvModelDoc : public CNativeTVDoc {
public:
    tvModelDoc();
    tvModelDocument& Model() { return m_model; }
    // The model data of a document that has them; null for a plain document.
    static tvModelDocument* ModelOf(CNativeTVDoc* document) {
        auto* model = dynamic_cast<tvModelDoc*>(document);
        return model ? &model->Model() : nullptr;
    }
    void ApplyMeshValues(const tvMeshColorTable& table) override { m_model.QueueMeshValues(table); }
    tvDocumentInfo* GetDocumentInfo() override { return &m_model.Info(); }
    void SetMeshOpacity(float opacity) override {
        m_model.SetMeshOpacity(opacity);
        m_model.ReleaseMeshDisplayLists();
    }

private:
    tvModelDocument m_model;
};
