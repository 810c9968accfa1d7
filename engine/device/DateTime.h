#pragma once
// Calendar time in 100-nanosecond ticks since 0001-01-01 00:00 (proleptic Gregorian),
// with a kind (unspecified, UTC, local). The 64-bit binary form matches the one the
// platform's date type uses, so a time stored as text by one run reads back in the next.
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

struct TimeSpan {
    static constexpr std::int64_t TicksPerMillisecond = 10'000;
    static constexpr std::int64_t TicksPerSecond = 10'000'000;
    static constexpr std::int64_t TicksPerMinute = 60 * TicksPerSecond;
    static constexpr std::int64_t TicksPerHour = 60 * TicksPerMinute;
    static constexpr std::int64_t TicksPerDay = 24 * TicksPerHour;

    std::int64_t ticks = 0;

    static constexpr TimeSpan FromTicks(std::int64_t t) { return TimeSpan{t}; }
    static TimeSpan FromMilliseconds(double ms);
    static TimeSpan FromSeconds(double seconds);
    static TimeSpan FromMinutes(double minutes);
    static TimeSpan FromHours(double hours);
    static TimeSpan FromDays(double days);

    constexpr double TotalMilliseconds() const { return static_cast<double>(ticks) / TicksPerMillisecond; }
    constexpr double TotalSeconds() const { return static_cast<double>(ticks) / TicksPerSecond; }
    constexpr double TotalMinutes() const { return static_cast<double>(ticks) / TicksPerMinute; }
    constexpr double TotalHours() const { return static_cast<double>(ticks) / TicksPerHour; }
    constexpr double TotalDays() const { return static_cast<double>(ticks) / TicksPerDay; }

    constexpr TimeSpan operator+(TimeSpan o) const { return {ticks + o.ticks}; }
    constexpr TimeSpan operator-(TimeSpan o) const { return {ticks - o.ticks}; }
    constexpr TimeSpan operator-() const { return {-ticks}; }
    constexpr auto operator<=>(const TimeSpan&) const = default;
};

enum class DateTimeKind { Unspecified, Utc, Local };

class DateTime {
public:
    static constexpr std::int64_t MinTicks = 0;
    static constexpr std::int64_t MaxTicks = 3'155'378'975'999'999'999;  // 9999-12-31 23:59:59.9999999
    static constexpr std::int64_t UnixEpochTicks = 621'355'968'000'000'000;

    constexpr DateTime() = default;
    // Ticks outside MinTicks..MaxTicks are clamped.
    constexpr explicit DateTime(std::int64_t ticks, DateTimeKind kind = DateTimeKind::Unspecified)
        : ticks_(ticks < MinTicks ? MinTicks : ticks > MaxTicks ? MaxTicks : ticks), kind_(kind) {}

    // Nothing for an impossible date (month 13, February 30, hour 24...).
    static std::optional<DateTime> FromParts(int year, int month, int day, int hour = 0, int minute = 0,
                                             int second = 0, int millisecond = 0,
                                             DateTimeKind kind = DateTimeKind::Unspecified);
    static DateTime FromUnixSeconds(double seconds, DateTimeKind kind = DateTimeKind::Utc);

    constexpr std::int64_t ticks() const { return ticks_; }
    constexpr DateTimeKind kind() const { return kind_; }
    int year() const;
    int month() const;
    int day() const;
    int hour() const;
    int minute() const;
    int second() const;
    int millisecond() const;
    int dayOfWeek() const;  // 0 = Sunday
    DateTime date() const;  // midnight of the same day, same kind
    double ToUnixSeconds() const;

    // Conversions use the clock's time zone (engine/device/Clock.h). An unspecified
    // time is taken as local by ToUniversalTime and as UTC by ToLocalTime.
    DateTime ToUniversalTime() const;
    DateTime ToLocalTime() const;

    // The 64-bit form: UTC and unspecified keep their ticks and kind bits; a local time
    // stores its UTC ticks with the top bit set, and reads back as local time.
    std::int64_t ToBinary() const;
    static DateTime FromBinary(std::int64_t data);
    // The local 64-bit form of an instant, made from its UTC ticks: the same as its local
    // time's ToBinary, without going through the wall time, which repeats an hour when
    // the clocks go back.
    static std::int64_t LocalBinaryOf(DateTime instant);
    std::string ToBinaryText() const;  // decimal text of ToBinary()
    // Nothing for text that is not a decimal 64-bit integer or holds an impossible time.
    static std::optional<DateTime> FromBinaryText(std::string_view text);
    // The instant the text names, in UTC. A local time gives its stored UTC ticks as they
    // are: read back as wall time it is ambiguous for the hour when the clocks go back.
    static std::optional<DateTime> InstantFromBinaryText(std::string_view text);

    std::string ToString() const;     // "2024-05-01 13:05:09"
    std::string ToIsoString() const;  // "2024-05-01T13:05:09.0000000Z" ("+02:00" when local)
    // Reads ToIsoString's form; fractions and the zone are optional. A zone offset
    // converts to local time, "Z" gives UTC, no zone gives an unspecified time.
    static std::optional<DateTime> ParseIso(std::string_view text);

    DateTime operator+(TimeSpan span) const { return DateTime(ticks_ + span.ticks, kind_); }
    DateTime operator-(TimeSpan span) const { return DateTime(ticks_ - span.ticks, kind_); }
    // Like the platform's date type: the kinds are not looked at.
    TimeSpan operator-(DateTime other) const { return TimeSpan{ticks_ - other.ticks_}; }
    bool operator==(const DateTime& o) const { return ticks_ == o.ticks_; }
    std::strong_ordering operator<=>(const DateTime& o) const { return ticks_ <=> o.ticks_; }

private:
    std::int64_t ticks_ = 0;
    DateTimeKind kind_ = DateTimeKind::Unspecified;
};

}  // namespace engine
