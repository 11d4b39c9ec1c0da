// GoogleTest main for the program's headless tests: a QApplication on Qt's offscreen platform, so that
// widgets, actions and events work without a display. Tests that need a real window set
// QT_QPA_PLATFORM themselves (label gui).

#include <QApplication>

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
