#pragma once
// An application with the 3D section tool in its place and one model of analytic solids; messages are
// recorded and the settings live in a temporary folder.

#include "CNativeTVApp.h"
#include "CNativeTVDoc.h"
#include "Sec3DDoc.h"
#include "Sec3DTool.h"
#include "tckTestCamera.h"
#include "tvToolTestParts.h"
#include "uiTempConfig.h"

#include "hvpexLibBody.h"
#include "hvpexLibrary.h"
#include "hvpexTestSolids.h"
#include "tvDisplayPrecision.h"
#include "uiMessageSink.h"

#include <gtest/gtest.h>

#include <memory>

class Sec3DFixture : public ::testing::Test {
protected:
    void SetUp() override {
        tvSetDecimalPlaces(2);
        auto sink = std::make_unique<uiScriptedMessageSink>();
        m_sink = sink.get();
        m_previous = uiSetMessageSink(std::move(sink));
        m_app = std::make_unique<CNativeTVApp>(
            tvToolTestParts(&m_log, &m_frame, tvToolSlot::Section3D, tvToolOf<Sec3DTool>()));
        ASSERT_TRUE(m_app->InitInstance({}));
        m_doc.SetPathName("plates.tv");
        m_doc.AddView(&m_view);
    }
    void TearDown() override {
        m_app->RemoveToolDocs(&m_doc);
        m_app.reset();
        uiSetMessageSink(std::move(m_previous));
    }

    static hvpexTest::Soup Shifted(hvpexTest::Soup soup, const hvpexVec3& by) {
        for (auto& t : soup.triangles)
            for (auto& p : t)
                p += by;
        return soup;
    }
    hvpexLibBody* AddBody(const hvpexTest::Soup& soup) {
        hvpexLibrary* library = m_doc.GetLibrary();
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

    uiTempConfig m_config;
    tvStepLog m_log;
    tvRecordingFrame* m_frame = nullptr;
    std::unique_ptr<CNativeTVApp> m_app;
    CNativeTVDoc m_doc;
    tckTestView m_view;
    uiScriptedMessageSink* m_sink = nullptr;
    std::unique_ptr<uiMessageSink> m_previous;
};
