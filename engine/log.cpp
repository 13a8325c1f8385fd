/*
 * Counts each log line by level, prints it to standard error if its level is high enough, then
 * hands it to the registered sinks in the order of their ids. One shared state holds it all: the
 * counters and the console level are atomics, while the sinks and the reused line sit behind a
 * mutex. Guards that report something missing go through a second lock and a set of keys before
 * they become ordinary warnings.
 */
#include "engine/log.h"

#include <atomic>
#include <cstdio>
#include <map>
#include <set>

#include <fmt/format.h>

#include "engine/object.h"

namespace engine {
namespace {
struct Sinks {
  std::mutex mutex;
  std::map<int, LogSink> sinks;
  LogLine line;  // what the sinks are handed, its text copied into storage kept from line to line
  int next = 1;
  // The least level shown on standard error; past Error shows nothing.
  std::atomic<int> consoleLeast{static_cast<int>(LogLevel::Info)};
  // Indexed by the numeric value of LogLevel, so a new level needs another slot.
  std::atomic<size_t> counts[3] = {0, 0, 0};
  // The guards that reported a missing piece, as "file:line object".
  std::mutex reportedMutex;
  std::set<std::string, std::less<>> reported;
};
// One past the highest level, so the comparison in write() never holds.
constexpr int kConsoleOff = static_cast<int>(LogLevel::Error) + 1;
Sinks& sinks() {
  // Built on first use, so code that logs during static initialisation finds it ready.
  static Sinks s;
  return s;
}
}  // namespace

namespace log {
void write(LogLevel level, std::string_view text) {
  auto& s = sinks();
  s.counts[static_cast<int>(level)].fetch_add(1, std::memory_order_relaxed);
  if (static_cast<int>(level) >= s.consoleLeast.load()) {
    const char* tag = level == LogLevel::Info ? "" : level == LogLevel::Warning ? "warning: " : "error: ";
    // A string_view need not end in a zero byte, so the length is passed along.
    std::fprintf(stderr, "%s%.*s\n", tag, static_cast<int>(text.size()), text.data());
  }
  std::lock_guard lock(s.mutex);
  if (s.sinks.empty()) return;
  s.line.level = level;
  s.line.text.assign(text);
  // Sinks run with the lock held, so a sink must not log or add or remove sinks. The line is
  // overwritten by the next write; a sink that keeps it must copy it.
  for (auto& [id, sink] : s.sinks) sink(s.line);
}
void info(std::string_view text) { write(LogLevel::Info, text); }
void warning(std::string_view text) { write(LogLevel::Warning, text); }
void error(std::string_view text) { write(LogLevel::Error, text); }

int addSink(LogSink sink) {
  auto& s = sinks();
  std::lock_guard lock(s.mutex);
  int id = s.next++;
  s.sinks.emplace(id, std::move(sink));
  return id;
}
void removeSink(int id) {
  auto& s = sinks();
  std::lock_guard lock(s.mutex);
  s.sinks.erase(id);
}
void setConsole(bool on) { sinks().consoleLeast = on ? static_cast<int>(LogLevel::Info) : kConsoleOff; }
void setConsoleLevel(LogLevel least) { sinks().consoleLeast = static_cast<int>(least); }
void missing(std::string_view object, std::string_view what, std::string_view instead,
             CallSite site) {
  auto& s = sinks();
  std::string key = fmt::format("{}:{} {}", site.file, site.line, object);
  {
    std::lock_guard lock(s.reportedMutex);
    // The key leaves out what is missing, so two pieces reported from one source line for the same
    // object give one warning.
    if (!s.reported.insert(std::move(key)).second) return;
  }
  warning(fmt::format("{}: {} is missing; {}", object, what, instead));
}
void missing(const GameObject& object, std::string_view what, std::string_view instead,
             CallSite site) {
  // Passes the caller's site on; the default argument would name this line for every guard.
  missing(object.path(), what, instead, site);
}
size_t count(LogLevel level) { return sinks().counts[static_cast<int>(level)].load(); }
void resetCounts() {
  for (auto& c : sinks().counts) c = 0;
}
}  // namespace log

LogCapture::LogCapture() {
  id_ = log::addSink([this](const LogLine& line) {
    std::lock_guard lock(mutex_);
    lines_.push_back(line);
  });
}
// Waits for the sink lock, so no write can still be using this object when its members go.
LogCapture::~LogCapture() { log::removeSink(id_); }

std::vector<LogLine> LogCapture::lines() const {
  std::lock_guard lock(mutex_);
  return lines_;
}
bool LogCapture::contains(std::string_view fragment) const { return count(fragment) > 0; }
size_t LogCapture::count(std::string_view fragment) const {
  std::lock_guard lock(mutex_);
  size_t n = 0;
  for (auto& l : lines_)
    if (l.text.find(fragment) != std::string::npos) ++n;
  return n;
}
void LogCapture::clear() {
  std::lock_guard lock(mutex_);
  lines_.clear();
}

}  // namespace engine
