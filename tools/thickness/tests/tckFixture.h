#pragma once
// The thickness checker's headless tests: its application and one model whose bodies are analytic solids,
// in a temporary folder that holds the model's run record.

#include "CNativeTVApp.h"
#include "CNativeTVDoc.h"
#include "CNativeTVView.h"
#include "tckTestCamera.h"
#include "tckDoc.h"
#include "tckTool.h"
#include "tvToolFixture.h"

#include "hvpexLibBody.h"
#include "hvpexLibrary.h"
#include "hvpexTestSolids.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

class tckFixture : public tvToolFixture<tckTestView> {
protected:
    tckFixture() : tvToolFixture(tvToolSlot::Thickness, tvToolOf<tckTool>()) {}
    void SetUp() override {
        tvToolFixture::SetUp();
        if (HasFatalFailure()) return;
        m_folder = std::filesystem::temp_directory_path() /
                   ("tcktool-" + std::to_string(::getpid()) + "-" +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(m_folder);
        std::filesystem::create_directories(m_folder);
        m_doc.SetPathName((m_folder / "slab.tv").string());
    }
    void TearDown() override {
        tvToolFixture::TearDown();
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
};
