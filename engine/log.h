#pragma once
// The engine's log. Everything the game writes to "the engine's log" goes through here; sinks
// receive each line. By default lines go to standard error; tests install a capture sink. The
// program shows warnings and errors on standard error always and ordinary lines only when asked.
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class GameObject;

enum class LogLevel { Info, Warning, Error };

struct LogLine {
  LogLevel level;
  std::string text;
};

using LogSink = std::function<void(const LogLine&)>;

namespace log {
void info(std::string_view text);
void warning(std::string_view text);
void error(std::string_view text);
void write(LogLevel level, std::string_view text);

// Replaces the default sink (standard error). Returns an id for removeSink.
int addSink(LogSink sink);
void removeSink(int id);
// Standard error output of every line, or of none (benchmarks and tests that expect noise).
void setConsole(bool on);
// Standard error output of the lines at `least` and above (the program: Warning, or Info with
// --verbose).
void setConsoleLevel(LogLevel least);
// Lines at each level written since the start (or the last reset), whatever the console shows.
size_t count(LogLevel level);
void resetCounts();

// Where a call was written, filled in from the caller as a default argument by the compiler's own
// builtins (every compiler the project builds with has them; <source_location> is empty under the
// fuzzers' clang with this standard library).
struct CallSite {
  const char* file = "";
  unsigned line = 0;
  static constexpr CallSite here(const char* file = __builtin_FILE(), unsigned line = __builtin_LINE()) {
    return {file, line};
  }
};

// A guard met something the code needs and did not find (a template child, a component its object
// must carry, a table row, a service): warns "<object>: <what> is missing; <instead>" once per call
// site and object, so a guard run every frame reports its first frame only. Returns nothing, so a
// guard in a function returning nothing stays one line:
//   if (!title) return log::missing(gameObject(), "child \"Title\"", "the title stays blank");
void missing(std::string_view object, std::string_view what, std::string_view instead,
             CallSite site = CallSite::here());
// The object is named by its path from the root ("GameScene/Canvas/Main/...").
void missing(const GameObject& object, std::string_view what, std::string_view instead,
             CallSite site = CallSite::here());
}  // namespace log

// Collects every line while alive; for tests.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::vector<LogLine> lines() const;
  bool contains(std::string_view fragment) const;
  size_t count(std::string_view fragment) const;
  void clear();

 private:
  int id_;
  mutable std::mutex mutex_;
  std::vector<LogLine> lines_;
};

}  // namespace engine
