/*
 * Converts time points to fixed-width local text and back, and measures the span between two
 * stamps. A stamp's text is one plain time, optionally followed by a marker and a second plain
 * time, so its formatter and parser are built on the plain ones. Parsing checks the shape, then
 * the digits, then the calendar, and a failure at any step gives no value.
 */
#include "core/StoredTime.h"

#include <ctime>

#include <fmt/format.h>

namespace {

// Does not check bounds, so the caller must have tested the length. Signs and spaces are refused;
// "07" gives 7.
bool digits(std::string_view s, size_t at, size_t n, int& out) {
  out = 0;
  for (size_t i = at; i < at + n; ++i) {
    if (s[i] < '0' || s[i] > '9') return false;
    out = out * 10 + (s[i] - '0');
  }
  return true;
}

// Far enough for any real save, and near enough that every time point and span between two
// stamps fits the clock's type.
constexpr int kLastYear = 2199;

bool leapYear(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// The month indexes the table, so it must already be within 1 to 12. February 2000 has 29 days,
// February 2100 has 28.
int daysInMonth(int y, int m) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && leapYear(y) ? 29 : kDays[m - 1];
}

}  // namespace

std::string StoredTime::format(TimePoint t) {
  // Flooring first fixes the rounding, since to_time_t alone may round or truncate.
  std::time_t seconds = std::chrono::system_clock::to_time_t(std::chrono::floor<std::chrono::seconds>(t));
  std::tm local{};
  localtime_r(&seconds, &local);
  return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02}", local.tm_year + 1900, local.tm_mon + 1,
                     local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
}

std::optional<StoredTime::TimePoint> StoredTime::parse(std::string_view s) {
  // YYYY-MM-DD HH:MM:SS
  if (s.size() != 19 || s[4] != '-' || s[7] != '-' || s[10] != ' ' || s[13] != ':' || s[16] != ':')
    return std::nullopt;
  int year, month, day, hour, minute, second;
  if (!digits(s, 0, 4, year) || !digits(s, 5, 2, month) || !digits(s, 8, 2, day) ||
      !digits(s, 11, 2, hour) || !digits(s, 14, 2, minute) || !digits(s, 17, 2, second))
    return std::nullopt;
  // The month's range is tested before daysInMonth uses it as an index. Without the day check
  // mktime would quietly turn 31 April into 1 May.
  if (year < 1970 || year > kLastYear || month < 1 || month > 12 || day < 1 || day > daysInMonth(year, month) || hour > 23 ||
      minute > 59 || second > 59)
    return std::nullopt;
  std::tm local{};
  local.tm_year = year - 1900;
  local.tm_mon = month - 1;
  local.tm_mday = day;
  local.tm_hour = hour;
  local.tm_min = minute;
  local.tm_sec = second;
  local.tm_isdst = -1;  // let the zone rules say whether summer time applied then
  std::time_t t = std::mktime(&local);
  if (t == static_cast<std::time_t>(-1)) return std::nullopt;
  return std::chrono::system_clock::from_time_t(t);
}

namespace {
constexpr std::string_view kNetworkPart = " network ";
}  // namespace

std::string StoredTime::format(const Stamp& stamp) {
  std::string text = format(stamp.local);
  if (stamp.network) text += std::string(kNetworkPart) + format(*stamp.network);
  return text;
}

std::optional<StoredTime::Stamp> StoredTime::parseStamp(std::string_view text) {
  constexpr size_t kPlain = 19;
  auto local = parse(text.substr(0, kPlain));
  if (!local) return std::nullopt;
  if (text.size() == kPlain) return Stamp{*local, std::nullopt};
  // The successful parse above proves at least 19 characters, so substr cannot start past the end
  // here.
  if (text.substr(kPlain, kNetworkPart.size()) != kNetworkPart) return std::nullopt;
  // The remainder must itself be exactly one plain time; trailing text makes the whole stamp
  // unreadable instead of falling back to its local half.
  auto network = parse(text.substr(kPlain + kNetworkPart.size()));
  if (!network) return std::nullopt;
  return Stamp{*local, network};
}

std::chrono::seconds StoredTime::between(const Stamp& from, const Stamp& to) {
  using std::chrono::seconds;
  // The result is signed: negative when `to` is the earlier one. Callers that want a distance take
  // the absolute value themselves.
  if (from.network && to.network) return std::chrono::duration_cast<seconds>(*to.network - *from.network);
  return std::chrono::duration_cast<seconds>(to.local - from.local);
}
