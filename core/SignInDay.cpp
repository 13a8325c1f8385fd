/*
 * Turns the saved sign-in stamp into a count of whole days and publishes when that count moves.
 * Direct queries and the per-frame look share one cached parse, which a newly saved sign-in marks
 * stale, and one remembered count that tells the look whether anything is new.
 */
#include "core/SignInDay.h"

#include <chrono>

#include "core/HuoAllData.h"
#include "core/NetTime.h"
#include "core/SaveDataFacts.h"
#include "engine/log.h"
#include "engine/world.h"

namespace {

constexpr auto kDay = std::chrono::hours(24);
constexpr double kLookSeconds = 1.0;

}  // namespace

SignInDay::SignInDay(engine::World& world) : world_(world), net_(world.service<NetTime>()) {
  facts_.add(world.service<SaveDataFacts>().signInTimeChanged, [this] {
    parsed_ = false;
    nextLook_ = 0;  // looked at again at the next frame's start
  });
  hook_ = world_.addHook(engine::FramePhase::BeginFrame, [this] { look(); });
}

SignInDay::~SignInDay() { world_.removeHook(hook_); }

std::optional<long long> SignInDay::count() {
  if (!parsed_) {
    parsed_ = true;
    auto text = HuoAllData::ShowDisTime();
    last_ = text ? StoredTime::parseStamp(*text) : std::nullopt;
    if (text && !last_) engine::log::warning("sign-in: the last sign-in time \"" + *text + "\" cannot be read");
  }
  if (!last_) return std::nullopt;
  // Division drops the part day and the sign is removed first: 47 hours give 1, and a stamp 25
  // hours ahead of now also gives 1.
  return static_cast<long long>(abs(StoredTime::between(*last_, net_.stamp())) / kDay);
}

std::optional<long long> SignInDay::days() {
  // Remembering the count handed out keeps the next look from publishing a value the caller
  // already has.
  seen_ = count();
  known_ = true;
  return seen_;
}

void SignInDay::look() {
  const double now = world_.clock().unscaledTime;
  // Without subscribers the next look time is not moved on, so a first subscriber is served at the
  // next frame.
  if (now < nextLook_ || changed.subscribers() == 0) return;
  nextLook_ = now + kLookSeconds;
  std::optional<long long> days = count();
  if (known_ && days == seen_) return;
  const bool first = !known_;
  seen_ = days;
  known_ = true;
  if (!first) changed.publish();  // the first look has nothing to compare with
}
