/*
 * Opens existing documents through one replaceable opener, by default the desktop's handler.
 */
#include "uiShell.h"

#include <QDesktopServices>
#include <QGuiApplication>
#include <QUrl>

#include <filesystem>

namespace {
uiShellResult DesktopOpen(const std::string& path) {
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return uiShellResult::Failed;
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(path)))
               ? uiShellResult::Opened
               : uiShellResult::Failed;
}

// A function-local static is built on first use, so an opener can be installed even during static
// initialisation.
std::function<uiShellResult(const std::string&)>& Opener() {
    static std::function<uiShellResult(const std::string&)> opener = DesktopOpen;
    return opener;
}
} // namespace

uiShellResult uiOpenDocument(const std::string& path) {
    std::error_code ec;
    // The error_code overload does not throw; a directory or a failed query also gives NotFound.
    if (path.empty() || !std::filesystem::is_regular_file(std::filesystem::path(path), ec))
        return uiShellResult::NotFound;
    return Opener()(path);
}

void uiSetDocumentOpener(std::function<uiShellResult(const std::string&)> opener) {
    Opener() = opener ? std::move(opener) : DesktopOpen;
}
