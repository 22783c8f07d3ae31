// Pages run from the command line: rows reach standard output complete and in
// their final order, a page without a host still starts when a field names
// it, and the exit status follows how the job went.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <atomic>
#include <chrono>
#include <csignal>
#include <memory>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include "LoopDispatcher.h"
#include "PrintRun.h"
#include "StdoutWriter.h"

namespace corvane {
namespace {

// A list-only tool whose worker adds rows out of order and fills each one
// after adding it, as a directory search does.
class SortingListModel final : public ToolModel {
public:
    explicit SortingListModel(AppContext& app) : ToolModel(app, {"Sorted", 0, 0, "Sorted"})
    {
        ResultTable& t = EnableTable(ResultForm::ListOnly);
        t.AddColumn("Name", ColumnAlign::Left, 100);
        t.AddColumn("Mail", ColumnAlign::Left, 100);
        t.SetRowsFinalWhenAdded(false);
    }
    bool failRun = false;

protected:
    bool StartJob() override
    {
        if (ValidHost().empty())
            return false;
        BeginJob("Sorted");
        return StartWorker([page = PageWindow(), output = OutputWindow(), state = RunStateRef()] {
            SendPageMessage(page, WM_TOOL_STATE);
            for (const char* name : {"mallory", "alice", "bob"})
                SendPageMessage(page, WM_TOOL_RESULT, 0, reinterpret_cast<LPARAM>(name));
            AppendOutput(output, "3 entries\r\n");
            state->store(kRunIdle);
            SendPageMessage(page, WM_TOOL_STATE);
        });
    }
    LRESULT OnPageMessage(unsigned msg, WPARAM w, LPARAM l) override
    {
        if (msg == WM_TOOL_RESULT) {
            const std::string name = reinterpret_cast<const char*>(l);
            const auto byName = [](const TableRow& a, const TableRow& b) { return a.texts[0] < b.texts[0]; };
            const int row = Table()->InsertSorted(TableRow{{name, ""}}, byName);
            Table()->SetText(row, 1, name + "@example.test");
            return 0;
        }
        if (msg == WM_TOOL_STATE && RunStateValue() == kRunIdle)
            SetOutcome(failRun ? JobOutcome::Failed : JobOutcome::Answered);
        return ToolModel::OnPageMessage(msg, w, l);
    }
};

struct PrintRunTest : ::testing::Test {
    MemoryProfile profile;
    AppContext app{profile};
    LoopDispatcher loop;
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
    int Run(ToolModel& model, CommandArgs cmd)
    {
        StdoutWriter out(fileno(file));
        return RunModelPrinted(model, cmd, out, loop);
    }
    void TearDown() override { std::fclose(file); }
};

TEST_F(PrintRunTest, RowsAreWrittenCompleteAndInTheirFinalOrder)
{
    SortingListModel model(app);
    CommandArgs cmd;
    cmd.host = "ldap.example.test";
    EXPECT_EQ(Run(model, cmd), kExitAnswered);
    EXPECT_EQ(Printed(), "3 entries\n"
                         "Name\tMail\n"
                         "alice\talice@example.test\n"
                         "bob\tbob@example.test\n"
                         "mallory\tmallory@example.test\n");
}

TEST_F(PrintRunTest, TheHostMayComeFromItsField)
{
    SortingListModel model(app);
    CommandArgs cmd;
    cmd.fields = {{"Host Name or IP Address", "ldap.example.test"}};
    EXPECT_EQ(Run(model, cmd), kExitAnswered);
    EXPECT_NE(Printed().find("alice"), std::string::npos);
}

TEST_F(PrintRunTest, ExitStatusFollowsTheJob)
{
    struct Case {
        const char* host;
        bool failRun;
        std::vector<std::pair<std::string, std::string>> fields;
        int status;
    } cases[] = {
        {"h.example.test", false, {}, kExitAnswered},
        {"h.example.test", true, {}, kExitFailed},
        {"", false, {}, kExitFailed},                          // could not start: no host
        {"h.example.test", false, {{"No Such Field", "1"}}, kExitUsage},
    };
    for (const Case& c : cases) {
        SortingListModel model(app);
        model.failRun = c.failRun;
        CommandArgs cmd;
        cmd.host = c.host;
        cmd.fields = c.fields;
        EXPECT_EQ(Run(model, cmd), c.status) << c.host << " " << c.failRun;
    }
}

TEST_F(PrintRunTest, ASecondValueGoesOnlyToPagesThatTakeOne)
{
    SortingListModel model(app);
    CommandArgs cmd;
    cmd.host = "h.example.test";
    cmd.value = "sysDescr";
    EXPECT_EQ(Run(model, cmd), kExitUsage);
    EXPECT_EQ(ParseCommandArgs({"h.example.test", "sysDescr"}).value, "sysDescr");
    EXPECT_FALSE(ParseCommandArgs({"a", "b", "c"}).error.empty());
}

TEST_F(PrintRunTest, TheWindowsHostHistoryIsNeverUsed)
{
    profile.WriteString("Sorted", "Name0", "remembered.example.test");
    SortingListModel model(app);
    EXPECT_EQ(Run(model, CommandArgs{}), kExitFailed) << "no host given: nothing runs";
    EXPECT_EQ(Printed(), "");
}

// A job that writes lines until it is stopped (or, when it ignores Stop, for
// a few seconds: a test of a faulty build ends too).
class EndlessModel final : public ToolModel {
public:
    explicit EndlessModel(AppContext& app, bool ignoreStop = false, int startedFd = -1)
        : ToolModel(app, {"Endless", 0, 0, "Endless"}), m_ignoreStop(ignoreStop), m_startedFd(startedFd)
    {
    }
    std::atomic<bool> stoppedEarly{false};

protected:
    bool StartJob() override
    {
        BeginJob("Endless");
        return StartWorker([this, page = PageWindow(), output = OutputWindow(), state = RunStateRef()] {
            SendPageMessage(page, WM_TOOL_STATE);
            if (m_startedFd >= 0)
                (void)!::write(m_startedFd, "s", 1);
            const std::string line(100, 'x');
            for (const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(4);
                 std::chrono::steady_clock::now() < until;) {
                if (!m_ignoreStop && StopRequested(state)) {
                    stoppedEarly = true;
                    break;
                }
                AppendOutput(output, line + "\r\n");
                if (m_ignoreStop)
                    std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
            state->store(kRunIdle);
            SendPageMessage(page, WM_TOOL_STATE);
        });
    }
    LRESULT OnPageMessage(unsigned msg, WPARAM w, LPARAM l) override
    {
        if (msg == WM_TOOL_STATE && RunStateValue() == kRunIdle)
            SetOutcome(JobOutcome::Answered);
        return ToolModel::OnPageMessage(msg, w, l);
    }

private:
    bool m_ignoreStop;
    int m_startedFd;
};

// `corvane … --print | head -1`: a reader that goes away stops the job as
// Ctrl+C would, and the run ends with the status SIGPIPE would give.
TEST_F(PrintRunTest, AReaderThatGoesAwayStopsTheJob)
{
    std::signal(SIGPIPE, SIG_IGN);
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    std::thread head([fd = fds[0]] {
        char line[128];
        (void)!::read(fd, line, sizeof line);
        ::close(fd);
    });
    EndlessModel model(app);
    CommandArgs cmd;
    cmd.host = "h.example.test";
    int status = -1;
    {
        StdoutWriter out(fds[1]);
        status = RunModelPrinted(model, cmd, out, loop);
    }
    head.join();
    ::close(fds[1]);
    EXPECT_EQ(status, kExitBrokenPipe);
    EXPECT_TRUE(model.stoppedEarly) << "the job ran on after its reader had gone";
}

// Standard output left non-blocking by whoever started us: a full pipe is
// waited on, not taken for a reader that has gone.
TEST(StdoutWriterErrors, ANonBlockingPipeThatFillsLosesNothing)
{
    int fds[2];
    ASSERT_EQ(::pipe2(fds, O_NONBLOCK), 0);
    const std::string chunk(64 * 1024, 'x');
    constexpr int kChunks = 8;
    const size_t total = chunk.size() * kChunks;
    size_t received = 0;
    std::thread reader([&received, total, fd = fds[0]] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));   // the pipe fills meanwhile
        char buffer[65536];
        for (const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
             received < total && std::chrono::steady_clock::now() < until;) {
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n > 0)
                received += size_t(n);
            else
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    });
    {
        StdoutWriter out(fds[1]);
        for (int i = 0; i < kChunks; ++i)
            out.Write(chunk);
        EXPECT_TRUE(out.Drain(std::chrono::seconds(10)));
        EXPECT_FALSE(out.Broken()) << "error " << out.WriteError();
    }
    reader.join();
    ::close(fds[0]);
    ::close(fds[1]);
    EXPECT_EQ(received, total);
}

