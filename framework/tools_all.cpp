/*
 * Draws a random integer from a generator seeded with the current millisecond tick, and shortens
 * numbers from 1000 up to a few digits with a unit letter.
 */
#include "framework/tools_all.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include <fmt/format.h>

#include "engine/random.h"
#include "engine/time_sources.h"
#include "engine/world.h"

namespace VURovev::Common {

namespace {
int32_t tickMs() {
  // The current world's own tick source wins when it has one; the system clock stands in
  // otherwise.
  if (engine::World* w = engine::World::current(); w && w->sources().tickMs) return w->sources().tickMs();
  static engine::TimeSources system = engine::TimeSources::system();
  return system.tickMs();
}

int decimalDigits(int64_t v) {
  int d = 1;
  while (v >= 10) {
    v /= 10;
    ++d;
  }
  return d;
}
}  // namespace

int ToolsAll::Ramonder(int tmpUp, int tmpdown) {
  engine::Random generator(static_cast<uint32_t>(tickMs()));
  return generator.range(tmpUp, tmpdown);
}

std::string ToolsAll::NumberToString(int64_t num, int showCount) {
  // Negative numbers also leave here, written out in full.
  if (num < 1000) return std::to_string(num);
  const char* unit = num < 1000000 ? "K" : "M";
  const int64_t divisor = num < 1000000 ? 1000 : 1000000;
  const int d = decimalDigits(num / divisor);
  // Shifts the wanted digits left of the point so the integer cast cuts the rest: 1234567 with
  // showCount 3 gives d 1, f 100, 123.4567, then 123 and "1.23M".
  const float f = std::pow(10.0f, static_cast<float>(showCount - d));
  const float scaled = static_cast<float>(num) / static_cast<float>(divisor) * f;
  const float value = static_cast<float>(static_cast<int64_t>(scaled)) / f;
  // The shortest plain decimal text that reads back as this float: no noise digits, no trailing
  // zeros, no decimal point for a whole value.
  char buffer[64];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
  std::string text = ec == std::errc() ? std::string(buffer, end) : fmt::format("{}", value);
  return text + unit;
}

}  // namespace VURovev::Common
