#pragma once
// The Time monitor: any number of time servers, one row each, each queried
// when added and then every 61 ticks of its own one-second timer; the shown
// time counts on between queries. On request the local clock is set from an
// answer, through the application's clock setter only.
//
// The run state is busy while any query runs, so a Start pressed meanwhile
// adds (or refreshes) a server instead of stopping, and the command line
// waits for the first answer. Each query has a stop flag of its own; a row
// removed while its query runs keeps its record until the query ends, and
// the late answer finds no row.
#include <map>
#include <memory>
#include <string>
#include "ServiceProbe.h"
#include "TimeQuery.h"
#include "TimeRecord.h"
#include "model/ToolModel.h"

namespace corvane {

class TimeModel final : public ToolModel {
public:
    explicit TimeModel(AppContext& app);
    ~TimeModel() override;

    static constexpr const char* kSyncOption = "sync";
    static constexpr const char* kOffsetOption = "offset";
    enum MenuId { kMenuUpdate = 1, kMenuSync, kMenuSuspendOne, kMenuSuspendAll, kMenuRemove };

    std::vector<RowMenuItem> RowMenuItems(int row) const override;
    void OnRowMenuItem(int row, int id) override;
    void OnRowDeleteKey(int row) override;
    void OnHeaderClicked(int column) override;
    // A click on a row: its server and offset into the boxes.
    void SelectRow(int row);
    void Clear() override;
    void OnClose() override;

    // The record of a row (nullptr when there is none).
    const TimeRecord* RecordAt(int row) const;
    int RowOf(const std::string& name) const;
    // Tests: the script every query runs (port, time-out).
    void SetProbeScript(const ProbeScript& script) { m_script = script; }
    // Tests: a record's lifetime, seen from outside.
    std::weak_ptr<const TimeRecord> Watch(const std::string& name) const;
    int QueriesRunning() const { return m_running; }

protected:
    void InitModel() override;
    bool StartJob() override;
    void OnStartWhileBusy() override { AddOrRefreshServer(); }
    void OnStopRequested() override;
    LRESULT OnPageMessage(unsigned msg, WPARAM wParam, LPARAM lParam) override;

private:
    struct Query;
    using RecordPtr = std::shared_ptr<TimeRecord>;

    bool AddOrRefreshServer();
    void AddServer(const std::string& name, int offset);
    void StartQuery(const RecordPtr& record);
    void QueryEnded(Query& query);
    void ApplyAnswer(TimeRecord& record, const TimeQueryResult& result);
    void SyncClock(int64_t seconds);
    void Tick(const RecordPtr& record);
    void RefreshRow(TimeRecord& record);
    void Remove(int row);
    void ShowLocalTime();
    RecordPtr Find(const std::string& name) const;
    RecordPtr AtRow(int row) const;

    std::map<std::string, RecordPtr> m_records;   // by name
    std::map<int, int> m_rowTimers;                // record timer id -> framework timer
    int m_nextTimerId = kFirstTimerId;
    bool m_allSuspended = false;
    TimeSortState m_sort;
    int m_running = 0;
    ProbeScript m_script;
};

} // namespace corvane