// A write that fails for another reason than a gone reader (a full disk) is
// a failed run that says why, not a broken pipe.
TEST_F(PrintRunTest, AFailedWriteIsNamedAndFailsTheRun)
{
    const int full = ::open("/dev/full", O_WRONLY);
    ASSERT_GE(full, 0);
    SortingListModel model(app);
    CommandArgs cmd;
    cmd.host = "h.example.test";
    testing::internal::CaptureStderr();
    int status = -1;
    {
        StdoutWriter out(full);
        status = RunModelPrinted(model, cmd, out, loop);
    }
    const std::string said = testing::internal::GetCapturedStderr();
    ::close(full);
    EXPECT_EQ(status, kExitFailed);
    EXPECT_NE(said.find(std::strerror(ENOSPC)), std::string::npos) << said;
}

// A worker whose send waits on the loop when the loop goes is answered, not
// left blocked on (or reaching into) a dispatcher that no longer exists.
TEST(LoopDispatcherEnd, ASendWaitingWhenTheLoopGoesReturns)
{
    auto loop = std::make_unique<LoopDispatcher>();
    std::atomic<int> delivered{0};
    const WindowHandle page = RegisterWindow([&](unsigned, WPARAM, LPARAM) -> LRESULT { return ++delivered; });
    std::atomic<bool> first{false}, returned{false};
    std::thread worker([&] {
        first = SendPageMessage(page, WM_TOOL_STATE) == 1;
        SendPageMessage(page, WM_TOOL_STATE);   // nobody pumps the loop for this one
        returned = true;
    });
    for (int i = 0; i < 200 && delivered == 0; ++i)
        loop->RunFor(std::chrono::milliseconds(10));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    loop.reset();
    for (int i = 0; i < 200 && !returned; ++i)   // 2 s
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    const bool ended = returned;
    if (!ended)
        std::_Exit(3);   // a joined thread would hang the suite
    worker.join();
    UnregisterWindow(page);
    EXPECT_TRUE(first);
}

