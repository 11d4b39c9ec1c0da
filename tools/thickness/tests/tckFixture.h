#pragma once
// An application with the thickness checker as its first tool and one model whose bodies are analytic
// solids, in a temporary folder that holds the model's run record.

#include "CNativeTVApp.h"
#include "CNativeTVDoc.h"
#include "CNativeTVView.h"
#include "tckTestCamera.h"
#include "tckDoc.h"
#include "tckTool.h"
#include "tvToolTestParts.h"

#include "hvpexLibBody.h"
#include "hvpexLibrary.h"
#include "hvpexTestSolids.h"
#include "tvDisplayPrecision.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

class tckFixture : public ::testing::Test {
protected:
    void SetUp() override {
        tvSetDecimalPlaces(2);
        m_folder = std::filesystem::temp_directory_path() /
                   ("tcktool-" + std::to_string(::getpid()) + "-" +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(m_folder);
        std::filesystem::create_directories(m_folder);
        m_app = std::make_unique<CNativeTVApp>(
            tvToolTestParts(&m_log, &m_frame, tvToolSlot::Thickness, tvToolOf<tckTool>()));
        ASSERT_TRUE(m_app->InitInstance({}));
        m_doc.SetPathName((m_folder / "slab.tv").string());
        m_doc.AddView(&m_view);
    }
    void TearDown() override {
        m_app->RemoveToolDocs(&m_doc);
        m_app.reset();
        std::filesystem::remove_all(m_folder);
    }

    // A body at the next library position with the given id.
    hvpexLibBody* AddBody(const hvpexTest::Soup& soup, int id) {
        hvpexLibBody* body = m_doc.GetLibrary()->AddBody(id, nullptr, nullptr, 1.0);
        hvpexTest::FillBody(*body, soup);
        return body;
    }
    // Tool documents made, the model active.
    tckDoc* Open() {
        m_app->CreateToolDocs(&m_doc);
        m_frame->activeDocument = &m_doc;
        return static_cast<tckDoc*>(Tool()->GetActiveDoc());
    }
    qmMetaTool* Tool() const { return m_app->FindTool("Thickness Checker"); }
    void Run() { m_app->StartTool(Tool(), tckTool::kCmdRun); }
    std::string RunRecord() const {
        std::ifstream in(m_doc.GetPathName() + ".tcklog");
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    std::filesystem::path m_folder;
    tvStepLog m_log;
    tvRecordingFrame* m_frame = nullptr;
    std::unique_ptr<CNativeTVApp> m_app;
    CNativeTVDoc m_doc;
    tckTestView m_view;
};
