#pragma once

#include <chrono>
#include <string>

/// Dates and spans as the game formats them: dates are milliseconds on the system clock (UTC, the
/// proleptic calendar from year 1), spans are milliseconds.
namespace Quarnix::Utils {

using DateTime = std::chrono::sys_time<std::chrono::milliseconds>;
using TimeSpan = std::chrono::milliseconds;

/// Midnight of 1 January of year 1, the zero date.
DateTime ZeroDate();
/// A date from its calendar parts.
DateTime MakeDate(int year, unsigned month, unsigned day, int hour = 0, int minute = 0, int second = 0,
                  int millisecond = 0);

class DateUtils {
public:
    /// "HH:mm:ss.FFF": the fraction without trailing zeros, left out (with its point) when zero.
    static std::string ToHHmmssFFF(DateTime time);
    static std::string ToHHmmss(DateTime time);
    static std::string ToHHmmss(TimeSpan time);
    static std::string Tommss(DateTime time);
    static std::string Tommss(TimeSpan time);
    static std::string Tommss(float seconds);
    /// Total hours, two digits at least, then ":mm:ss".
    static std::string ToAHAHmmss(TimeSpan time);
    static std::string ToHHmm(TimeSpan time);
    /// 12-hour clock.
    static std::string Tohhmm(TimeSpan time);
    static std::string Tohhmmtt(TimeSpan time);

    /// The earlier date; the second when they are equal.
    static DateTime Min(DateTime a, DateTime b);
    static DateTime Max(DateTime a, DateTime b);
    /// a − b as a date after the zero date, or the zero date when a is not later than b.
    static DateTime SubstractPositive(DateTime a, DateTime b);
    /// The day of the week `firstDay` at or before `day`'s date (after it only in the first days of
    /// year 1, where no earlier date exists).
    static DateTime FirstDateOfWeek(DateTime day, std::chrono::weekday firstDay);
    /// Six days after the first, at 23:59:59.999.
    static DateTime LastDateOfWeek(DateTime day, std::chrono::weekday firstDay);
    /// The Saturday of the date's week (from Sunday) at midnight plus the date's milliseconds; the
    /// same moment a week later when the date is already there.
    static DateTime GetTimeForEndWeek(DateTime date);
};

class TimeSpanExtensions {
public:
    /// "mm:ss" without whole hours, else "HH:mm:ss".
    static std::string ToTimeString(TimeSpan span);
};

class DateTimeExtensions {
public:
    /// The date of the latest `startOfWeek` not after `day`.
    static DateTime StartOfWeek(DateTime day, std::chrono::weekday startOfWeek);
    static DateTime EndOfWeek(DateTime day, std::chrono::weekday startOfWeek);
};

} // namespace Quarnix::Utils
