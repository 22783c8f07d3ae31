#pragma once
// One monitored time server of the Time monitor and the rules that work on
// it alone: its row's texts and picture, its one-second tick, and the sort
// order of the list. No threads and no timers here: the model drives them.
#include <cstdint>
#include <string>
#include <vector>
#include "platform/Worker.h"

namespace corvane {

constexpr int kTimeCountdown = 60;        // ticks between one query's start and the next
constexpr int kFirstTimerId = 1000;
constexpr int64_t kNoDifference = 9999;   // shown as "???" after a failed query

// The row's picture: a strip of red, yellow and green discs.
enum TimeImage { kImageNotResolved = 0, kImageNoResponse = 1, kImageSuccess = 2 };

struct TimeRecord {
    std::string name;          // as entered, trimmed
    int offset = 0;            // hundredths of an hour (+100 = one hour)
    int64_t serverTime = 0;    // seconds since 1970 UTC, offset applied; 0 after a failed query
    int64_t difference = 0;    // local time minus server time, seconds
    int32_t status = 0;        // 0 success, 999 not resolved, else the probe's error code
    bool suspended = false;
    int timerId = 0;           // unique within the page; the row's data
    int countdown = kTimeCountdown;
    int queries = 0;           // queries for it that run
    StopFlagPtr stop;          // the running queries' stop
    bool Busy() const { return queries > 0; }
};

// The five columns: name, time, difference, offset, status.
std::vector<std::string> TimeRowTexts(const TimeRecord& r);
int TimeRowImage(const TimeRecord& r);
// "%02d:%02d:%02d %04d/%02d/%02d" in local time.
std::string TimeOfDayAndDate(int64_t seconds);

// What a row's one-second tick asks for.
enum class TickAction { None, StartQuery, Refresh };
// Suspended: count down (60 again after 0), nothing else. Countdown 0: start
// a query (countdown 60 again). Busy: nothing. Else count down and advance
// the shown server time by one second.
TickAction TickRecord(TimeRecord& r);

// Column c: 0 name (case ignored), 1 server time, 2 difference, 3 offset, 4 status.
bool TimeRecordLess(const TimeRecord& a, const TimeRecord& b, int column);
// The header click rule: descending when the previous sort was this column
// with the toggle clear, ascending otherwise.
struct TimeSortState {
    int column = 0;
    bool toggle = false;
    // Returns whether this click sorts descending, and moves the state on.
    bool Click(int clicked);
};

// "+100" or "-50" (one leading "+" skipped) as a number; 0 when unreadable.
int ParseTimeOffset(const std::string& text);

} // namespace corvane