// The first Ctrl+C asks the job to stop; a job that does not stop is ended by
// the second. Run in a child process, which the second Ctrl+C ends.
TEST(PrintRunInterrupt, TwoCtrlCEndAJobThatDoesNotStop)
{
    int started[2];
    ASSERT_EQ(::pipe(started), 0);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        ::close(started[0]);
        MemoryProfile profile;
        AppContext app{profile};
        LoopDispatcher loop;
        EndlessModel model(app, true, started[1]);
        CommandArgs cmd;
        cmd.host = "h.example.test";
        std::FILE* null = std::fopen("/dev/null", "w");
        StdoutWriter out(fileno(null));
        RunModelPrinted(model, cmd, out, loop);
        ::_exit(0);
    }
    ::close(started[1]);
    char byte = 0;
    ASSERT_EQ(::read(started[0], &byte, 1), 1) << "the job did not start";
    ::close(started[0]);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    ::kill(pid, SIGINT);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    ::kill(pid, SIGINT);
    int status = 0;
    bool ended = false;
    for (int i = 0; i < 200 && !ended; ++i) {   // 2 s: the job itself would run 4
        ended = ::waitpid(pid, &status, WNOHANG) == pid;
        if (!ended)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (!ended) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &status, 0);
    }
    ASSERT_TRUE(ended) << "two Ctrl+C did not end the program";
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGINT) << status;
}

TEST(CommandArgs, ValuesAndWhatTheyNeed)
{
    const CommandArgs withEquals = ParseCommandArgs({"--page", "Whois", "--field", "Search String=a=b", "--print"});
    ASSERT_TRUE(withEquals.error.empty()) << withEquals.error;
    ASSERT_EQ(withEquals.fields.size(), 1u);
    EXPECT_EQ(withEquals.fields[0].first, "Search String");
    EXPECT_EQ(withEquals.fields[0].second, "a=b") << "only the first = divides label and value";
    const CommandArgs defaults = ParseCommandArgs({"--page", "Ping", "--print", "--defaults", "127.0.0.1"});
    EXPECT_TRUE(defaults.error.empty()) << defaults.error;
    EXPECT_TRUE(defaults.defaults);
    struct Case {
        std::vector<std::string> args;
        const char* named;   // what the error names
    } wrong[] = {
        {{"--page"}, "--page"},
        {{"--field"}, "--field"},
        {{"--page", "", "--print"}, "--page"},
        {{"--print", "127.0.0.1"}, "--page"},
        {{"--page", "Ping", "--defaults"}, "--defaults"},
    };
    for (const Case& c : wrong) {
        const CommandArgs cmd = ParseCommandArgs(c.args);
        EXPECT_NE(cmd.error.find(c.named), std::string::npos) << c.named << ": " << cmd.error;
    }
}

} // namespace
} // namespace corvane
