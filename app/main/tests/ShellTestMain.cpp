// GoogleTest main with a QApplication and the Qt dispatcher, as the program has.
#include <QApplication>
#include <gtest/gtest.h>
#include "shell/QtDispatcher.h"

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    corvane::QtDispatcher dispatcher;
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
