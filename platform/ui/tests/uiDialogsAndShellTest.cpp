/*
 * Exercises dialogs, document opening, paths and the wait cursor with no user present. The
 * file-dialog runner and the document opener are process-wide, so a test that replaces one puts
 * back the former runner or clears the opener before it ends; otherwise later tests would call
 * into objects that are gone.
 */
#include "uiFileDialog.h"
#include "uiPaths.h"
#include "uiShell.h"
#include "uiWaitCursor.h"

#include <QCursor>
#include <QGuiApplication>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

TEST(uiFileDialog, FiltersInQtForm) {
    struct Case {
        const char* filter;
        const char* qt;
    };
    // Labels and patterns alternate between bars, with or without the closing double bar. The
    // label's own bracketed pattern is replaced by the real one, semicolons become spaces, leading
    // blanks go, and *.* becomes *, which also matches names without a dot.
    const Case cases[] = {
        {"tvx (*.tvx)|*.tvx| All Files (*.*)|*.*||", "tvx (*.tvx);;All Files (*)"},
        {"Models|*.tv;*.stl||", "Models (*.tv *.stl)"},
        {"", ""},
        {"Text (*.txt)|*.txt", "Text (*.txt)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.filter);
        EXPECT_EQ(uiQtFilter(c.filter), c.qt);
    }
}

TEST(uiFileDialog, BatchCancelsAndScriptAnswersInOrder) {
    uiFileDialogRequest req;
    req.mode = uiFileDialogMode::Save;
    req.filter = "tvx (*.tvx)|*.tvx||";
    EXPECT_FALSE(uiRunFileDialog(req)); // the default runner never waits for a user

    auto scripted = std::make_unique<uiScriptedFileDialogRunner>();
    // Ownership moves into the setter, so this pointer is good only until the previous runner is
    // put back.
    uiScriptedFileDialogRunner* s = scripted.get();
    auto previous = uiSetFileDialogRunner(std::move(scripted));
    s->ScriptPath("/tmp/out.tvx");
    s->Script(std::nullopt);
    auto first = uiRunFileDialog(req);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->path, "/tmp/out.tvx");
    EXPECT_FALSE(uiRunFileDialog(req));
    // The script held two answers, a path and a cancel; the third request finds it empty and
    // cancels too, yet is still recorded.
    EXPECT_FALSE(uiRunFileDialog(req));
    ASSERT_EQ(s->Requests().size(), 3u);
    EXPECT_EQ(s->Requests()[0].mode, uiFileDialogMode::Save);
    uiSetFileDialogRunner(std::move(previous));
}

TEST(uiShell, OpensOnlyExistingFiles) {
    std::vector<std::string> opened;
    uiSetDocumentOpener([&](const std::string& p) {
        opened.push_back(p);
        return uiShellResult::Opened;
    });
    std::string file = (std::filesystem::temp_directory_path() / "tavrin-ui-shell-test.htm").string();
    // The temporary stream closes at the end of the statement, so the file is complete before it
    // is opened.
    std::ofstream(file) << "<html/>";
    EXPECT_EQ(uiOpenDocument(file), uiShellResult::Opened);
    EXPECT_EQ(uiOpenDocument(file + ".missing"), uiShellResult::NotFound);
    EXPECT_EQ(uiOpenDocument(""), uiShellResult::NotFound);
    // Missing and empty paths were turned down before reaching the opener.
    EXPECT_EQ(opened, std::vector<std::string>{file});
    uiSetDocumentOpener({});
    std::filesystem::remove(file);
}

TEST(uiPaths, ProgramFolderHoldsThisTest) {
    std::string folder = uiProgramFolder();
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(folder.back(), '/');
    EXPECT_TRUE(std::filesystem::exists(folder + "uiplatform_tests"));
}

TEST(uiWaitCursor, NestedGuardsRestoreTheCursor) {
    ASSERT_EQ(QGuiApplication::overrideCursor(), nullptr);
    {
        uiWaitCursor outer;
        ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
        {
            uiWaitCursor inner;
            QGuiApplication::changeOverrideCursor(QCursor(Qt::ArrowCursor)); // as a dialog might
            // Qt keeps override cursors on a stack and the change above replaced the top entry, so
            // one restore uncovers the outer cursor. The guard's destructor must then do nothing,
            // or it would remove the outer entry as well.
            inner.Restore();
            EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
        }
        EXPECT_NE(QGuiApplication::overrideCursor(), nullptr);
    }
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}
