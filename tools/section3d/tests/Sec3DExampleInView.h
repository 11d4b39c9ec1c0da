#pragma once
// The example part opened into a 240 x 180 3D view on a blue background, in an application whose 3D
// section tool is started on it; settings in a temporary folder. The window tests of the tool share it.

#include "CNativeTVApp.h"
#include "Sec3DDoc.h"
#include "Sec3DTool.h"
#include "tv3DView.h"
#include "tvModelDoc.h"
#include "tvQuietOpeningHost.h"
#include "tvRecordingParts.h"
#include "tvStandInTools.h"
#include "uiTempConfig.h"

#include <QTest>
#include <QWidget>

#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

struct Sec3DExampleInView {
    explicit Sec3DExampleInView(const std::string& tag)
        : folder(std::filesystem::temp_directory_path() / (tag + "-" + std::to_string(::getpid()))) {
        std::filesystem::create_directories(folder);
        tvQuietOpeningHost host;
        if (!doc.Model().OnOpenDocument(TAVRIN_EXAMPLES "/plate_with_hole.stl", host)) return;
        doc.SetPathName((folder / "plate_with_hole.stl").string());
        top.resize(240, 180);
        view = new tv3DView(&doc.Model(), &top);
        view->setGeometry(0, 0, 240, 180);
        top.show();
        if (!QTest::qWaitForWindowExposed(&top) || !view->InitialUpdate()) return;
        view->SetCustomBackground(tvRGB(20, 60, 200));
        view->SetToolDocument(&doc);
        doc.AddView(view);
        tvAppParts parts = tvRecordingParts(&log, &frame);
        parts.tools = tvStandInToolFactories();
        parts.tools[2] = [](CNativeTVApp* owner) { return std::make_unique<Sec3DTool>(owner); };
        app = std::make_unique<CNativeTVApp>(std::move(parts));
        if (!app->InitInstance({})) return;
        app->CreateToolDocs(&doc);
        frame->activeDocument = &doc;
        tool = app->FindTool("Section Thickness");
        app->StartTool(tool, Sec3DTool::kCmdStart);
        toolDoc = static_cast<Sec3DDoc*>(tool->GetActiveDoc());
        ok = toolDoc->IsRunning();
    }
    ~Sec3DExampleInView() {
        if (view) doc.RemoveView(view);
        if (app) app->RemoveToolDocs(&doc);
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
    Sec3DExampleInView(const Sec3DExampleInView&) = delete;
    Sec3DExampleInView& operator=(const Sec3DExampleInView&) = delete;

    uiTempConfig config;
    std::filesystem::path folder;
    tvModelDoc doc;
    QWidget top;
    tv3DView* view = nullptr; // child of top
    tvStepLog log;
    tvRecordingFrame* frame = nullptr;
    std::unique_ptr<CNativeTVApp> app;
    qmMetaTool* tool = nullptr;
    Sec3DDoc* toolDoc = nullptr;
    bool ok = false;
};
