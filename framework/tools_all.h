#pragma once
// Random integers for the hall and a short form of large numbers.
#include <cstdint>
#include <string>

namespace VURovev::Common {

class ToolsAll {
 public:
  // An integer at least tmpUp and below tmpdown (tmpUp when the range is empty), from a generator
  // seeded afresh with the millisecond tick on every call: calls within one millisecond draw alike.
  static int Ramonder(int tmpUp, int tmpdown);
  // num with showCount significant digits, cut off, and "K" or "M": 12345 -> "12.3K" (showCount 3).
  static std::string NumberToString(int64_t num, int showCount);
};

}  // namespace VURovev::Common
