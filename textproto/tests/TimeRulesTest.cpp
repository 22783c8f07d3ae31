// The Time monitor's rules on one record, as tables: the one-second tick,
// the row's texts and picture, the sort order and its toggle, the offset.
#include <gtest/gtest.h>
#include <cstdlib>
#include <ctime>
#include "TimeRecord.h"

namespace corvane {
namespace {

TEST(TimeRules, EachTickOfARow)
{
    struct Case { const char* what; bool suspended; bool busy; int countdown; TickAction action; int after;
                  int64_t timeAfter; } cases[] = {
        {"counts down and advances the time", false, false, 5, TickAction::Refresh, 4, 101},
        {"at zero a query starts", false, false, 0, TickAction::StartQuery, 60, 100},
        {"at zero a query starts even while one runs", false, true, 0, TickAction::StartQuery, 60, 100},
        {"while its query runs nothing", false, true, 5, TickAction::None, 5, 100},
        {"suspended: counts down only", true, false, 5, TickAction::None, 4, 100},
        {"suspended at zero: 60 again, no query", true, false, 0, TickAction::None, 60, 100},
    };
    for (const auto& c : cases) {
        TimeRecord r;
        r.suspended = c.suspended;
        r.queries = c.busy ? 1 : 0;
        r.countdown = c.countdown;
        r.serverTime = 100;
        EXPECT_EQ(TickRecord(r), c.action) << c.what;
        EXPECT_EQ(r.countdown, c.after) << c.what;
        EXPECT_EQ(r.serverTime, c.timeAfter) << c.what;
    }
}

TEST(TimeRules, AServerIsQueriedAgain61TicksAfterAQueryStarted)
{
    TimeRecord r;   // a query has just started: countdown 60
    int ticks = 0;
    while (TickRecord(r) != TickAction::StartQuery && ticks < 100)
        ++ticks;
    EXPECT_EQ(ticks + 1, 61);
}

TEST(TimeRules, RowTextsAndPictures)
{
    ::setenv("TZ", "UTC", 1);
    ::tzset();
    struct Case { int32_t status; int offset; int64_t time; int64_t difference; std::vector<std::string> texts;
                  int image; } cases[] = {
        {0, 100, 1592000000, 0, {"s", "22:13:20 2020/06/12", "0 seconds", "1 hours", "Success"}, kImageSuccess},
        {0, -50, 1592000000, -1800, {"s", "22:13:20 2020/06/12", "-1800 seconds", "0 hours", "Success"},
         kImageSuccess},
        {999, -1200, 0, 9999, {"s", "???", "???", "-12 hours", "999 - Failed to resolve."}, kImageNotResolved},
        {-1, 0, 0, 9999, {"s", "???", "???", "0 hours", "-1 - No response."}, kImageNoResponse},
        {10004, 0, 0, 9999, {"s", "???", "???", "0 hours", "10004 - No response."}, kImageNoResponse},
        {14, 0, 0, 9999, {"s", "???", "???", "0 hours", "14 - No response."}, kImageNoResponse},
    };
    for (const auto& c : cases) {
        TimeRecord r;
        r.name = "s";
        r.status = c.status;
        r.offset = c.offset;
        r.serverTime = c.time;
        r.difference = c.difference;
        EXPECT_EQ(TimeRowTexts(r), c.texts) << c.status;
        EXPECT_EQ(TimeRowImage(r), c.image) << c.status;
    }
}

TEST(TimeRules, HeaderClicksSortDescendingOnlyOnARepeatWithTheToggleClear)
{
    struct Case { const char* what; std::vector<int> clicks; std::vector<bool> descending; } cases[] = {
        {"the first click on Server Name", {0}, {true}},
        {"Difference three times", {2, 2, 2}, {false, false, true}},
        {"Server Name twice", {0, 0}, {true, false}},
        {"another column, then back", {1, 0, 0}, {false, false, true}},
    };
    for (const auto& c : cases) {
        TimeSortState state;
        std::vector<bool> got;
        for (int column : c.clicks)
            got.push_back(state.Click(column));
        EXPECT_EQ(got, c.descending) << c.what;
    }
}

TEST(TimeRules, ColumnsCompareByWhatTheyShow)
{
    TimeRecord a, b;
    a.name = "alpha.example";
    b.name = "BETA.example";
    a.serverTime = 20, b.serverTime = 10;
    a.difference = -5, b.difference = 3;
    a.offset = 100, b.offset = -100;
    a.status = 999, b.status = 0;
    EXPECT_TRUE(TimeRecordLess(a, b, 0)) << "names without regard to case";
    EXPECT_TRUE(TimeRecordLess(b, a, 1));
    EXPECT_TRUE(TimeRecordLess(a, b, 2));
    EXPECT_TRUE(TimeRecordLess(b, a, 3));
    EXPECT_TRUE(TimeRecordLess(b, a, 4));
}

TEST(TimeRules, OffsetsAsTyped)
{
    struct Case { const char* text; int value; } cases[] = {
        {"+100", 100}, {"-50", -50}, {"0", 0}, {"", 0}, {"+-5", -5}, {"12abc", 12}, {"99999999999", INT32_MAX},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseTimeOffset(c.text), c.value) << c.text;
}

} // namespace
} // namespace corvane
