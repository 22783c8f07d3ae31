#include "SnmpModel.h"

#include <functional>
#include "MibTree.h"
#include "SnmpJob.h"
#include "SnmpRequest.h"
#include "platform/Messages.h"

namespace corvane {
namespace {

constexpr unsigned kMsgDescription = 1239;
constexpr int kHelpContext = 1300;
constexpr int kStopGraceMs = 100;        // the worker's own close goes first
constexpr int kNameSteps = 256;          // "SNMP\ObjID" names that name each other end here
const char* const kObjIdSection = "SNMP\\ObjID";

std::vector<ChoiceItem> Modes() { return {{"&Get ", 0}, {"Get &Next ", 1}, {"Get All Su&bitems ", 2}}; }

} // namespace

SnmpModel::SnmpModel(AppContext& app, std::string mibPath)
    : ToolModel(app, [] {
          ToolInfo info;
          info.caption = info.section = "SNMP";
          info.descriptionId = kMsgDescription;
          info.helpContext = kHelpContext;
          info.hostLabel = "&Address:";
          return info;
      }()),
      m_mibPath(mibPath.empty() ? DefaultMibPath() : std::move(mibPath))
{
    OptionSet& o = Options();
    o.Declare(TextOption(kCommunity, "Co&mmunity:", "Community", "public"));
    o.Declare(TextOption(kWhat, "&What:", "What", std::string(kSnmpSysInfo)));
    o.Declare(RadioOption(kHow, "", "How", Modes(), 1));
    EnableTree();
}

void SnmpModel::InitModel()
{
    // Selecting the first node puts its identifier into What; the stored
    // What wins.
    const std::string what = Options().Text(kWhat);
    LoadTree();
    Options().SetText(kWhat, what);
    OnPresetValue();
}

// The community handed in with the host shows in its box from the start.
void SnmpModel::OnPresetValue()
{
    if (!PresetValue().empty())
        Options().SetText(kCommunity, PresetValue());
}

void SnmpModel::LoadTree()
{
    const auto text = ReadMibFile(m_mibPath);
    m_mibAvailable = text.has_value();
    if (!text)
        return;
    const MibTree mib = LoadMib(*text);
    ResultTree& tree = *Tree();
    std::vector<int> shown(size_t(mib.Count()), -1);
    shown[MibTree::kRoot] = ResultTree::kRoot;
    // Depth first, children in their sorted order; parents come first.
    std::function<void(int)> add = [&](int id) {
        for (int child : mib.At(id).children) {
            shown[size_t(child)] = tree.AddNode(shown[size_t(id)], mib.At(child).label, mib.Identifier(child));
            add(child);
        }
    };
    add(MibTree::kRoot);
    tree.Select(shown[size_t(InitialMibSelection(mib))]);
}

void SnmpModel::ToggleTree() { ShowView(TreeShown() ? ShownView::Report : ShownView::Tree); }

void SnmpModel::OnMibNodeSelected(int node)
{
    if (const ResultTree::Node* n = Tree()->Get(node); n && !n->data.empty())
        Options().SetText(kWhat, n->data);
}

std::string SnmpModel::ObjectIdOf(const std::string& what) const
{
    std::string result = Settings().GetString(kObjIdSection, what, what);
    std::string suffix;
    for (int step = 0; step < kNameSteps; ++step) {
        const size_t dot = result.rfind('.');
        if (dot == std::string::npos || dot == 0)
            break;
        suffix = result.substr(dot) + suffix;
        const std::string rest = result.substr(0, dot);
        result = Settings().GetString(kObjIdSection, rest, rest);
    }
    return result + suffix;
}

bool SnmpModel::StartJob()
{
    ShowView(ShownView::Report);
    const std::string host = ValidHost();
    if (host.empty())
        return false;
    const int how = Options().RadioCode(kHow);
    SaveOptions();
    if (host != PresetHost())
        SaveHostHistory(host);

    SnmpJob job;
    job.page = PageWindow();
    job.output = OutputWindow();
    job.what = Options().Text(kWhat);
    job.objectId = ObjectIdOf(job.what);
    job.community = Options().Text(kCommunity);
    job.host = host;
    job.walk = how == 2;
    job.getNext = how != 0;
    job.runState = RunStateRef();
    job.socket = m_socket = MakeJobSocket();
    // The names are few: one copy now spares the worker a trip to this
    // thread for every reply.
    job.names = std::make_shared<const SnmpNameTable>(SnmpNameTable::Read(Settings()));
    SetBusy(true);
    BeginJob("SNMP " + host);
    if (StartSnmpJob(std::move(job)))
        return true;
    JobFailedToStart({});
    return false;
}

void SnmpModel::OnStopRequested()
{
    // The worker looks at the run state between waits; closing its socket
    // after a short grace ends a receive at once.
    auto timer = std::make_shared<int>(0);
    *timer = StartTimer(kStopGraceMs, [this, timer, socket = m_socket] {
        StopTimer(*timer);
        if (socket)
            socket->Cancel();
    });
}

void SnmpModel::OnClose()
{
    RequestStop();
    if (m_socket)
        m_socket->Cancel();
}

LRESULT SnmpModel::OnPageMessage(unsigned msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_SNMP_WHAT:
        Options().SetText(kWhat, *reinterpret_cast<const std::string*>(lParam));
        return 0;
    case WM_TOOL_JOB:
        if (wParam == kJobEnded) {
            SetBusy(false);
            SetOutcome(lParam == kJobAnswered ? JobOutcome::Answered : JobOutcome::Failed);
        }
        return 0;
    default:
        return ToolModel::OnPageMessage(msg, wParam, lParam);
    }
}

} // namespace corvane
