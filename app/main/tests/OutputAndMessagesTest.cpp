#include <QCoreApplication>
#include <QThread>
#include <QTest>
#include <atomic>
#include <gtest/gtest.h>
#include <thread>
#include "platform/Output.h"
#include "platform/PageMessages.h"
#include "shell/OutputPane.h"

namespace corvane {
namespace {

// Runs fn on a worker thread while the UI thread keeps processing events.
void RunOnWorker(const std::function<void()>& fn)
{
    std::atomic<bool> done{false};
    std::thread t([&] {
        fn();
        done = true;
    });
    for (int i = 0; i < 5000 && !done; ++i)
        QTest::qWait(1);
    t.join();
}

TEST(AppendOutput, LineEndsAndCap)
{
    struct Case {
        const char* name;
        std::string before;
        std::string text;
        std::string expected;
    };
    const std::string filler(27990, 'x');
    const Case cases[] = {
        {"two bare LFs get CRs", "", "a\nb\nc", "a\r\nb\r\nc"},
        {"CR LF stays", "", "a\r\nb\n", "a\r\nb\r\n"},
        {"leading LF", "z", "\nq", "z\r\nq"},
        {"cap drops twice the new length", filler, std::string(20, 'y'),
         filler.substr(40) + std::string(20, 'y')},
        {"text longer than the pane empties it first", "abc", std::string(28001, 'k'), std::string(28001, 'k')},
    };
    for (const Case& c : cases) {
        auto buffer = std::make_shared<OutputBuffer>();
        WindowHandle pane = RegisterOutputPane(buffer, nullptr);
        AppendOutputRaw(pane, c.before);
        AppendOutput(pane, c.text);
        EXPECT_EQ(buffer->Text(), c.expected) << c.name;
        UnregisterOutputPane(pane);
    }
}

TEST(AppendOutput, ToAClosedPaneIsDropped)
{
    auto buffer = std::make_shared<OutputBuffer>();
    WindowHandle pane = RegisterOutputPane(buffer, nullptr);
    UnregisterOutputPane(pane);
    AppendOutput(pane, "late");
    EXPECT_EQ(buffer->Text(), "");
    AppendLine(0, "nowhere");   // no pane at all: nothing happens
}

TEST(PageMessages, WorkerSendRunsOnTheUiThread)
{
    QThread* handlerThread = nullptr;
    WindowHandle page = RegisterWindow([&](unsigned msg, WPARAM w, LPARAM) -> LRESULT {
        handlerThread = QThread::currentThread();
        return msg == WM_TOOL_STEP ? LRESULT(w + 1) : 0;
    });
    LRESULT result = 0;
    RunOnWorker([&] { result = SendPageMessage(page, WM_TOOL_STEP, 41); });
    EXPECT_EQ(result, 42);
    EXPECT_EQ(handlerThread, QCoreApplication::instance()->thread());
    UnregisterWindow(page);
}

// Messages sent together arrive in their order on the UI thread; a handler
// that closes the page drops the ones after it, as separate sends would.
TEST(PageMessages, MessagesSentTogetherArriveInOrderUntilThePageCloses)
{
    std::vector<unsigned> seen;
    bool onUiThread = true;
    WindowHandle page = 0;
    page = RegisterWindow([&](unsigned msg, WPARAM, LPARAM) -> LRESULT {
        onUiThread = onUiThread && QThread::currentThread() == QCoreApplication::instance()->thread();
        seen.push_back(msg);
        if (msg == WM_TOOL_JOB)
            UnregisterWindow(page);
        return 0;
    });
    RunOnWorker([&] { SendPageMessages(page, {{WM_TOOL_STATE, 0, 0}, {WM_TOOL_STEP, 1, 0}}); });
    EXPECT_EQ(seen, (std::vector<unsigned>{WM_TOOL_STATE, WM_TOOL_STEP}));
    RunOnWorker([&] { SendPageMessages(page, {{WM_TOOL_JOB, 0, 0}, {WM_TOOL_STEP, 2, 0}}); });
    EXPECT_EQ(seen, (std::vector<unsigned>{WM_TOOL_STATE, WM_TOOL_STEP, WM_TOOL_JOB}));
    EXPECT_TRUE(onUiThread);
    EXPECT_FALSE(IsWindow(page));
}

TEST(PageMessages, SendAfterCloseIsDropped)
{
    int calls = 0;
    WindowHandle page = RegisterWindow([&](unsigned, WPARAM, LPARAM) -> LRESULT { return ++calls; });
    UnregisterWindow(page);
    LRESULT result = -1;
    RunOnWorker([&] { result = SendPageMessage(page, WM_TOOL_RESULT); });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(IsWindow(page));
}

// A page message must find in the pane every line appended before it, and
// the widget must end up showing all of it.
TEST(PageMessages, TextAndMessagesKeepTheWorkersOrder)
{
    OutputPane pane;
    std::vector<bool> lineShown;
    WindowHandle page = RegisterWindow([&](unsigned msg, WPARAM w, LPARAM) -> LRESULT {
        if (msg == WM_TOOL_RESULT)
            lineShown.push_back(pane.Text().ends_with("line " + std::to_string(w) + "\r\n"));
        return 0;
    });
    const WindowHandle out = pane.Window();
    RunOnWorker([&] {
        for (int i = 0; i < 200; ++i) {
            AppendOutput(out, "line " + std::to_string(i) + "\n");
            SendPageMessage(page, WM_TOOL_RESULT, WPARAM(i));
        }
    });
    ASSERT_EQ(lineShown.size(), 200u);
    EXPECT_EQ(std::count(lineShown.begin(), lineShown.end(), false), 0);
    QTRY_VERIFY_WITH_TIMEOUT(pane.toPlainText().endsWith("line 199\n"), 5000);
    EXPECT_TRUE(pane.toPlainText().startsWith("line 0\n"));
    UnregisterWindow(page);
}

TEST(OutputPane, ShowsTheBufferWithoutCarriageReturns)
{
    OutputPane pane;
    AppendOutput(pane.Window(), "one\ntwo\n");
    pane.Sync();
    EXPECT_EQ(pane.toPlainText(), "one\ntwo\n");
    EXPECT_EQ(pane.Text(), "one\r\ntwo\r\n");
    pane.ClearAll();
    EXPECT_TRUE(pane.toPlainText().isEmpty());
}

} // namespace
} // namespace corvane
