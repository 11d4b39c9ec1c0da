/*
 * Turns a file or folder request into a modal QFileDialog and its outcome into a path with a
 * filter index. Cancelling, or running without a widget application, gives no result.
 */
#include "uiWindowFileDialog.h"

#include <QApplication>
#include <QFileDialog>

std::optional<uiFileDialogResult> uiWindowFileDialogRunner::Run(const uiFileDialogRequest& request) {
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return std::nullopt;
    QFileDialog dlg(QApplication::activeWindow(), QString::fromStdString(request.title),
                    QString::fromStdString(request.initialFolder));
    QStringList filters;
    if (request.mode == uiFileDialogMode::Folder) {
        dlg.setFileMode(QFileDialog::Directory);
        dlg.setOption(QFileDialog::ShowDirsOnly);
    } else {
        // Qt takes a list of filters, so the ";;"-joined text is split; empty parts would shift
        // the index returned below.
        filters = QString::fromStdString(uiQtFilter(request.filter)).split(";;", Qt::SkipEmptyParts);
        if (!filters.isEmpty()) dlg.setNameFilters(filters);
        bool open = request.mode == uiFileDialogMode::Open;
        dlg.setAcceptMode(open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
        dlg.setFileMode(open && (request.flags & uiFileMustExist) ? QFileDialog::ExistingFile
                                                                  : QFileDialog::AnyFile);
        // The Qt option is the negative of the request's flag, hence the inversion.
        dlg.setOption(QFileDialog::DontConfirmOverwrite, !(request.flags & uiOverwritePrompt));
        if (!request.defaultExtension.empty())
            dlg.setDefaultSuffix(QString::fromStdString(request.defaultExtension));
        if (!request.fileName.empty()) dlg.selectFile(QString::fromStdString(request.fileName));
    }
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return std::nullopt;
    uiFileDialogResult r;
    r.path = dlg.selectedFiles().front().toStdString();
    // The index counts from 0: choosing the second filter gives 1. Folder mode has no filters, so
    // indexOf gives -1, which becomes 0.
    r.filterIndex = static_cast<int>(filters.indexOf(dlg.selectedNameFilter()));
    if (r.filterIndex < 0) r.filterIndex = 0;
    return r;
}
