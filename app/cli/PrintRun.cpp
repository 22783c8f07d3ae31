#include "PrintRun.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <csignal>
#include <memory>
#include <set>
#include <cstdio>
#include <unistd.h>
#include "FieldApply.h"
#include "LoopDispatcher.h"
#include "StdoutWriter.h"
#include "ToolCatalog.h"
#include "platform/TextDecoding.h"

namespace corvane {
namespace {

using namespace std::chrono_literals;

std::atomic<bool> g_interrupted{false};
std::atomic<bool> g_wasInterrupted{false};
// After Ctrl+C, output a stalled reader never takes does not hold the program:
// it gets this long to take what is queued (the tee's own grace included).
constexpr auto kDrainAfterInterrupt = std::chrono::milliseconds(250);

void OnInterrupt(int)
{
    g_interrupted = true;
    std::signal(SIGINT, SIG_DFL);   // a second Ctrl+C ends the program at once
}

void ToStderr(const std::string& text)
{
    std::fprintf(stderr, "corvane: %s\n", text.c_str());
    std::fflush(stderr);
}

// What the page shows goes out as it comes: its output, its rows when a list
// is all it shows, its message boxes.
class PrintListener final : public ModelListener, public TableListener {
public:
    PrintListener(ToolModel& model, StdoutWriter& out) : m_model(model), m_out(out)
    {
        m_model.AddListener(this);
        if (PrintsRows())
            m_model.Table()->AddListener(this);
    }
    ~PrintListener() override
    {
        m_model.RemoveListener(this);
        if (PrintsRows())
            m_model.Table()->RemoveListener(this);
    }
    bool MessageShown() const { return m_messageShown; }
    // What the page shows last besides its pane: the result text of a second
    // pane, or the form of fields.
    void WriteFinalForm()
    {
        m_model.Output()->FlushTee();
        if (const auto& second = m_model.SecondOutput()) {
            Utf8StreamDecoder decoder;   // names from the network may be Latin-1
            m_out.Write(decoder.Next(second->Text()) + decoder.Finish());
        }
        if (const FieldForm* fields = m_model.Fields())
            m_out.Write(fields->Text());
    }
    // Rows that may still change (sorted, filled in later) are written at the end.
    void WriteFinalRows()
    {
        if (!PrintsRows() || m_model.Table()->RowsFinalWhenAdded())
            return;
        m_model.Output()->FlushTee();   // the text before the rows goes first
        const ResultTable& t = *m_model.Table();
        if (t.RowCount() == 0 && m_model.Outcome() == JobOutcome::Failed)
            return;   // headings over nothing would read as an empty answer
        m_out.Write(t.HeadingCopyText());
        for (int r = 0; r < t.RowCount(); ++r)
            m_out.Write(t.RowCopyText(r));
    }

private:
    // A list that a result text replaces at the end is not written itself.
    bool PrintsRows() const
    {
        return m_model.Table() && m_model.Form() == ResultForm::ListOnly && !m_model.SecondOutput();
    }
    void ShowMessage(const std::string& text) override
    {
        m_messageShown = true;
        ToStderr(text);
    }
    void OptionAdjusted(const std::string& notice) override
    {
        if (m_notices.insert(notice).second)
            ToStderr(notice);
    }
    void RowInserted(int row) override
    {
        const ResultTable& t = *m_model.Table();
        if (!t.RowsFinalWhenAdded())
            return;
        m_model.Output()->FlushTee();   // the text before the row goes first
        if (!m_headingWritten)
            m_out.Write(t.HeadingCopyText());
        m_headingWritten = true;
        m_out.Write(t.RowCopyText(row));
    }

