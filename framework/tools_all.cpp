#include "framework/tools_all.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/random.h"
#include "engine/time_sources.h"
#include "engine/world.h"

namespace VURovev::Common {

namespace {
int32_t tickMs() {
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
  if (num < 1000) return std::to_string(num);
  const char* unit = num < 1000000 ? "K" : "M";
  const int64_t divisor = num < 1000000 ? 1000 : 1000000;
  const int d = decimalDigits(num / divisor);
  const float f = std::pow(10.0f, static_cast<float>(showCount - d));
  const float scaled = static_cast<float>(num) / static_cast<float>(divisor) * f;
  const float value = static_cast<float>(static_cast<int64_t>(scaled)) / f;
  // The value is a whole number of 1/f steps; printing that many decimals undoes the float error.
  std::string text = fmt::format("{:.{}f}", value, std::max(0, showCount - d));
  if (text.find('.') != std::string::npos) {
    while (text.back() == '0') text.pop_back();
    if (text.back() == '.') text.pop_back();
  }
  return text + unit;
}

}  // namespace VURovev::Common
