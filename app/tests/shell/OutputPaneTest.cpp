// What the output pane widget shows while a worker writes: every line as it
// arrives, the whole text after the cap trims, Latin-1 beside UTF-8, and a
// character split between two appends or cut by the cap.
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <thread>

#include "platform/Output.h"
#include "platform/TextDecoding.h"
#include "shell/OutputPane.h"

namespace corvane {
namespace {

// Lets the UI thread run until `done` holds; false after five seconds.
bool ShowsSoon(const std::function<bool()>& done)
{
    for (int i = 0; i < 500; ++i) {
        if (done())
            return true;
        QTest::qWait(10);
    }
    return done();
}

void AppendFromWorker(WindowHandle pane, const std::string& text)
{
    std::thread worker([&] { AppendOutput(pane, text); });
    worker.join();
}

// What the widget should show for the buffer: decoded, without CRs.
QString Expected(const OutputPane& pane)
{
    QString s = QString::fromStdString(ToValidUtf8(pane.Text()));
    s.remove('\r');
    return s;
}

TEST(OutputPane, ShowsEveryLineAsItArrives)
{
    OutputPane pane;
    QString shown;
    for (int i = 0; i < 8; ++i) {
        const std::string line = "line " + std::to_string(i) + "\n";
        AppendFromWorker(pane.Window(), line);
        shown += QString::fromStdString(line);
        EXPECT_TRUE(ShowsSoon([&] { return pane.toPlainText() == shown; }))
            << "line " << i << " never shown; the pane shows:\n" << pane.toPlainText().toStdString();
    }
}

TEST(OutputPane, ShowsTheWholeTextAfterTheCapTrims)
{
    OutputPane pane;
    const std::string block(999, 'b');
    for (int i = 0; i < 60; ++i) {
        // From the 28th line on every append trims; the pane must keep
        // showing what the buffer holds, not just the newest lines.
        AppendFromWorker(pane.Window(), std::to_string(i % 10) + block + "\n");
        if (i % 7 == 6 || i == 59) {
            EXPECT_TRUE(ShowsSoon([&] { return pane.toPlainText() == Expected(pane); })) << "after " << i + 1;
            if (i >= 28)
                EXPECT_GT(pane.toPlainText().size(), 20000) << "after " << i + 1;
        }
    }
    EXPECT_LE(pane.Text().size(), kOutputCap);
}

TEST(OutputPane, ShowsLatin1AndJoinsACharacterSplitBetweenAppends)
{
    OutputPane pane;
    AppendOutputRaw(pane.Window(), "Jos\xe9, ");
    pane.Sync();
    EXPECT_EQ(pane.toPlainText(), QString::fromUtf8("José, "));
    AppendOutputRaw(pane.Window(), "Jos\xc3");
    pane.Sync();
    EXPECT_EQ(pane.toPlainText(), QString::fromUtf8("José, JosÃ")) << "for now the byte shows as Latin-1";
    AppendOutputRaw(pane.Window(), "\xa9 \xe2\x82");
    pane.Sync();
    AppendOutputRaw(pane.Window(), "\xac\n");
    pane.Sync();
    EXPECT_EQ(pane.toPlainText(), QString::fromUtf8("José, José €\n"));
    EXPECT_FALSE(pane.toPlainText().contains(QChar::ReplacementCharacter));
}

TEST(OutputPane, TheCapCutsNoCharacterInHalf)
{
    OutputPane pane;
    std::string text = "x";
    while (text.size() < 27990)
        text += "\xc3\xa9";
    AppendOutputRaw(pane.Window(), text);
    AppendOutputRaw(pane.Window(), std::string(20, 'y'));
    pane.Sync();
    const QString shown = pane.toPlainText();
    EXPECT_TRUE(shown.startsWith(QString::fromUtf8("éé"))) << shown.left(4).toStdString();
    EXPECT_TRUE(shown.endsWith(QString(20, 'y')));
    EXPECT_EQ(shown, Expected(pane));
}

} // namespace
} // namespace corvane
