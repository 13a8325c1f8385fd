#pragma once
// The last-seen heartbeat and the offline seconds that running upgrades and the ATM catch up on
// when the hall starts, and the 24-hour countdown of the special level.
#include <chrono>
#include <optional>
#include <string>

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

  // Seconds since the last heartbeat of the previous run (read when this component is created,
  // before its own heartbeat rewrites it), measured against network time; 100000000 for a day
  // or more. Never negative: no heartbeat, an unreadable one or one ahead of now all give 0.
  int OutTime();
  // Starts the countdown again from 24 hours.
  void againstaTime();

 protected:
  void awake() override;
  void start() override;
  void update() override;
  void onDestroy() override;

 private:
  engine::Routine countdown();
  // The clock of the heartbeat and of the seconds away alike: network time once the launch's
  // read has answered, else the local clock.
  std::chrono::system_clock::time_point clockNow() const;
  std::optional<std::chrono::system_clock::time_point> seenAtLaunch_;
  std::chrono::system_clock::time_point lastBeat_{};  // the second the heartbeat last wrote
  std::string stamp_;                                  // its text, kept for its storage
};
