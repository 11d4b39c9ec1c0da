/*
 * Finds the user's configuration folder through Qt, and the program's folder by reading the
 * /proc/self/exe link that Linux provides.
 */
#include "uiPaths.h"

#include <QStandardPaths>

#include <filesystem>

std::string uiAppDataFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation).toStdString();
}

std::string uiProgramFolder() {
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec || exe.empty()) return {};
    return exe.parent_path().string() + "/";
}
