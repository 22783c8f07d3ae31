// GoogleTest main for widget tests: one QApplication and the Qt dispatcher,
// as the program has them.
#include <QApplication>
#include <gtest/gtest.h>
#include "shell/QtDispatcher.h"

int main(int argc, char** argv)
{
    // Test discovery runs this without the test environment; never reach for a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    corvane::QtDispatcher dispatcher;
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
