// GoogleTest main for tests on a real display (Xvfb in the test runs): a QApplication on the xcb platform.

#include <QApplication>

#include <gtest/gtest.h>

#include <cstdlib>
#include <unistd.h>
#include <cstring>
#include <filesystem>
#include <string>

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--gtest_list_tests") == 0) {
            ::testing::InitGoogleTest(&argc, argv);
            return RUN_ALL_TESTS(); // lists only; the build machine may have no display
        }
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    // A fresh configuration folder per run: Qt's file dialog keeps its history and last folder there, and
    // stale entries from earlier runs change how it behaves.
    std::string config = (std::filesystem::temp_directory_path() / "tavrin-guitest-XXXXXX").string();
    if (mkdtemp(config.data())) setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    // Qt's own dialogs, whatever desktop the machine has, so that tests can reach their widgets.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
