// The cost of one synchronous worker→page send, and the rate of lines a
// worker can put into an output pane through AppendOutput (goal: 100,000 a
// second or more, with text and page messages kept in the worker's order).
#include <QApplication>
#include <atomic>
#include <benchmark/benchmark.h>
#include <thread>
#include "platform/Output.h"
#include "platform/PageMessages.h"
#include "shell/OutputPane.h"
#include "shell/QtDispatcher.h"

namespace {

using namespace corvane;

// Runs work on a worker thread while the UI thread processes events.
void OnWorker(const std::function<void()>& work)
{
    std::atomic<bool> done{false};
    std::thread t([&] {
        work();
        done = true;
    });
    while (!done)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    t.join();
}

void BM_SynchronousSend(benchmark::State& state)
{
    WindowHandle page = RegisterWindow([](unsigned, WPARAM w, LPARAM) -> LRESULT { return LRESULT(w); });
    constexpr int kSends = 2000;
    for (auto _ : state) {
        OnWorker([&] {
            for (int i = 0; i < kSends; ++i)
                benchmark::DoNotOptimize(SendPageMessage(page, WM_TOOL_RESULT, WPARAM(i)));
        });
    }
    state.SetItemsProcessed(state.iterations() * kSends);
    UnregisterWindow(page);
}
BENCHMARK(BM_SynchronousSend)->Unit(benchmark::kMillisecond)->UseRealTime();

// 100,000 lines of about 55 characters, a page message every 100 lines, until
// the pane shows the last line.
void BM_AppendLines(benchmark::State& state)
{
    OutputPane pane;
    WindowHandle page = RegisterWindow([](unsigned, WPARAM, LPARAM) -> LRESULT { return 0; });
    constexpr int kLines = 100000;
    for (auto _ : state) {
        pane.ClearAll();
        OnWorker([&] {
            char line[80];
            for (int i = 0; i < kLines; ++i) {
                std::snprintf(line, sizeof line, "host-%06d.example.test.  3600  IN  A  198.51.100.%d\n", i, i % 250);
                AppendOutput(pane.Window(), line);
                if (i % 100 == 0)
                    SendPageMessage(page, WM_TOOL_RESULT, WPARAM(i));
            }
        });
        pane.Sync();
        if (!pane.toPlainText().endsWith("host-099999.example.test.  3600  IN  A  198.51.100.249\n"))
            state.SkipWithError("the pane does not end with the last line");
    }
    state.SetItemsProcessed(state.iterations() * kLines);
    UnregisterWindow(page);
}
BENCHMARK(BM_AppendLines)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QtDispatcher dispatcher;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
