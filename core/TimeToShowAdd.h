#pragma once
// The last-seen heartbeat and the offline seconds that running upgrades and the ATM catch up on
// when the hall starts, and the 24-hour countdown of the special level.
#include <chrono>
#include <optional>
#include <string>

#include "core/StoredTime.h"
#include "engine/component.h"
#include "engine/routine.h"

class TimeToShowAdd : public engine::Component {
 public:
  // The component while it exists, else null.
  static TimeToShowAdd* ins;

  // Seconds left of the 24-hour countdown, and its text ("23:5:9"; "已开启" once it ran out).
  int tmpAllTime = 0;
  std::string tmpMe;
  // Since the last heartbeat at start, of the latest offline request, and since the last sign-in.
  std::chrono::seconds tmpOne{0};
  std::chrono::seconds tmpOneNew{0};
  std::chrono::seconds tmpOne2{0};
  // Hours, minutes and seconds of the countdown.
  int One = 0;
  int Two = 0;
  int three = 0;
  // The countdown has run out (or more than a day passed since the game last ran).
  bool tmpQ = false;
  // Seconds since the last heartbeat write.
  float time = 0;

  // Seconds since the last heartbeat of the previous run (read when this component is created),
  // measured on a clock that stamp and now both carry; 100000000 for a day or more. Never
  // negative: no heartbeat, an unreadable one or one ahead of now all give 0. Fixed once the
  // launch's network read has settled.
  int OutTime();
  // The launch's network read has answered, failed or was never asked for. Until then the
  // heartbeat leaves the last-seen time alone, so the time away is taken exactly once: by this
  // launch once it settles, or by the next when this one ends first.
  bool awaySettled() const;
  // Starts the countdown again from 24 hours.
  void againstaTime();

 protected:
  void awake() override;
  void start() override;
  void update() override;
  void onDestroy() override;

 private:
  engine::Routine countdown();
  // The clocks of the heartbeat and of the seconds away alike: the local clock, and network time
  // once the launch's read has answered.
  StoredTime::Stamp clocksNow() const;
  std::optional<StoredTime::Stamp> seenAtLaunch_;
  std::optional<int> away_;
  std::chrono::system_clock::time_point lastBeat_{};  // the second the heartbeat last wrote
};
