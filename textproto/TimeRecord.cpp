#include "TimeRecord.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <strings.h>

namespace corvane {
namespace {

std::string Format(const char* format, long long value)
{
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

} // namespace

std::string TimeOfDayAndDate(int64_t seconds)
{
    const std::time_t t = static_cast<std::time_t>(seconds);
    std::tm local{};
    if (!localtime_r(&t, &local))
        return "???";
    char text[64];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d %04d/%02d/%02d", local.tm_hour, local.tm_min, local.tm_sec,
                  local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
    return text;
}

std::vector<std::string> TimeRowTexts(const TimeRecord& r)
{
    const std::string hours = Format("%lld hours", r.offset / 100);
    if (r.status == 0)
        return {r.name, TimeOfDayAndDate(r.serverTime), Format("%lld seconds", r.difference), hours, "Success"};
    const std::string status =
        r.status == 999 ? std::string("999 - Failed to resolve.") : Format("%lld - No response.", r.status);
    return {r.name, "???", "???", hours, status};
}

int TimeRowImage(const TimeRecord& r)
{
    return r.status == 0 ? kImageSuccess : r.status == 999 ? kImageNotResolved : kImageNoResponse;
}

TickAction TickRecord(TimeRecord& r)
{
    if (r.suspended) {
        r.countdown = r.countdown == 0 ? kTimeCountdown : r.countdown - 1;
        return TickAction::None;
    }
    if (r.countdown == 0) {
        r.countdown = kTimeCountdown;
        return TickAction::StartQuery;
    }
    if (r.Busy())
        return TickAction::None;
    --r.countdown;
    ++r.serverTime;
    return TickAction::Refresh;
}

bool TimeRecordLess(const TimeRecord& a, const TimeRecord& b, int column)
{
    switch (column) {
    case 0: return strcasecmp(a.name.c_str(), b.name.c_str()) < 0;
    case 1: return a.serverTime < b.serverTime;
    case 2: return a.difference < b.difference;
    case 3: return a.offset < b.offset;
    default: return a.status < b.status;
    }
}

bool TimeSortState::Click(int clicked)
{
    const bool descending = column == clicked && !toggle;
    column = clicked;
    toggle = !toggle;
    return descending;
}

int ParseTimeOffset(const std::string& text)
{
    const char* p = text.c_str();
    if (*p == '+')
        ++p;
    const long long v = std::strtoll(p, nullptr, 10);
    return int(std::clamp<long long>(v, INT32_MIN, INT32_MAX));
}

} // namespace corvane
