/*
 * Builds a headless application with the Section3D tool in its slot and gives tests the steps to
 * drive it. A test adds solids to the document's library, calls Open to make the tool documents
 * and set the active one, then Start to send the start command. Messages the tool shows collect in
 * the sink, and Ids reads them back in order.
 */
#pragma once
// The 3D section tool's headless tests: its application and a model of analytic solids.

#include "CNativeTVApp.h"
#include "CNativeTVDoc.h"
#include "Sec3DDoc.h"
#include "Sec3DTool.h"
#include "tckTestCamera.h"
#include "tvToolFixture.h"

#include "hvpexLibBody.h"
#include "hvpexLibrary.h"
#include "hvpexTestSolids.h"

#include <gtest/gtest.h>

#include <memory>

class Sec3DFixture : public tvToolFixture<tckTestView> {
protected:
    Sec3DFixture() : tvToolFixture(tvToolSlot::Section3D, tvToolOf<Sec3DTool>()) {}
    void SetUp() override {
        tvToolFixture::SetUp();
        m_doc.SetPathName("plates.tv");
    }

    // The soup comes in by value, so the caller's solid stays where it was.
    static hvpexTest::Soup Shifted(hvpexTest::Soup soup, const hvpexVec3& by) {
        for (auto& t : soup.triangles)
            for (auto& p : t)
                p += by;
        return soup;
    }
    hvpexLibBody* AddBody(const hvpexTest::Soup& soup) {
        hvpexLibrary* library = m_doc.GetLibrary();
        // The current count is the index, so bodies are numbered in the order a test adds them.
        hvpexLibBody* body = library->AddBody(library->GetBodyCount(), nullptr, nullptr, 1.0);
        hvpexTest::FillBody(*body, soup);
        return body;
    }
    // Tool documents made, the model active.
    Sec3DDoc* Open() {
        m_app->CreateToolDocs(&m_doc);
        m_frame->activeDocument = &m_doc;
        return static_cast<Sec3DDoc*>(Tool()->GetActiveDoc());
    }
    qmMetaTool* Tool() const { return m_app->FindTool("Section Thickness"); }
    void Start() { m_app->StartTool(Tool(), Sec3DTool::kCmdStart); }
    std::vector<int> Ids() const { return m_sink->ShownIds(); }
};
