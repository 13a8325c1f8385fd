#pragma once
// The sign-in day: the whole days between the last sign-in ("EndTime_") and now, either way
// round, measured on a clock both carry (network time once the launch's read has answered and the
// stamp holds it, else the local clock). The sign-in's day test counts with it, and the HUD's
// sign-in red dot follows `changed`, so a day that turns while the game runs (the clock passing a
// full day since the last sign-in, a device clock set to another day, network time arriving)
// shows its sign-in without a new launch.
//
// What a frame costs: one comparison. The stamp is parsed when first asked for and again only
// when a sign-in saves a new one; the clocks are read once a second of play, and only while
// someone follows `changed`.
#include <optional>

#include "core/Facts.h"
#include "core/StoredTime.h"

namespace engine {
class World;
}
class NetTime;

class SignInDay {
 public:
  explicit SignInDay(engine::World& world);
  ~SignInDay();
  SignInDay(const SignInDay&) = delete;
  SignInDay& operator=(const SignInDay&) = delete;

  // The whole days now; nullopt without a saved stamp or with one that cannot be read (which
  // warns once for each stamp saved).
  std::optional<long long> days();

  // The count differs from the one last read through `days` or published.
  Fact<> changed;

 private:
  void look();
  std::optional<long long> count();

  engine::World& world_;
  NetTime& net_;
  int hook_ = 0;
  Subscriptions facts_;
  bool parsed_ = false;  // `last_` holds the stamp as saved
  std::optional<StoredTime::Stamp> last_;
  std::optional<long long> seen_;  // the count last read or published
  bool known_ = false;             // `seen_` holds a count
  double nextLook_ = 0;            // in seconds of play
};
