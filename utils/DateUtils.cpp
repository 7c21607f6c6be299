/*
 * Turns dates and spans into clock text and finds the edges of weeks. A formatter first splits its
 * input into a Clock, through TimeOfDay for dates or SpanParts for spans, then hands the fields it
 * wants to Two or Three for padding. The week functions work on whole days and add a time of day
 * only where the result needs one. Nothing is remembered between calls.
 */
#include "utils/DateUtils.h"

#include <cmath>
#include <cstdio>

namespace Quarnix::Utils {

using namespace std::chrono;

namespace {

struct Clock {
    long long hours, minutes, seconds, milliseconds;
};

Clock TimeOfDay(DateTime time) {
    // floor rounds towards the past, so a date before 1970 still gives a time of day from 00:00
    // up, not a negative one.
    auto midnight = floor<days>(time);
    hh_mm_ss<milliseconds> t{time - midnight};
    return {t.hours().count(), t.minutes().count(), t.seconds().count(), t.subseconds().count()};
}

// Drops the sign and leaves hours unwrapped, so callers choose between total hours and hours % 24.
// For example 90061001 ms gives 25 h, 1 min, 1 s and 1 ms.
Clock SpanParts(TimeSpan span) {
    long long ms = span.count() < 0 ? -span.count() : span.count();
    return {ms / 3600000, ms / 60000 % 60, ms / 1000 % 60, ms % 1000};
}

std::string Two(long long a, long long b) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "%02lld:%02lld", a, b);
    return buf;
}

std::string Three(long long a, long long b, long long c) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%02lld:%02lld:%02lld", a, b, c);
    return buf;
}

long long Hour12(long long hours) {
    long long h = hours % 12;
    return h == 0 ? 12 : h;
}

} // namespace

DateTime ZeroDate() {
    return DateTime{sys_days{year{1} / January / 1}};
}

DateTime MakeDate(int y, unsigned m, unsigned d, int hour, int minute, int second, int millisecond) {
    // The clock parts are added as durations, so hour 25 carries into the next day.
    return DateTime{sys_days{year{y} / month{m} / day{d}}} + hours{hour} + minutes{minute} + seconds{second} +
           milliseconds{millisecond};
}

std::string DateUtils::ToHHmmssFFF(DateTime time) {
    Clock c = TimeOfDay(time);
    std::string text = Three(c.hours, c.minutes, c.seconds);
    // The guard also stops the trimming loop from reducing ".000" to a lone point; 120 ms becomes
    // ".12".
    if (c.milliseconds != 0) {
        char buf[8];
        std::snprintf(buf, sizeof buf, ".%03lld", c.milliseconds);
        std::string fraction = buf;
        while (fraction.back() == '0')
            fraction.pop_back();
        text += fraction;
    }
    return text;
}

std::string DateUtils::ToHHmmss(DateTime time) {
    Clock c = TimeOfDay(time);
    return Three(c.hours, c.minutes, c.seconds);
}

std::string DateUtils::ToHHmmss(TimeSpan time) {
    Clock c = SpanParts(time);
    return Three(c.hours % 24, c.minutes, c.seconds);
}

std::string DateUtils::Tommss(DateTime time) {
    Clock c = TimeOfDay(time);
    return Two(c.minutes, c.seconds);
}

std::string DateUtils::Tommss(TimeSpan time) {
    Clock c = SpanParts(time);
    return Two(c.minutes, c.seconds);
}

std::string DateUtils::Tommss(float seconds) {
    // Rounds to whole milliseconds first, and the formatter then cuts to seconds: 59.9996 gives
    // "01:00", 59.9994 gives "00:59".
    return Tommss(TimeSpan{static_cast<long long>(std::llround(static_cast<double>(seconds) * 1000))});
}

std::string DateUtils::ToAHAHmmss(TimeSpan time) {
    Clock c = SpanParts(time);
    return Three(c.hours, c.minutes, c.seconds);
}

std::string DateUtils::ToHHmm(TimeSpan time) {
    Clock c = SpanParts(time);
    return Two(c.hours % 24, c.minutes);
}

std::string DateUtils::Tohhmm(TimeSpan time) {
    Clock c = SpanParts(time);
    return Two(Hour12(c.hours % 24), c.minutes);
}

std::string DateUtils::Tohhmmtt(TimeSpan time) {
    Clock c = SpanParts(time);
    return Two(Hour12(c.hours % 24), c.minutes) + (c.hours % 24 < 12 ? " AM" : " PM");
}

DateTime DateUtils::Min(DateTime a, DateTime b) {
    return a < b ? a : b;
}

DateTime DateUtils::Max(DateTime a, DateTime b) {
    return a > b ? a : b;
}

DateTime DateUtils::SubstractPositive(DateTime a, DateTime b) {
    return a > b ? ZeroDate() + (a - b) : ZeroDate();
}

DateTime DateUtils::FirstDateOfWeek(DateTime day, weekday firstDay) {
    sys_days date = floor<days>(day);
    // Stepping back can take six days, so 7 January is the first date from which every weekday can
    // be reached without leaving year 1.
    sys_days first = floor<days>(ZeroDate());
    // Before year 1 there is no date to step back to: the first days of year 1 look forwards.
    int step = date - first < days{6} ? 1 : -1;
    while (weekday{date} != firstDay)
        date += days{step};
    return DateTime{date};
}

DateTime DateUtils::LastDateOfWeek(DateTime day, weekday firstDay) {
    return FirstDateOfWeek(day, firstDay) + days{6} + hours{23} + minutes{59} + seconds{59} +
           milliseconds{999};
}

DateTime DateUtils::GetTimeForEndWeek(DateTime date) {
    sys_days day = floor<days>(date);
    // Weekday subtraction wraps to 0…6 days, so this never moves backwards.
    sys_days saturday = day + (Saturday - weekday{day});
    DateTime end = DateTime{saturday} + milliseconds{TimeOfDay(date).milliseconds};
    // A date on Saturday is at or past that moment, so the result is strictly later than the
    // input.
    if (date >= end) end += days{7};
    return end;
}

std::string TimeSpanExtensions::ToTimeString(TimeSpan span) {
    Clock c = SpanParts(span);
    return c.hours == 0 ? Two(c.minutes, c.seconds) : Three(c.hours % 24, c.minutes, c.seconds);
}

DateTime DateTimeExtensions::StartOfWeek(DateTime day, weekday startOfWeek) {
    sys_days date = floor<days>(day);
    return DateTime{date - (weekday{date} - startOfWeek)};
}

DateTime DateTimeExtensions::EndOfWeek(DateTime day, weekday startOfWeek) {
    // Midnight opening the next week, one millisecond after the moment LastDateOfWeek would give
    // for the same start.
    return StartOfWeek(day, startOfWeek) + days{7};
}

} // namespace Quarnix::Utils
