// The command line runs what the window runs: rows added from many threads
// reach the table on the loop's thread, a page's final form is what it
// prints (a result text, a form of fields), timers tick on its loop, and a
// value Start changes is reported on standard error.
#include <gtest/gtest.h>
#include <algorithm>
#include <cstdio>
#include <string>
#include <thread>
#include "LoopDispatcher.h"
#include "PrintRun.h"
#include "StdoutWriter.h"

namespace corvane {
namespace {

constexpr int kThreads = 50;

// A sweep: many threads report rows at once; the end writes the result text.
class SweepModel final : public ToolModel {
public:
    explicit SweepModel(AppContext& app) : ToolModel(app, {"Sweep", 0, 0, "Sweep", false})
    {
        ResultTable& t = EnableTable(ResultForm::ListOnly);
        t.AddColumn("Address", ColumnAlign::Left, 100);
        t.SetRowsFinalWhenAdded(false);
        EnableSecondPane();
        Options().Declare(NumberOption("size", "Si&ze:", "", 56, 0, 32767));
    }
    std::thread::id loopThread = std::this_thread::get_id();
    bool rowsOffLoop = false;

protected:
    void ClampOptions() override
    {
        if (Options().Number("size") < 56)
            AdjustNumber("size", 56, "the smallest the page sends");
    }
    bool StartJob() override
    {
        ClampOptions();
        BeginJob("Sweep");
        return StartWorker([page = PageWindow(), state = RunStateRef()] {
            SendPageMessage(page, WM_TOOL_STATE);
            std::vector<std::thread> threads;
            for (int i = 0; i < kThreads; ++i)
                threads.emplace_back([page, i] { SendPageMessage(page, WM_TOOL_RESULT, WPARAM(i)); });
            for (auto& t : threads)
                t.join();
            SendPageMessage(page, WM_TOOL_JOB, 255);
            state->store(kRunIdle);
            SendPageMessage(page, WM_TOOL_STATE);
        });
    }
    LRESULT OnPageMessage(unsigned msg, WPARAM w, LPARAM l) override
    {
        if (msg == WM_TOOL_RESULT) {
            rowsOffLoop |= std::this_thread::get_id() != loopThread;
            char address[32];
            std::snprintf(address, sizeof address, "198.51.100.%03d", int(w) + 1);
            Table()->InsertSorted(TableRow{{address}},
                                  [](const TableRow& a, const TableRow& b) { return a.texts[0] < b.texts[0]; });
            return 0;
        }
        if (msg == WM_TOOL_JOB && w == 255) {
            std::string text;
            for (int r = 0; r < Table()->RowCount(); ++r)
                text += Table()->Text(r, 0) + "\r\n";
            AppendOutput(SecondOutputWindow(), text);
            ShowView(ShownView::SecondPane);
            SetOutcome(JobOutcome::Answered);
            return 0;
        }
        return ToolModel::OnPageMessage(msg, w, l);
    }
};

// A job made of timer ticks alone, with a form of fields as its result.
class TickingModel final : public ToolModel {
public:
    explicit TickingModel(AppContext& app) : ToolModel(app, {"Ticking", 0, 0, "Ticking", false})
    {
        FieldForm& f = EnableFields();
        f.AddField("ticks", "&Ticks:");
        f.AddList("seen", "Seen");
    }

protected:
    bool StartJob() override
    {
        BeginJob("Ticking");
        m_timer = StartTimer(10, [this] {
            Fields()->AddListItem("seen", "tick");
            if (++m_ticks < 3)
                return;
            Fields()->SetField("ticks", std::to_string(m_ticks));
            StopTimer(m_timer);
            RunStateRef()->store(kRunIdle);
            SetOutcome(JobOutcome::Answered);
            FinishJob();
        });
        return true;
    }

private:
    int m_timer = 0;
    int m_ticks = 0;
};

struct PrintForms : ::testing::Test {
    MemoryProfile profile;
    LoopDispatcher loop;
    AppContext app = [this] {
        AppContext a{profile};
        a.timers = &loop.Timers();
        return a;
    }();
    std::FILE* file = std::tmpfile();

    std::string Printed()
    {
        std::fflush(file);
        std::rewind(file);
        std::string text;
        for (int c; (c = std::fgetc(file)) != EOF;)
            text += char(c);
        return text;
    }
    int Run(ToolModel& model, CommandArgs cmd = {})
    {
        StdoutWriter out(fileno(file));
        return RunModelPrinted(model, cmd, out, loop);
    }
    void TearDown() override { std::fclose(file); }
};

TEST_F(PrintForms, RowsFromFiftyThreadsArriveOnTheLoopAndTheResultTextIsPrinted)
{
    SweepModel model(app);
    EXPECT_EQ(Run(model), kExitAnswered);
    EXPECT_FALSE(model.rowsOffLoop) << "rows reach the table on the loop's thread only";
    std::string expected;
    for (int i = 1; i <= kThreads; ++i) {
        char line[32];
        std::snprintf(line, sizeof line, "198.51.100.%03d\n", i);
        expected += line;
    }
    EXPECT_EQ(Printed(), expected) << "the result text, not the list it replaced";
}

TEST_F(PrintForms, AValueStartChangesIsSaidOnceOnStandardError)
{
    SweepModel model(app);
    CommandArgs cmd;
    cmd.fields = {{"Size", "10"}};
    testing::internal::CaptureStderr();
    EXPECT_EQ(Run(model, cmd), kExitAnswered);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err, "corvane: Size 10 raised to 56 (the smallest the page sends)\n");
}

TEST_F(PrintForms, TimersTickOnTheLoopAndTheFormIsPrintedAtTheEnd)
{
    TickingModel model(app);
    EXPECT_EQ(Run(model), kExitAnswered);
    EXPECT_EQ(Printed(), "Ticks: 3\nSeen:\n  tick\n  tick\n  tick\n");
}

} // namespace
} // namespace corvane
