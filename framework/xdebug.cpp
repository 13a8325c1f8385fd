/*
 * Filters messages by a channel mask, puts the channel's name in front and passes them to the
 * engine's log. The mask, the names and the writer sit in one shared State. The mask starts at 0,
 * so nothing passes until SetLogActive switches a bit on.
 */
#include "framework/xdebug.h"

#include "engine/log.h"
#include "framework/log_write_out.h"

namespace {
struct State {
  std::map<uint32_t, std::string> keyDic;
  uint32_t curState = 0;
  std::unique_ptr<LogWriteOut> writeout;
};
State& state() {
  // Built at first use, so calls made while other globals are being initialised find it ready.
  static State s;
  return s;
}

std::string line(uint32_t key, std::string_view content) {
  // The content goes in as an argument, so braces in it are printed as they are.
  return XDebug::FormatIndexed("[{0}]{1}", {XDebug::Key2Name(key), std::string(content)});
}
}  // namespace

void XDebug::Log(std::string_view content, uint32_t key) {
  if (Active(key)) engine::log::info(line(key, content));
}
void XDebug::LogWarning(std::string_view content, uint32_t key) {
  if (Active(key)) engine::log::warning(line(key, content));
}
void XDebug::LogError(std::string_view content, uint32_t key) {
  if (Active(key)) engine::log::error(line(key, content));
}

// Does not test the channel itself: LogErrorFormat does so before it formats the arguments.
void XDebug::writeErrorFormat(uint32_t key, std::string_view format, const std::vector<std::string>& args) {
  // The channel name goes in first, then the arguments into the caller's placeholders.
  std::string withChannel = "[" + Key2Name(key) + "]" + std::string(format);
  engine::log::error(FormatIndexed(withChannel, args));
}

// Key 6 is active under mask 2, as 6 & 2 is 2; key 0 never is.
bool XDebug::Active(uint32_t key) { return (key & state().curState) != 0; }
void XDebug::SetLogActive(uint32_t s) { state().curState = s; }
uint32_t XDebug::LogState() { return state().curState; }
void XDebug::AddKeyInfo(uint32_t key, std::string name) { state().keyDic[key] = std::move(name); }

std::string XDebug::Key2Name(uint32_t key) {
  auto& d = state().keyDic;
  auto it = d.find(key);
  return it == d.end() ? "NoName" : it->second;
}

void XDebug::SetWriteOut(std::unique_ptr<LogWriteOut> w) { state().writeout = std::move(w); }
LogWriteOut* XDebug::WriteOut() { return state().writeout.get(); }

void XDebug::SafeReleaseWriteOut() {
  auto& w = state().writeout;
  if (!w) return;
  w->Release();
  w.reset();
}

// One pass from left to right, so inserted arguments are not scanned again. With the single
// argument a, "{{{0}}}" gives "{a}": the first pair becomes one brace, {0} becomes a, and the last
// pair becomes one brace.
std::string XDebug::FormatIndexed(std::string_view format, const std::vector<std::string>& args) {
  std::string out;
  out.reserve(format.size());
  for (size_t i = 0; i < format.size(); ++i) {
    char c = format[i];
    if ((c == '{' || c == '}') && i + 1 < format.size() && format[i + 1] == c) {
      out += c;
      ++i;
      continue;
    }
    if (c == '{') {
      size_t close = format.find('}', i + 1);
      if (close != std::string_view::npos && close > i + 1) {
        std::string_view digits = format.substr(i + 1, close - i - 1);
        // At most four digits keep stoul within range. "{x}", or "{7}" with two arguments, falls
        // through and is copied character by character.
        bool numeric = digits.size() <= 4 && digits.find_first_not_of("0123456789") == std::string_view::npos;
        if (numeric) {
          size_t index = std::stoul(std::string(digits));
          if (index < args.size()) {
            out += args[index];
            i = close;
            continue;
          }
        }
      }
    }
    out += c;
  }
  return out;
}
