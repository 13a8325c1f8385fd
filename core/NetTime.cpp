#include "core/NetTime.h"

#include <array>

#include <fmt/format.h>

#include "core/StoredTime.h"
#include "engine/log.h"
#include "engine/world.h"

namespace {

// Network time outside these is a server's fault, never the time: before this game existed, or
// far enough ahead to fill every counter of the game at once.
constexpr NetTime::TimePoint kEarliest = std::chrono::sys_days(std::chrono::year(2024) / 1 / 1);
constexpr NetTime::TimePoint kLatest = std::chrono::sys_days(std::chrono::year(2100) / 1 / 1);

constexpr int kFirstYear = 1970;
constexpr int kLastYear = 2199;

bool number(std::string_view s, size_t at, size_t n, int& out) {
  out = 0;
  for (size_t i = at; i < at + n; ++i) {
    if (s[i] < '0' || s[i] > '9') return false;
    out = out * 10 + (s[i] - '0');
  }
  return true;
}

}  // namespace

NetTime::NetTime(engine::World& world) : world_(world) {
  hook_ = world_.addHook(engine::FramePhase::BeginFrame, [this] { poll(); });
}

NetTime::~NetTime() { world_.removeHook(hook_); }

void NetTime::begin(Settings settings) {
  if (state_ != State::NotStarted) return;
  state_ = State::Reading;
  engine::HttpRequest request;
  request.url = std::move(settings.site);
  request.timeoutMs = settings.timeoutMs;
  request_.start(std::move(request));
}

NetTime::State NetTime::state() {
  poll();
  return state_;
}

NetTime::TimePoint NetTime::now() {
  poll();
  if (state_ != State::Known) return localNow();
  auto elapsed = std::chrono::duration<double>(realtime() - answerRealtime_);
  return answer_ + std::chrono::duration_cast<std::chrono::system_clock::duration>(elapsed);
}

StoredTime::Stamp NetTime::stamp() {
  poll();
  StoredTime::Stamp s{localNow(), std::nullopt};
  if (state_ == State::Known) s.network = now();
  return s;
}

void NetTime::poll() {
  if (state_ != State::Reading || !request_.isDone()) return;
  const engine::HttpResponse& reply = request_.response();
  // Only a successful reply is trusted with the time (an error page or a redirect may come from
  // anything between here and the site), and only a time a real clock can read.
  std::optional<TimePoint> date;
  std::string why;
  if (reply.status == 0) {
    why = reply.failure();
  } else if (reply.status < 200 || reply.status > 299) {
    why = fmt::format("the site answered with status {}", reply.status);
  } else if (auto header = reply.header("Date")) {
    date = parseHttpDate(*header);
    if (!date) {
      why = "unreadable Date header '" + header->substr(0, 64) + "'";
    } else if (*date < kEarliest || *date >= kLatest) {
      why = "implausible Date header '" + header->substr(0, 64) + "'";
      date.reset();
    }
  } else {
    why = "no Date header in the reply";
  }
  if (date) {
    answer_ = *date;
    answerRealtime_ = realtime();
    state_ = State::Known;
    engine::log::info(StoredTime::format(answer_));
  } else {
    state_ = State::Failed;
    engine::log::warning("获取网络时间错误");
    engine::log::warning("network time: " + why + "; the local clock stands in");
  }
}

NetTime::TimePoint NetTime::localNow() const {
  return world_.sources().now ? world_.sources().now() : std::chrono::system_clock::now();
}

double NetTime::realtime() const { return world_.realtime(); }

