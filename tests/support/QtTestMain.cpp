// GoogleTest main for widget tests: one QApplication and the Qt dispatcher,
// as the program has them.
#include <QApplication>
#include <cstdio>
#include <gtest/gtest.h>
#include "platform/Worker.h"
#include "shell/QtDispatcher.h"

int main(int argc, char** argv)
{
    // Test discovery runs this without the test environment; never reach for a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    corvane::QtDispatcher dispatcher;
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    // A worker a test left running may still send to the dispatcher: let it end first.
    if (!corvane::WaitForWorkers(std::chrono::seconds(10), [] { QCoreApplication::processEvents(); }))
        std::fprintf(stderr, "warning: a worker was still running when the tests ended\n");
    return result;
}