    ToolModel& m_model;
    StdoutWriter& m_out;
    bool m_messageShown = false;
    bool m_headingWritten = false;
    std::set<std::string> m_notices;
};

// Sets up the model as the arguments say; returns -1 when all is well.
int PrepareModel(ToolModel& model, const CommandArgs& cmd)
{
    model.UnwatchOutput();   // its text goes out through the tee
    model.Initialise();
    // Only the host given here is used: never one from the window's history.
    if (model.Info().hasHost)
        model.SetHostText(cmd.host);
    model.SetPresetHost(cmd.host);
    model.CancelAutoStart();
    std::string error;
    if (!cmd.value.empty()) {
        if (model.PresetValueName().empty()) {
            ToStderr("the " + model.Info().caption + " page takes a host but no second value");
            return kExitUsage;
        }
        model.SetPresetValue(cmd.value);
    }
    if (!ApplyFields(model, cmd.fields, &error)) {
        ToStderr(error);
        return kExitUsage;
    }
    return -1;
}

bool Interrupted() { return g_interrupted || g_wasInterrupted; }

int RunJob(ToolModel& model, LoopDispatcher& loop, PrintListener& listener, const StdoutWriter& out)
{
    if (!model.HasJob())
        return kExitAnswered;   // what it found is written already
    if (!model.StartOrStop()) {
        if (!listener.MessageShown())
            ToStderr(model.StatusText().empty() ? "the " + model.Info().caption + " page could not start"
                                                : model.StatusText());
        return kExitFailed;
    }
    bool stopAsked = false;
    while (model.JobRunning()) {
        loop.RunFor(100ms);
        if (g_interrupted.exchange(false))
            g_wasInterrupted = true;
        // A reader that has gone stops the job as Ctrl+C would.
        if ((g_wasInterrupted || out.Broken()) && !stopAsked) {
            stopAsked = true;
            model.RequestStop();
        }
    }
    return -1;
}

} // namespace

void CatchInterrupt() { std::signal(SIGINT, OnInterrupt); }

int RunModelPrinted(ToolModel& model, const CommandArgs& cmd, StdoutWriter& out, LoopDispatcher& loop)
{
    CatchInterrupt();
    // Text from the network may be Latin-1: standard output always gets UTF-8.
    auto decoder = std::make_shared<Utf8StreamDecoder>();
    model.Output()->SetTee([&out, decoder](std::string_view text) { out.Write(decoder->Next(text)); },
                           [&out] { return Interrupted() || out.Broken(); });
    int status = -1;
    {
        PrintListener listener(model, out);
        status = PrepareModel(model, cmd);
        if (status < 0)
            status = RunJob(model, loop, listener, out);
        model.OnClose();
        // The worker's last notices (how the job went among them) still need
        // the loop; it answers each as soon as it is queued.
        for (const auto until = std::chrono::steady_clock::now() + 5s;
             RunningWorkers() > 0 && std::chrono::steady_clock::now() < until;)
            loop.RunFor(2ms);
        if (status < 0) {
            listener.WriteFinalRows();
            listener.WriteFinalForm();
            status = model.Outcome() == JobOutcome::Failed ? kExitFailed : kExitAnswered;
            // A job that failed says why, as its page's status lines do.
            if (status == kExitFailed && !listener.MessageShown() && !g_wasInterrupted)
                for (int line = 0; line < model.Info().statusLines; ++line)
                    if (!model.StatusText(line).empty())
                        ToStderr(model.StatusText(line));
        }
    }
    const bool teeLost = model.Output()->TeeLost();
    model.Output()->SetTee(nullptr);
    out.Write(decoder->Finish());
    // Everything goes out unless Ctrl+C comes (now or before) or the reader goes.
    bool delivered = false;
    while (!(delivered = out.Drain(100ms)) && !Interrupted() && !out.Broken()) {
    }
    if (!delivered && !out.Broken() && !out.Drain(kDrainAfterInterrupt))
        out.Abandon();
    if (out.Broken() && out.WriteError() == EPIPE)
        return kExitBrokenPipe;
    if (out.Broken()) {
        ToStderr(std::string("standard output: ") + std::strerror(out.WriteError()));
        return kExitFailed;
    }
    if (Interrupted() && (teeLost || model.Output()->TeeLost() || out.Lost()))
        return kExitFailed;   // the user ended it before the output was all out
    return status;
}

int RunPrintMode(const CommandArgs& cmd, AppContext& context)
{
    const int tool = FindTool(cmd.page, context.appletMask);
    if (tool < 0) {
        std::string error = "no page \"" + cmd.page + "\" (unknown, or left out by \"Applets\"); the pages are:";
        for (int i : ToolsForMask(context.appletMask))
            error += "\n  " + ToolCatalog()[size_t(i)].caption;
        ToStderr(error);
        return kExitUsage;
    }
    std::signal(SIGPIPE, SIG_IGN);   // a reader that goes away ends the output, not the job
    LoopDispatcher loop;
    StdoutWriter out(STDOUT_FILENO, Interrupted);
    AppContext pageContext = context;
    pageContext.timers = &loop.Timers();
    std::unique_ptr<ToolModel> model = ToolCatalog()[size_t(tool)].create(pageContext);
    return RunModelPrinted(*model, cmd, out, loop);
}

} // namespace corvane
