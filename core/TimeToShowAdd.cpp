#include "core/TimeToShowAdd.h"

#include <algorithm>

#include <fmt/format.h>

#include "core/HuoAllData.h"
#include "core/NetTime.h"
#include "core/StoredTime.h"
#include "engine/component_registry.h"
#include "engine/log.h"
#include "engine/world.h"

TimeToShowAdd* TimeToShowAdd::ins = nullptr;

ENGINE_COMPONENT(TimeToShowAdd);

namespace {

constexpr float kHeartbeatSeconds = 0.15f;
constexpr std::chrono::seconds kDay = std::chrono::hours(24);
constexpr int kDayOrMore = 100000000;

std::optional<StoredTime::Stamp> lastSeen() {
  auto text = HuoAllData::ShowDisTime2();
  if (!text) return std::nullopt;
  auto when = StoredTime::parseStamp(*text);
  if (!when) engine::log::warning(fmt::format("save data: unreadable last-seen time '{}' in EndTime2_", *text));
  return when;
}

}  // namespace

void TimeToShowAdd::awake() {
  ins = this;
  seenAtLaunch_ = lastSeen();
}

void TimeToShowAdd::onDestroy() {
  if (ins == this) ins = nullptr;
}

StoredTime::Stamp TimeToShowAdd::clocksNow() const { return world().service<NetTime>().stamp(); }

bool TimeToShowAdd::awaySettled() const { return world().service<NetTime>().state() != NetTime::State::Reading; }

int TimeToShowAdd::OutTime() {
  if (away_) return *away_;
  const auto& seen = seenAtLaunch_;
  if (!seen) return 0;
  // A last-seen time ahead of now (a clock set back) measures no time away.
  tmpOneNew = std::max(StoredTime::between(*seen, clocksNow()), std::chrono::seconds(0));
  const int away = tmpOneNew >= kDay ? kDayOrMore : static_cast<int>(tmpOneNew.count());
  // Once the clocks are settled the time away is fixed for the rest of the launch: a room built
  // later catches up on the same time, not on this launch's play as well.
  if (awaySettled()) away_ = away;
  return away;
}

void TimeToShowAdd::start() {
  One = HuoAllData::ShowTimeOne();
  Two = HuoAllData::ShowTimeOne2();
  three = HuoAllData::ShowTimeOne3();
  const auto now = clocksNow();
  const int64_t full = int64_t{One} * 3600 + int64_t{Two} * 60 + three;
  if (const auto& seen = seenAtLaunch_) {
    tmpOne = abs(StoredTime::between(*seen, now));
    if (tmpOne >= kDay) tmpQ = true;
    auto signIn = HuoAllData::ShowDisTime();
    auto signedIn = signIn ? StoredTime::parseStamp(*signIn) : std::nullopt;
    tmpOne2 = signedIn ? abs(StoredTime::between(*signedIn, now)) : std::chrono::seconds(0);
    if (tmpOne2 >= kDay) {
      engine::log::info("True");
      tmpQ = true;
      return;
    }
    const int64_t left = full - tmpOne.count();
    if (left <= 0) {
      tmpQ = true;
      return;
    }
    if (tmpQ) return;
    tmpAllTime = static_cast<int>(left);
  } else {
    tmpAllTime = static_cast<int>(std::min<int64_t>(full, INT32_MAX));
  }
  startRoutine(countdown());
}

void TimeToShowAdd::update() {
  time += world().deltaTime();
  if (time >= kHeartbeatSeconds) {
    time = 0;
    // Until the time away is settled the last-seen time stays as the previous run left it, so a
    // launch that ends before the network read answers leaves that time for the next launch.
    if (!awaySettled()) return;
    const StoredTime::Stamp now = clocksNow();
    // The stamp holds whole seconds: within the same second there is nothing new to write.
    const auto second = std::chrono::floor<std::chrono::seconds>(now.local);
    if (second == lastBeat_) return;
    lastBeat_ = second;
    HuoAllData::RoutineChanges routine;
    HuoAllData::AddDisTime2(StoredTime::format(now));
  }
}

void TimeToShowAdd::againstaTime() {
  stopAllRoutines();
  tmpQ = false;
  HuoAllData::TimeOneShowStart(24);
  HuoAllData::TimeOneShowStart2(0);
  HuoAllData::TimeOneShowStart3(0);
  One = HuoAllData::ShowTimeOne();
  Two = HuoAllData::ShowTimeOne2();
  three = HuoAllData::ShowTimeOne3();
  tmpAllTime = 86400;
  startRoutine(countdown());
}

engine::Routine TimeToShowAdd::countdown() {
  while (tmpAllTime >= 0) {
    One = tmpAllTime / 3600;
    Two = tmpAllTime % 3600 / 60;
    three = tmpAllTime % 60;
    if (tmpAllTime != 0) tmpMe = fmt::format("{}:{}:{}", One, Two, three);
    co_await engine::waitSeconds(1);
    --tmpAllTime;
    if (tmpAllTime == 0) {
      tmpQ = true;
      tmpMe = "已开启";
    }
  }
}
