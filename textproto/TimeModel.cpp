#include "TimeModel.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <strings.h>
#include "ServerLists.h"
#include "platform/Messages.h"

namespace corvane {
namespace {

constexpr unsigned kMsgDescription = 1243;
constexpr int kHelpContext = 1600;
constexpr const char* kSection = "Time";
constexpr unsigned WM_TIME_ANSWER = WM_USER + 1100;   // lParam: the Query
constexpr int kClockStatusLine = 0;
constexpr int kSyncStatusLine = 1;

// The default server and the five public TIME servers offered besides it.
constexpr const char* kDefaultTimeServer = "time.nist.gov";
constexpr const char* const kBuiltInServers[] = {"time-a-g.nist.gov", "time-b-g.nist.gov", "time-c-g.nist.gov",
                                                 "time-d-g.nist.gov", "time-a-wwv.nist.gov"};

std::vector<ChoiceItem> OffsetItems()
{
    std::vector<ChoiceItem> items;
    for (int v = -1200; v <= 1200; v += 100)
        items.push_back({v > 0 ? "+" + std::to_string(v) : std::to_string(v), v});
    return items;
}

int64_t Seconds(SystemClock::TimePoint t)
{
    return std::chrono::duration_cast<std::chrono::seconds>(t.time_since_epoch()).count();
}

} // namespace

// One query in flight: what the worker needs, and the record it answers for
// (kept alive until the answer has been handled, whatever happens to the row).
struct TimeModel::Query {
    RecordPtr record;
    std::string name;
    StopFlagPtr stop;
    ProbeScript script;
    TimeQueryResult result;
};

TimeModel::TimeModel(AppContext& app)
    : ToolModel(app, [] {
          ToolInfo info{"Time", kMsgDescription, kHelpContext, kSection, true, "Time Server: "};
          info.stopCaptionId = info.startCaptionId;   // Start adds servers while queries run
          info.statusLines = 2;                       // the local time; what syncing the clock did
          return info;
      }())
{
    Options().Declare(FlagOption(kSyncOption, "Sync Clock to Remote Time", ""));
    OptionDeclaration offset = ChoiceOption(kOffsetOption, "Offset: ", OffsetItems());
    offset.defaultText = "0";
    Options().Declare(offset);
    ResultTable& t = EnableTable(ResultForm::ListOnly);
    for (const char* heading : {"Server Name", "Time/Date", "Difference", "Offset", "Status"})
        t.AddColumn(heading, ColumnAlign::Left, 110);
    t.SetHeaderClickable(true);
    t.SetRowsFinalWhenAdded(false);
}

TimeModel::~TimeModel()
{
    for (auto& [name, record] : m_records)
        if (record->stop)
            record->stop->store(true);
}

void TimeModel::InitModel()
{
    if (HostText().empty())
        SetHostText(kDefaultTimeServer);
    Options().History(kHostOption).SetItems(WithBuiltInServers(Options().History(kHostOption).Items(), kBuiltInServers));
    Options().NotifyHistoryChanged(kHostOption);
    ShowLocalTime();
    StartTimer(1000, [this] { ShowLocalTime(); });
}

void TimeModel::ShowLocalTime()
{
    const std::time_t now = static_cast<std::time_t>(Seconds(App().Clock().Now()));
    std::tm local{};
    char text[64] = "";
    if (localtime_r(&now, &local))
        std::strftime(text, sizeof text, "%H:%M:%S %Y/%m/%d", &local);
    SetStatusText(std::string("Local System Time: ") + text, kClockStatusLine);
}

bool TimeModel::StartJob() { return AddOrRefreshServer(); }

bool TimeModel::AddOrRefreshServer()
{
    const std::string name = ValidHost();
    if (name.empty())
        return false;
    SaveHostHistory(name);
    SetPrintTitle("Time " + name);
    const int offset = ParseTimeOffset(Options().Text(kOffsetOption));
    if (const RecordPtr record = Find(name)) {
        record->offset = offset;
        record->countdown = 0;
        RefreshRow(*record);
        return JobRunning();
    }
    AddServer(name, offset);
    return JobRunning();
}

void TimeModel::AddServer(const std::string& name, int offset)
{
    auto record = std::make_shared<TimeRecord>();
    record->name = name;
    record->offset = offset;
    record->timerId = m_nextTimerId++;
    Table()->AddRow({name, "", "", "", "Updating"}, record->timerId);
    m_records[name] = record;
    m_rowTimers[record->timerId] = StartTimer(1000, [this, weak = std::weak_ptr<TimeRecord>(record)] {
        if (RecordPtr r = weak.lock())
            Tick(r);
    });
    StartQuery(record);
}

void TimeModel::StartQuery(const RecordPtr& record)
{
    auto query = std::make_shared<Query>();
    query->record = record;
    query->name = record->name;
    // Queries of one row share its stop, so removing the row ends them all;
    // one already stopped leaves the new query a flag of its own.
    if (record->queries == 0 || !record->stop || record->stop->load())
        record->stop = MakeStopFlag();
    query->stop = record->stop;
    query->script = m_script;
    ++record->queries;
    if (m_running++ == 0 && RunStateValue() == kRunIdle) {
        RunStateRef()->store(kRunBusy);
        Notify([](ModelListener& l) { l.RunStateChanged(); });
    }
    const WindowHandle page = PageWindow();
    auto work = [query, page]() mutable {
        query->result = QueryTimeServer(query->name, query->stop, query->script);
        SendPageMessage(page, WM_TIME_ANSWER, 0, reinterpret_cast<LPARAM>(query.get()));
        query.reset();   // a removed row's record goes now, not when the thread is torn down
    };
    // Without a thread the query runs here: the page waits, but the row still gets its answer.
    if (!StartWorker(work))
        work();
}

LRESULT TimeModel::OnPageMessage(unsigned msg, WPARAM wParam, LPARAM lParam)
{
    if (msg != WM_TIME_ANSWER)
        return ToolModel::OnPageMessage(msg, wParam, lParam);
    QueryEnded(*reinterpret_cast<Query*>(lParam));
    return 0;
}

void TimeModel::QueryEnded(Query& query)
{
    --query.record->queries;
    // A record whose row went meanwhile is left to the query, which releases it.
    if (Find(query.name) == query.record)
        ApplyAnswer(*query.record, query.result);
    if (--m_running == 0 && RunStateValue() != kRunIdle) {
        RunStateRef()->store(kRunIdle);
        FinishJob();
    }
}

void TimeModel::ApplyAnswer(TimeRecord& record, const TimeQueryResult& result)
{
    record.status = result.status;
    SetOutcome(result.status == 0 ? JobOutcome::Answered : JobOutcome::Failed);
    if (result.status == 0) {
        const int64_t adjusted = int64_t(result.timeValue) + int64_t(record.offset) * 36;
        record.serverTime = adjusted;
        record.difference = Seconds(App().Clock().Now()) - adjusted;
        if (Options().Flag(kSyncOption)) {
            SyncClock(adjusted);
            Options().SetNumber(kSyncOption, 0);   // once per tick of the box
        }
    }
    RefreshRow(record);
}

void TimeModel::SyncClock(int64_t seconds)
{
    std::string why;
    if (App().Clock().Set(SystemClock::TimePoint(std::chrono::seconds(seconds)), &why))
        SetStatusText("Local clock set to " + TimeOfDayAndDate(seconds), kSyncStatusLine);
    else
        SetStatusText("Local clock not set: " + why, kSyncStatusLine);
}

void TimeModel::Tick(const RecordPtr& record)
{
    switch (TickRecord(*record)) {
    case TickAction::None: break;
    case TickAction::Refresh: RefreshRow(*record); break;
    case TickAction::StartQuery:
        if (const int row = RowOf(record->name); row >= 0)
            Table()->SetText(row, 4, "Updating");
        StartQuery(record);
        break;
    }
}

void TimeModel::RefreshRow(TimeRecord& record)
{
    const int row = RowOf(record.name);
    if (row < 0)
        return;
    if (record.status != 0) {
        record.serverTime = 0;
        record.difference = kNoDifference;
    }
    const auto texts = TimeRowTexts(record);
    for (int c = 0; c < int(texts.size()); ++c)
        Table()->SetText(row, c, texts[size_t(c)]);
    Table()->SetImage(row, TimeRowImage(record));
}

TimeModel::RecordPtr TimeModel::Find(const std::string& name) const
{
    auto it = m_records.find(name);
    return it == m_records.end() ? nullptr : it->second;
}

TimeModel::RecordPtr TimeModel::AtRow(int row) const
{
    if (row < 0 || row >= Table()->RowCount())
        return nullptr;
    const long long id = Table()->Row(row).data;
    for (const auto& [name, record] : m_records)
        if (record->timerId == id)
            return record;
    return nullptr;
}

const TimeRecord* TimeModel::RecordAt(int row) const { return AtRow(row).get(); }

int TimeModel::RowOf(const std::string& name) const
{
    const RecordPtr record = Find(name);
    for (int row = 0; record && row < Table()->RowCount(); ++row)
        if (Table()->Row(row).data == record->timerId)
            return row;
    return -1;
}

std::weak_ptr<const TimeRecord> TimeModel::Watch(const std::string& name) const { return Find(name); }

std::vector<RowMenuItem> TimeModel::RowMenuItems(int row) const
{
    const RecordPtr record = AtRow(row);
    if (!record)
        return {};
    RowMenuItem sync{"&Sync Clock to Remote Time", kMenuSync};
    sync.greyed = record->suspended || record->status != 0;
    sync.enabled = record->status == 0;
    return {{"&Update Time from Server", kMenuUpdate},
            sync,
            RowMenuSeparator(),
            {record->suspended ? "Start Monitoring This Item" : "Stop Monitoring This Item", kMenuSuspendOne},
            {m_allSuspended ? "Start Monitoring All Items" : "Stop Monitoring All Items", kMenuSuspendAll},
            RowMenuSeparator(),
            {"&Remove", kMenuRemove}};
}

void TimeModel::OnRowMenuItem(int row, int id)
{
    const RecordPtr record = AtRow(row);
    if (!record)
        return;
    switch (id) {
    case kMenuSync:
        if (record->status != 0)
            return;   // disabled: a failed server has no time to set
        Options().SetNumber(kSyncOption, 1);
        [[fallthrough]];
    case kMenuUpdate: record->countdown = 0; break;
    case kMenuSuspendOne:
        record->suspended = !record->suspended;
        if (record->suspended)
            Table()->SetText(row, 4, "Suspended");
        else
            m_allSuspended = false;
        break;
    case kMenuSuspendAll:
        for (int r = 0; r < Table()->RowCount(); ++r) {
            if (const RecordPtr each = AtRow(r)) {
                each->suspended = !m_allSuspended;
                if (each->suspended)
                    Table()->SetText(r, 4, "Suspended");
            }
        }
        m_allSuspended = !m_allSuspended;
        break;
    case kMenuRemove: Remove(row); break;
    default: break;
    }
}

void TimeModel::OnRowDeleteKey(int row) { Remove(row); }

// The row's timer stops and the record leaves the page; a query still
// running keeps it until it ends (and is asked to end now).
void TimeModel::Remove(int row)
{
    const RecordPtr record = AtRow(row);
    if (!record)
        return;
    if (auto it = m_rowTimers.find(record->timerId); it != m_rowTimers.end()) {
        StopTimer(it->second);
        m_rowTimers.erase(it);
    }
    if (record->stop)
        record->stop->store(true);
    m_records.erase(record->name);
    Table()->RemoveRow(row);
}

void TimeModel::OnHeaderClicked(int column)
{
    const bool descending = m_sort.Click(column);
    std::map<long long, RecordPtr> byId;
    for (const auto& [name, record] : m_records)
        byId[record->timerId] = record;
    Table()->Sort([&](const TableRow& a, const TableRow& b) {
        const RecordPtr ra = byId[a.data];
        const RecordPtr rb = byId[b.data];
        if (!ra || !rb)
            return false;
        return descending ? TimeRecordLess(*rb, *ra, column) : TimeRecordLess(*ra, *rb, column);
    });
}

void TimeModel::SelectRow(int row)
{
    const RecordPtr record = AtRow(row);
    if (!record)
        return;
    std::string shown = record->name;
    for (const std::string& entry : Options().History(kHostOption).Items())
        if (strncasecmp(entry.c_str(), record->name.c_str(), record->name.size()) == 0) {
            shown = entry;
            break;
        }
    SetHostText(shown);
    if (record->offset % 100 == 0 && record->offset >= -1200 && record->offset <= 1200)
        Options().SetText(kOffsetOption, OffsetItems()[size_t(record->offset / 100 + 12)].text);
}

void TimeModel::Clear()
{
    for (auto& [id, timer] : m_rowTimers)
        StopTimer(timer);
    m_rowTimers.clear();
    for (auto& [name, record] : m_records)
        if (record->stop)
            record->stop->store(true);
    m_records.clear();
    m_nextTimerId = kFirstTimerId;
    ToolModel::Clear();
    ShowLocalTime();
}

void TimeModel::OnStopRequested()
{
    for (auto& [name, record] : m_records)
        if (record->stop)
            record->stop->store(true);
}

void TimeModel::OnClose()
{
    RequestStop();
    OnStopRequested();
    for (auto& [id, timer] : m_rowTimers)
        StopTimer(timer);
    m_rowTimers.clear();
}

} // namespace corvane
