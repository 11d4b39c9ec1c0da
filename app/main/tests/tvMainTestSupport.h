#pragma once
// The program started for a test: the real main frame and the program's parts, a scripted message sink,
// and commands run with the modal dialog they open looked at.

#include "CMainFrame.h"
#include "tvMethodDialogWnd.h"
#include "tvProgram.h"
#include "uiMessageSink.h"

#include <QApplication>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

// Runs the command on the frame's route and hands the modal dialog it opens to inspect (null when it opens
// none), which then closes it.
template <typename Dialog>
void RunWithModal(CMainFrame* frame, int id, const std::function<void(Dialog*)>& inspect) {
    bool seen = false;
    QTimer timer; // dies with the call, so it never fires into a later test
    timer.setInterval(100);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || seen) return;
        seen = true;
        inspect(dynamic_cast<Dialog*>(modal));
        if (modal->isVisible()) modal->close();
    });
    timer.start();
    frame->GetRoute().Execute(id);
    if (!seen) inspect(nullptr);
}

// Runs a tool command; when it asks its method dialog first, Calculate is pressed there.
inline void RunCalculatingMethod(CMainFrame* frame, int id) {
    QTimer timer; // dies with the call, so it never fires into a later test
    timer.setInterval(50);
    QObject::connect(&timer, &QTimer::timeout, [] {
        if (auto* dialog = dynamic_cast<tvMethodDialogWnd*>(QApplication::activeModalWidget()))
            dialog->CalculateButton()->click();
    });
    timer.start();
    frame->GetRoute().Execute(id);
}

struct ScopedSink {
    uiScriptedMessageSink* sink;
    std::unique_ptr<uiMessageSink> previous;
    ScopedSink() {
        auto s = std::make_unique<uiScriptedMessageSink>();
        sink = s.get();
        previous = uiSetMessageSink(std::move(s));
    }
    ~ScopedSink() { uiSetMessageSink(std::move(previous)); }
};

// Start-up with the real main frame and the program's other parts, without splash or batch job.
struct ProgramFixture {
    std::unique_ptr<CNativeTVApp> app;
    CMainFrame* frame = nullptr;
    explicit ProgramFixture(const std::vector<std::string>& args) {
        tvAppParts parts = tvMakeProgramParts();
        parts.showSplash = {};
        parts.mainFrame = [this](CNativeTVApp& a) {
            auto f = std::make_unique<CMainFrame>();
            f->AddCommandTable(&a.GetCommands());
            frame = f.get();
            return f;
        };
        app = std::make_unique<CNativeTVApp>(std::move(parts));
        EXPECT_TRUE(app->InitInstance(args));
    }
};
