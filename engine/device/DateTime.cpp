#include "engine/device/DateTime.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "engine/device/Clock.h"

namespace engine {
namespace {
constexpr std::int64_t kDaysTo1970 = 719'162;  // 0001-01-01 .. 1970-01-01
constexpr std::uint64_t kLocalMask = 0x8000'0000'0000'0000ull;
constexpr std::uint64_t kUtcMask = 0x4000'0000'0000'0000ull;
constexpr std::uint64_t kTicksMask = 0x3FFF'FFFF'FFFF'FFFFull;
constexpr std::int64_t kTicksCeiling = 0x4000'0000'0000'0000ll;

// Days since 1970-01-01 of a civil date, and back (H. Hinnant's algorithms).
constexpr std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

struct Civil {
    int year;
    int month;
    int day;
};

constexpr Civil CivilFromDays(std::int64_t z) {
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t y = static_cast<std::int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    return {static_cast<int>(y + (m <= 2)), static_cast<int>(m), static_cast<int>(d)};
}

Civil CivilOf(std::int64_t ticks) { return CivilFromDays(ticks / TimeSpan::TicksPerDay - kDaysTo1970); }

bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int DaysInMonth(int y, int m) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && IsLeap(y) ? 29 : kDays[m - 1];
}

TimeSpan FromUnits(double value, std::int64_t ticksPerUnit) {
    const double t = value * static_cast<double>(ticksPerUnit);
    if (!(t == t)) return {};  // NaN
    if (t >= 9.2e18) return {INT64_MAX};
    if (t <= -9.2e18) return {INT64_MIN + 1};
    return {std::llround(t)};
}

// UTC offset that applies to a local wall time (a guess through the offset at the
// same ticks read as UTC, then the offset at the instant that guess gives).
TimeSpan OffsetForLocal(std::int64_t localTicks) {
    const TimeSpan first = Clock::UtcOffsetAt(DateTime(localTicks, DateTimeKind::Utc));
    return Clock::UtcOffsetAt(DateTime(localTicks - first.ticks, DateTimeKind::Utc));
}

bool ReadDigits(std::string_view& s, int count, int& out) {
    if (s.size() < static_cast<size_t>(count)) return false;
    int v = 0;
    for (int i = 0; i < count; ++i) {
        const char c = s[static_cast<size_t>(i)];
        if (c < '0' || c > '9') return false;
        v = v * 10 + (c - '0');
    }
    out = v;
    s.remove_prefix(static_cast<size_t>(count));
    return true;
}

bool Expect(std::string_view& s, char c) {
    if (s.empty() || s.front() != c) return false;
    s.remove_prefix(1);
    return true;
}
}  // namespace

TimeSpan TimeSpan::FromMilliseconds(double ms) { return FromUnits(ms, TicksPerMillisecond); }
TimeSpan TimeSpan::FromSeconds(double seconds) { return FromUnits(seconds, TicksPerSecond); }
TimeSpan TimeSpan::FromMinutes(double minutes) { return FromUnits(minutes, TicksPerMinute); }
TimeSpan TimeSpan::FromHours(double hours) { return FromUnits(hours, TicksPerHour); }
TimeSpan TimeSpan::FromDays(double days) { return FromUnits(days, TicksPerDay); }

std::optional<DateTime> DateTime::FromParts(int year, int month, int day, int hour, int minute, int second,
                                            int millisecond, DateTimeKind kind) {
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month) ||
        hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || millisecond < 0 ||
        millisecond > 999)
        return std::nullopt;
    const std::int64_t days = DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) + kDaysTo1970;
    const std::int64_t ticks = days * TimeSpan::TicksPerDay + hour * TimeSpan::TicksPerHour +
                               minute * TimeSpan::TicksPerMinute + second * TimeSpan::TicksPerSecond +
                               millisecond * TimeSpan::TicksPerMillisecond;
    return DateTime(ticks, kind);
}

DateTime DateTime::FromUnixSeconds(double seconds, DateTimeKind kind) {
    const TimeSpan span = TimeSpan::FromSeconds(seconds);
    const double limit = static_cast<double>(MaxTicks);
    if (static_cast<double>(span.ticks) + static_cast<double>(UnixEpochTicks) > limit) return DateTime(MaxTicks, kind);
    return DateTime(UnixEpochTicks + span.ticks, kind);
}