namespace {

constexpr std::array<std::string_view, 7> kDays = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
constexpr std::array<std::string_view, 7> kLongDays = {"Monday", "Tuesday",  "Wednesday", "Thursday",
                                                       "Friday", "Saturday", "Sunday"};
constexpr std::array<std::string_view, 12> kMonths = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                      "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

template <size_t N>
int indexOf(const std::array<std::string_view, N>& names, std::string_view name) {
  for (size_t i = 0; i < N; ++i)
    if (names[i] == name) return static_cast<int>(i);
  return -1;
}

struct Fields {
  int weekday = -1;  // 0 Monday ... 6 Sunday
  int day = 0, month = -1, year = 0, hour = 0, minute = 0, second = 0;
};

// "06 Nov 1994 08:49:37 GMT" after "Sun, "
bool imfFixdate(std::string_view s, Fields& f) {
  if (s.size() != 29 || s.substr(3, 2) != ", " || s[7] != ' ' || s[11] != ' ' || s[16] != ' ' || s[19] != ':' ||
      s[22] != ':' || s.substr(25) != " GMT")
    return false;
  f.weekday = indexOf(kDays, s.substr(0, 3));
  f.month = indexOf(kMonths, s.substr(8, 3));
  return number(s, 5, 2, f.day) && number(s, 12, 4, f.year) && number(s, 17, 2, f.hour) &&
         number(s, 20, 2, f.minute) && number(s, 23, 2, f.second);
}

// "Sunday, 06-Nov-94 08:49:37 GMT": the obsolete form with a two-digit year.
bool rfc850(std::string_view s, Fields& f) {
  const size_t comma = s.find(", ");
  if (comma == std::string_view::npos) return false;
  f.weekday = indexOf(kLongDays, s.substr(0, comma));
  s.remove_prefix(comma + 2);
  if (s.size() != 22 || s[2] != '-' || s[6] != '-' || s[9] != ' ' || s[12] != ':' || s[15] != ':' ||
      s.substr(18) != " GMT")
    return false;
  f.month = indexOf(kMonths, s.substr(3, 3));
  int yy = 0;
  if (!number(s, 0, 2, f.day) || !number(s, 7, 2, yy) || !number(s, 10, 2, f.hour) || !number(s, 13, 2, f.minute) ||
      !number(s, 16, 2, f.second))
    return false;
  // Two digits name this century unless that lies far ahead; no clock of interest reads before 1970.
  f.year = yy < 70 ? 2000 + yy : 1900 + yy;
  return true;
}

// "Sun Nov  6 08:49:37 1994": the C library's form, the day padded with a space.
bool asctime(std::string_view s, Fields& f) {
  if (s.size() != 24 || s[3] != ' ' || s[7] != ' ' || s[10] != ' ' || s[13] != ':' || s[16] != ':' || s[19] != ' ')
    return false;
  f.weekday = indexOf(kDays, s.substr(0, 3));
  f.month = indexOf(kMonths, s.substr(4, 3));
  std::string_view day = s.substr(8, 2);
  if (day[0] == ' ') day.remove_prefix(1);
  if (!number(day, 0, day.size(), f.day) || day.empty()) return false;
  return number(s, 11, 2, f.hour) && number(s, 14, 2, f.minute) && number(s, 17, 2, f.second) &&
         number(s, 20, 4, f.year);
}

}  // namespace

std::optional<NetTime::TimePoint> NetTime::parseHttpDate(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  Fields f;
  if (!imfFixdate(s, f) && !rfc850(s, f) && !asctime(s, f)) return std::nullopt;
  if (f.weekday < 0 || f.month < 0) return std::nullopt;
  if (f.hour > 23 || f.minute > 59 || f.second > 60) return std::nullopt;  // 60: a leap second
  using namespace std::chrono;
  year_month_day date{std::chrono::year(f.year), std::chrono::month(static_cast<unsigned>(f.month) + 1),
                      std::chrono::day(static_cast<unsigned>(f.day))};
  if (!date.ok()) return std::nullopt;
  const sys_days midnight(date);
  if (std::chrono::weekday(midnight).iso_encoding() != static_cast<unsigned>(f.weekday) + 1) return std::nullopt;
  // The years a stamp in the save can hold: any two readings in them are a span the clock's own
  // type holds, where the clock's whole reach (1678 to 2262) is not.
  if (f.year < kFirstYear || f.year > kLastYear) return std::nullopt;
  const sys_seconds at = midnight + hours(f.hour) + minutes(f.minute) + seconds(f.second);
  return time_point_cast<TimePoint::duration>(at);
}
