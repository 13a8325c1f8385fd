#pragma once
// The text form of the times kept in the save data ("EndTime_", "RenWuTime_", "EndTime2_"):
// local time to the second as "2026-01-31 13:45:00", whatever the device's language. One fixed
// form, so a save written under one locale reads back under any other.
#include <chrono>
#include <optional>
#include <string>
#include <string_view>

struct StoredTime {
  using TimePoint = std::chrono::system_clock::time_point;

  // The local date and time of `t`, fractions of a second dropped.
  static std::string format(TimePoint t);
  // Exactly the form above with a real calendar date and time; anything else is nullopt, so a
  // damaged stamp reads as a missing one.
  static std::optional<TimePoint> parse(std::string_view text);

  // A stamp says which clock wrote it: always the local clock, and network time as well when the
  // launch's read had answered by then ("2026-01-31 13:45:00 network 2026-01-31 13:44:58"). A
  // stamp of the plain form holds the local clock alone.
  struct Stamp {
    TimePoint local;
    std::optional<TimePoint> network;
  };
  static std::string format(const Stamp& stamp);
  static std::optional<Stamp> parseStamp(std::string_view text);
  // The time from `from` to `to` measured on one clock that both stamps carry, never one clock's
  // reading against the other's: network time when both have it, else the local clock. A device
  // clock a day off thus measures an hour away as an hour, whichever launches were online.
  static std::chrono::seconds between(const Stamp& from, const Stamp& to);
};