int DateTime::year() const { return CivilOf(ticks_).year; }
int DateTime::month() const { return CivilOf(ticks_).month; }
int DateTime::day() const { return CivilOf(ticks_).day; }
int DateTime::hour() const { return static_cast<int>(ticks_ / TimeSpan::TicksPerHour % 24); }
int DateTime::minute() const { return static_cast<int>(ticks_ / TimeSpan::TicksPerMinute % 60); }
int DateTime::second() const { return static_cast<int>(ticks_ / TimeSpan::TicksPerSecond % 60); }
int DateTime::millisecond() const { return static_cast<int>(ticks_ / TimeSpan::TicksPerMillisecond % 1000); }
int DateTime::dayOfWeek() const { return static_cast<int>((ticks_ / TimeSpan::TicksPerDay + 1) % 7); }
DateTime DateTime::date() const { return DateTime(ticks_ - ticks_ % TimeSpan::TicksPerDay, kind_); }

double DateTime::ToUnixSeconds() const {
    return static_cast<double>(ticks_ - UnixEpochTicks) / static_cast<double>(TimeSpan::TicksPerSecond);
}

DateTime DateTime::ToUniversalTime() const {
    if (kind_ == DateTimeKind::Utc) return *this;
    return DateTime(ticks_ - OffsetForLocal(ticks_).ticks, DateTimeKind::Utc);
}

DateTime DateTime::ToLocalTime() const {
    if (kind_ == DateTimeKind::Local) return *this;
    return DateTime(ticks_ + Clock::UtcOffsetAt(DateTime(ticks_, DateTimeKind::Utc)).ticks, DateTimeKind::Local);
}

std::int64_t DateTime::ToBinary() const {
    switch (kind_) {
        case DateTimeKind::Local: {
            std::int64_t stored = ticks_ - OffsetForLocal(ticks_).ticks;
            if (stored < 0) stored += kTicksCeiling;
            return static_cast<std::int64_t>(static_cast<std::uint64_t>(stored) | kLocalMask);
        }
        case DateTimeKind::Utc: return static_cast<std::int64_t>(static_cast<std::uint64_t>(ticks_) | kUtcMask);
        case DateTimeKind::Unspecified: break;
    }
    return ticks_;
}

std::int64_t DateTime::LocalBinaryOf(DateTime instant) {
    std::int64_t stored = instant.ToUniversalTime().ticks();
    if (stored < 0) stored += kTicksCeiling;
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(stored) | kLocalMask);
}

namespace {
std::optional<DateTime> DecodeBinary(std::int64_t data) {
    const auto bits = static_cast<std::uint64_t>(data);
    std::int64_t ticks = static_cast<std::int64_t>(bits & kTicksMask);
    if (bits & kLocalMask) {
        // Stored as UTC ticks; times just before year 1 wrap to the top of the range.
        if (ticks > kTicksCeiling - TimeSpan::TicksPerDay) ticks -= kTicksCeiling;
        const std::int64_t at = ticks < DateTime::MinTicks   ? DateTime::MinTicks
                                : ticks > DateTime::MaxTicks ? DateTime::MaxTicks
                                                             : ticks;
        ticks += Clock::UtcOffsetAt(DateTime(at, DateTimeKind::Utc)).ticks;
        if (ticks < 0) ticks += TimeSpan::TicksPerDay;
        if (ticks < DateTime::MinTicks || ticks > DateTime::MaxTicks) return std::nullopt;
        return DateTime(ticks, DateTimeKind::Local);
    }
    if (ticks > DateTime::MaxTicks) return std::nullopt;
    return DateTime(ticks, (bits & kUtcMask) ? DateTimeKind::Utc : DateTimeKind::Unspecified);
}
}  // namespace

DateTime DateTime::FromBinary(std::int64_t data) {
    if (auto dt = DecodeBinary(data)) return *dt;
    return DateTime(static_cast<std::int64_t>(static_cast<std::uint64_t>(data) & kTicksMask),
                    (static_cast<std::uint64_t>(data) & kLocalMask) ? DateTimeKind::Local : DateTimeKind::Unspecified);
}

std::string DateTime::ToBinaryText() const { return std::to_string(ToBinary()); }

namespace {
std::optional<std::int64_t> ParseBinaryText(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r' || text.back() == '\n'))
        text.remove_suffix(1);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    std::int64_t data = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), data);
    if (text.empty() || ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return data;
}
}  // namespace

