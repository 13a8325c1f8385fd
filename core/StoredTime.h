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
  // The same into `out`, reusing its storage.
  static void formatInto(TimePoint t, std::string& out);
  // Exactly the form above with a real calendar date and time; anything else is nullopt, so a
  // damaged stamp reads as a missing one.
  static std::optional<TimePoint> parse(std::string_view text);
};
