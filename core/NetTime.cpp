#include "core/NetTime.h"

#include <array>

#include "core/StoredTime.h"
#include "engine/log.h"
#include "engine/world.h"

namespace {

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
  // Any reply carries the server's clock, whatever its status; no reply or no usable Date is a
  // failed read.
  std::optional<TimePoint> date;
  std::string why;
  if (reply.status == 0) {
    why = reply.failure();
  } else if (auto header = reply.header("Date")) {
    date = parseHttpDate(*header);
    if (!date) why = "unreadable Date header '" + *header + "'";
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
    engine::log::info("network time: " + why);
  }
}

NetTime::TimePoint NetTime::localNow() const {
  return world_.sources().now ? world_.sources().now() : std::chrono::system_clock::now();
}

double NetTime::realtime() const { return world_.realtime(); }

std::optional<NetTime::TimePoint> NetTime::parseHttpDate(std::string_view s) {
  // "Sun, 06 Nov 1994 08:49:37 GMT"
  static constexpr std::array<std::string_view, 7> kDays = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
  static constexpr std::array<std::string_view, 12> kMonths = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                               "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  if (s.size() != 29 || s.substr(3, 2) != ", " || s[7] != ' ' || s[11] != ' ' || s[16] != ' ' ||
      s[19] != ':' || s[22] != ':' || s.substr(25) != " GMT")
    return std::nullopt;
  int dayName = -1, month = -1;
  for (size_t i = 0; i < kDays.size(); ++i)
    if (s.substr(0, 3) == kDays[i]) dayName = static_cast<int>(i);
  for (size_t i = 0; i < kMonths.size(); ++i)
    if (s.substr(8, 3) == kMonths[i]) month = static_cast<int>(i) + 1;
  int day, year, hour, minute, second;
  if (dayName < 0 || month < 0 || !number(s, 5, 2, day) || !number(s, 12, 4, year) ||
      !number(s, 17, 2, hour) || !number(s, 20, 2, minute) || !number(s, 23, 2, second))
    return std::nullopt;
  if (hour > 23 || minute > 59 || second > 60) return std::nullopt;  // 60: a leap second
  using namespace std::chrono;
  year_month_day date{std::chrono::year(year), std::chrono::month(static_cast<unsigned>(month)),
                      std::chrono::day(static_cast<unsigned>(day))};
  if (!date.ok()) return std::nullopt;
  sys_days days(date);
  if (std::chrono::weekday(days).iso_encoding() != static_cast<unsigned>(dayName) + 1) return std::nullopt;
  return system_clock::time_point(days) + hours(hour) + minutes(minute) + seconds(second);
}