std::optional<DateTime> DateTime::FromBinaryText(std::string_view text) {
    const std::optional<std::int64_t> data = ParseBinaryText(text);
    if (!data) return std::nullopt;
    return DecodeBinary(*data);
}

std::optional<DateTime> DateTime::InstantFromBinaryText(std::string_view text) {
    const std::optional<std::int64_t> data = ParseBinaryText(text);
    if (!data) return std::nullopt;
    const std::optional<DateTime> decoded = DecodeBinary(*data);
    if (!decoded) return std::nullopt;
    const auto bits = static_cast<std::uint64_t>(*data);
    if (!(bits & kLocalMask)) return decoded->ToUniversalTime();
    std::int64_t ticks = static_cast<std::int64_t>(bits & kTicksMask);
    if (ticks > kTicksCeiling - TimeSpan::TicksPerDay) ticks -= kTicksCeiling;
    if (ticks < DateTime::MinTicks || ticks > DateTime::MaxTicks) return std::nullopt;
    return DateTime(ticks, DateTimeKind::Utc);
}

std::string DateTime::ToString() const {
    const Civil c = CivilOf(ticks_);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", c.year, c.month, c.day, hour(), minute(), second());
    return buf;
}

std::string DateTime::ToIsoString() const {
    const Civil c = CivilOf(ticks_);
    char buf[80];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%07lld", c.year, c.month, c.day, hour(), minute(),
                  second(), static_cast<long long>(ticks_ % TimeSpan::TicksPerSecond));
    std::string out = buf;
    if (kind_ == DateTimeKind::Utc) {
        out += 'Z';
    } else if (kind_ == DateTimeKind::Local) {
        const std::int64_t minutes = OffsetForLocal(ticks_).ticks / TimeSpan::TicksPerMinute;
        const std::int64_t a = minutes < 0 ? -minutes : minutes;
        std::snprintf(buf, sizeof buf, "%c%02lld:%02lld", minutes < 0 ? '-' : '+', static_cast<long long>(a / 60),
                      static_cast<long long>(a % 60));
        out += buf;
    }
    return out;
}

std::optional<DateTime> DateTime::ParseIso(std::string_view s) {
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, sec = 0;
    if (!ReadDigits(s, 4, y) || !Expect(s, '-') || !ReadDigits(s, 2, mo) || !Expect(s, '-') || !ReadDigits(s, 2, d))
        return std::nullopt;
    std::int64_t fraction = 0;
    if (!s.empty() && (s.front() == 'T' || s.front() == ' ')) {
        s.remove_prefix(1);
        if (!ReadDigits(s, 2, h) || !Expect(s, ':') || !ReadDigits(s, 2, mi)) return std::nullopt;
        if (Expect(s, ':') && !ReadDigits(s, 2, sec)) return std::nullopt;
        if (Expect(s, '.')) {
            int digits = 0;
            while (!s.empty() && s.front() >= '0' && s.front() <= '9') {
                if (digits < 7) fraction = fraction * 10 + (s.front() - '0');
                ++digits;
                s.remove_prefix(1);
            }
            if (digits == 0) return std::nullopt;
            for (int i = digits; i < 7; ++i) fraction *= 10;
        }
    }
    auto base = FromParts(y, mo, d, h, mi, sec);
    if (!base) return std::nullopt;
    const std::int64_t ticks = base->ticks() + fraction;
    if (s.empty()) return DateTime(ticks, DateTimeKind::Unspecified);
    if (s == "Z") return DateTime(ticks, DateTimeKind::Utc);
    const char sign = s.front();
    s.remove_prefix(1);
    int oh = 0, om = 0;
    if ((sign != '+' && sign != '-') || !ReadDigits(s, 2, oh) || !Expect(s, ':') || !ReadDigits(s, 2, om) ||
        !s.empty() || oh > 14 || om > 59)
        return std::nullopt;
    const std::int64_t offset = (oh * TimeSpan::TicksPerHour + om * TimeSpan::TicksPerMinute) * (sign == '-' ? -1 : 1);
    const std::int64_t utc = ticks - offset;
    if (utc < MinTicks || utc > MaxTicks) return std::nullopt;
    return DateTime(utc, DateTimeKind::Utc).ToLocalTime();
}

}  // namespace engine
