#include "LookupModel.h"

#include <memory>
#include <span>
#include "DnsResolver.h"
#include "DnsTables.h"
#include "LookupQueryTypes.h"
#include "SystemNameServers.h"
#include "platform/CallUnlessStopped.h"
#include "platform/HostLookup.h"
#include "platform/Messages.h"

namespace corvane {
namespace {

constexpr unsigned kMsgDescription = 1233;
constexpr int kHelpContext = 800;
constexpr unsigned kMsgStack = 481;   // "(stack)"
constexpr unsigned kMsgThreadFailed = 11268;

std::vector<ChoiceItem> Choices(std::span<const LookupQueryType> types)
{
    std::vector<ChoiceItem> items;
    for (const auto& t : types)
        items.push_back({t.text, t.code});
    return items;
}

std::vector<ChoiceItem> ServerTypes() { return Choices(ServerQueryTypes()); }
std::vector<ChoiceItem> StackTypes() { return Choices(StackQueryTypes()); }

bool IsStack(const std::string& server)
{
    return server.empty() || SameTextIgnoringCase(server, Message(kMsgStack));
}

std::string Trimmed(const std::string& s)
{
    const auto first = s.find_first_not_of(" \t");
    return first == std::string::npos ? std::string() : s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

// The "(stack)" answer: the platform resolver on the job's own thread.
void RunStackLookup(const std::string& name, WindowHandle page, WindowHandle output, WindowHandle status,
                    RunStatePtr runState)
{
    SendPageMessage(page, WM_TOOL_STATE);
    ShowLookingUp(name, status);
    struct Result {
        bool found = false;
        std::string text;
    };
    auto result = std::make_shared<Result>();
    const bool answered =
        CallUnlessStopped([result, name] { result->text = HostEntryReport(name, &result->found); }, runState);
    AppendOutput(output, answered ? result->text : std::string("*** cancelled ***\r\n"));
    NotifyLookupEnded(page, runState, answered && result->found);
}

} // namespace

LookupModel::LookupModel(AppContext& app)
    : ToolModel(app, {"Lookup", kMsgDescription, kHelpContext, "Lookup", true, "&Name or IP Address:"})
{
    OptionSet& o = Options();
    OptionDeclaration server = HistoryOption("server", "&DNS Server:", "DNS");
    server.choices = {{Message(kMsgStack), 0}};
    o.Declare(std::move(server));
    o.Declare(ChoiceOption("queryType", "&Query Type:", StackTypes()));
    o.Declare(FlagOption("verbose", "&Verbose", ""));
    m_stackList = true;
}

void LookupModel::InitModel()
{
    AddNameServers(ReadSystemNameServers());
    const auto& servers = Options().History("server").Items();
    Options().SetText("server", servers.size() > 1 ? servers[1] : servers.front());
    SyncTypeList();
}

void LookupModel::AddNameServers(const std::vector<std::string>& servers)
{
    HistoryList& list = Options().History("server");
    for (const auto& s : servers)
        list.AddUnique(s);
    Options().NotifyHistoryChanged("server");
}

void LookupModel::OnOptionChanged(const std::string& name)
{
    if (name == "server")
        SyncTypeList();
}

void LookupModel::SyncTypeList()
{
    const bool stack = IsStack(Trimmed(Options().Text("server")));
    if (stack == m_stackList)
        return;
    m_stackList = stack;
    Options().SetChoices("queryType", stack ? StackTypes() : ServerTypes());
    Options().SetText("queryType", Options().Spec("queryType")->choices.front().text);
}

bool LookupModel::StartJob()
{
    const std::string name = ValidHost();
    if (name.empty())
        return false;
    const std::string server = Trimmed(Options().Text("server"));
    if (name != m_lastHost) {
        SaveHostHistory(name);
        m_lastHost = name;
    }
    const std::string title = "Lookup " + name;
    if (IsStack(server)) {
        BeginJob(title);
        return StartStackJob(name);
    }
    const int type = Options().ChoiceCode("queryType");
    const std::string typeText = Options().Text("queryType");
    Options().History("server").Save(Settings(), Info().section, "DNS", server);
    Options().NotifyHistoryChanged("server");
    Options().SetText("server", server);
    Options().SetText("queryType", typeText);   // the type chosen stays chosen
    BeginJob(title);
    LookupJob job;
    job.page = PageWindow();
    job.output = OutputWindow();
    job.server = server;
    job.name = name;
    job.type = type;
    job.verbose = Options().Flag("verbose");
    job.timeoutMs = kLookupTimeoutMs;
    job.runState = RunStateRef();
    if (!StartLookupJob(std::move(job))) {
        JobFailedToStart({});
        return false;
    }
    return true;
}

bool LookupModel::StartStackJob(const std::string& name)
{
    SetBusy(true);
    const bool started = StartWorker([name, page = PageWindow(), output = OutputWindow(), status = StatusWindow(),
                                      state = RunStateRef()] { RunStackLookup(name, page, output, status, state); });
    if (!started)
        JobFailedToStart(Message(kMsgThreadFailed));
    return started;
}

LRESULT LookupModel::OnPageMessage(unsigned msg, WPARAM wParam, LPARAM lParam)
{
    if (msg != WM_TOOL_JOB)
        return ToolModel::OnPageMessage(msg, wParam, lParam);
    // The resolver's start (0) and end (-1) notices; the end carries how it went.
    if (wParam == 0) {
        SetBusy(true);
    } else {
        SetBusy(false);
        SetOutcome(lParam == kLookupAnswered ? JobOutcome::Answered : JobOutcome::Failed);
    }
    return 0;
}

} // namespace corvane
