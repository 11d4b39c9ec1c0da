// The window message sink and file-dialog runner driven as a user would, on a real display.

#include "uiWindowFileDialog.h"
#include "uiWindowMessageSink.h"

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <fstream>

namespace {
// Runs act on the first modal dialog of type T once it shows, and again every 20 ms until it closes:
// under load a file dialog can still be filling its model when first asked to accept (polling, as
// the dialog blocks the caller).
template <class T> void WhenShown(std::function<void(T*)> act) {
    auto* timer = new QTimer(qApp); // the application frees it if the loop never runs again
    timer->setInterval(20);
    // Shared between ticks. QPointer turns null when its widget is destroyed, so found is needed
    // to tell a dialog not yet seen from one already gone.
    struct Target {
        QPointer<T> widget;
        bool found = false;
    };
    auto target = std::make_shared<Target>();
    // Captured by value, because WhenShown returns before the first tick. Anything act itself
    // refers to must outlive the dialog call.
    QObject::connect(timer, &QTimer::timeout, [timer, act, target] {
        if (!target->found) {
            // Null when no modal widget is up or it has another type; the next tick looks again.
            target->widget = qobject_cast<T*>(QApplication::activeModalWidget());
            target->found = !target->widget.isNull();
            if (!target->found) return;
        }
        if (target->widget.isNull() || !target->widget->isVisible()) {
            timer->stop();
            // Deferred, since the timer is still emitting the signal being handled.
            timer->deleteLater();
            return;
        }
        // Can run several times on one dialog, so act has to tolerate repetition.
        act(target->widget.data());
    });
    timer->start();
}

} // namespace

TEST(uiWindowMessageSink, ShowsTheTextAndReturnsTheButtonPressed) {
    uiWindowMessageSink sink;
    QString seenText;
    QMessageBox::Icon seenIcon = QMessageBox::NoIcon;
    // Armed before Show, which blocks in its own event loop until a button is pressed.
    WhenShown<QMessageBox>([&](QMessageBox* box) {
        seenText = box->text();
        seenIcon = box->icon();
        // No is pressed while the message's default is Yes, so the answer must come from the
        // click.
        box->button(QMessageBox::No)->click();
    });
    uiMessage m{163, "Do you really want to restore the default options for this page?", uiButtons::YesNo,
                uiIcon::Warning, uiAnswer::Yes};
    EXPECT_EQ(sink.Show(m), uiAnswer::No);
    EXPECT_EQ(seenText, QString::fromStdString(m.text));
    EXPECT_EQ(seenIcon, QMessageBox::Warning);

    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
    WhenShown<QMessageBox>([&](QMessageBox* box) {
        // Read from the dialog, to show that the message's default answer became the box's default
        // button.
        defaultButton = box->standardButton(box->defaultButton());
        box->defaultButton()->click();
    });
    EXPECT_EQ(sink.Show({1, "Retry?", uiButtons::RetryCancel, uiIcon::Error, uiAnswer::Retry}),
              uiAnswer::Retry);
    EXPECT_EQ(defaultButton, QMessageBox::Retry);
}

TEST(uiWindowFileDialog, SaveNamesANewFileOpenNeedsAnExistingOne) {
    std::string pattern = (std::filesystem::temp_directory_path() / "tavrin-dlg-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const std::string dir = pattern;
    // The existing file for the open case; the save case names one that is not there.
    std::ofstream(dir + "/model.tvx") << "x";

    uiWindowFileDialogRunner runner;
    uiFileDialogRequest save;
    save.mode = uiFileDialogMode::Save;
    save.title = "Export Results";
    save.filter = "tvx (*.tvx)|*.tvx| All Files (*.*)|*.*||";
    save.defaultExtension = "tvx";
    save.initialFolder = dir;
    save.flags = uiPathMustExist;
    QString title;
    WhenShown<QFileDialog>([&](QFileDialog* d) {
        title = d->windowTitle();
        // Qt's own dialog keeps the file name in this field, and a bare name is resolved against
        // the initial folder.
        d->findChild<QLineEdit*>()->setText("fresh");
        // Called by name because accept is protected in QFileDialog.
        QMetaObject::invokeMethod(d, "accept");
    });
    auto saved = runner.Run(save);
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->path, dir + "/fresh.tvx"); // the default extension is added
    EXPECT_EQ(title, "Export Results");

    // Copies the filter, folder and extension, so only the mode and flags differ.
    uiFileDialogRequest open = save;
    open.mode = uiFileDialogMode::Open;
    open.flags = uiPathMustExist | uiFileMustExist;
    // Starts at a value other than the expected one, so a match must have been read from the
    // dialog.
    QFileDialog::FileMode mode = QFileDialog::AnyFile;
    QStringList filters;
    WhenShown<QFileDialog>([&](QFileDialog* d) {
        mode = d->fileMode();
        filters = d->nameFilters();
        // A full path, independent of the folder the dialog shows.
        d->findChild<QLineEdit*>()->setText(QString::fromStdString(dir + "/model.tvx"));
        QMetaObject::invokeMethod(d, "accept");
    });
    auto opened = runner.Run(open);
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->path, dir + "/model.tvx");
    EXPECT_EQ(mode, QFileDialog::ExistingFile);
    EXPECT_EQ(filters, (QStringList{"tvx (*.tvx)", "All Files (*)"}));

    // Rejecting the dialog yields an empty result, the same as a user's cancel.
    WhenShown<QFileDialog>([](QFileDialog* d) { d->reject(); });
    EXPECT_FALSE(runner.Run(open));
    std::filesystem::remove_all(dir);
}
