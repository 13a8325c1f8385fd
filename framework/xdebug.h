#pragma once
// The framework's channel logger. Each message names a channel, a bit (or set of bits) of a 32-bit
// mask; it reaches the engine's log as "[<channel name>]<content>" only while one of its bits is
// switched on, and costs nothing otherwise. The game switches no channel on.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

class LogWriteOut;

class XDebug {
 public:
  static void Log(std::string_view content, uint32_t key);
  static void LogWarning(std::string_view content, uint32_t key);
  static void LogError(std::string_view content, uint32_t key);
  // An error from a format with numbered placeholders ({0}, {1}, ...) and its arguments, each
  // written as fmt writes it.
  template <class... Args>
  static void LogErrorFormat(uint32_t key, std::string_view format, const Args&... args) {
    if (!Active(key)) return;
    writeErrorFormat(key, format, {fmt::format("{}", args)...});
  }

  // Any bit of the key is switched on.
  static bool Active(uint32_t key);
  static void SetLogActive(uint32_t state);
  static uint32_t LogState();
  static void AddKeyInfo(uint32_t key, std::string name);
  // The name given to exactly this key, or "NoName".
  static std::string Key2Name(uint32_t key);

  static void SetWriteOut(std::unique_ptr<LogWriteOut> writeout);
  static LogWriteOut* WriteOut();
  static void SafeReleaseWriteOut();

  // "{0}" replaced by args[0] and so on, "{{" and "}}" by single braces; a placeholder without an
  // argument stays as written.
  static std::string FormatIndexed(std::string_view format, const std::vector<std::string>& args);

 private:
  static void writeErrorFormat(uint32_t key, std::string_view format, const std::vector<std::string>& args);
};
