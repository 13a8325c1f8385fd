// Times from untrusted text: a Date header of a reply, and a stamp read back from the save. Each
// reader gives a time or nothing; any crash, overflow or a stamp that does not read back the
// way it was written is a finding.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "core/NetTime.h"
#include "core/StoredTime.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  using TimePoint = std::chrono::system_clock::time_point;
  const TimePoint now = std::chrono::sys_days(std::chrono::year(2026) / 1 / 1);
  if (auto when = NetTime::parseHttpDate(text)) {
    // Every time it gives can be measured against another clock reading without overflow.
    volatile auto span = std::chrono::duration_cast<std::chrono::seconds>(*when - now).count();
    (void)span;
  }
  if (auto stamp = StoredTime::parseStamp(text)) {
    const StoredTime::Stamp other{now, now};
    volatile auto there = StoredTime::between(*stamp, other).count();
    volatile auto back = StoredTime::between(other, *stamp).count();
    (void)there;
    (void)back;
    // What was read writes out as a stamp that reads again with the same clocks.
    auto again = StoredTime::parseStamp(StoredTime::format(*stamp));
    if (!again || again->network.has_value() != stamp->network.has_value()) std::abort();
  }
  return 0;
}
