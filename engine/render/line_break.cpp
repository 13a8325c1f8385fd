#include "engine/render/line_break.h"

namespace engine::render {
namespace {

constexpr std::string_view kNoLineStart[] = {"，", "。", "、", "；", "：", "！", "？", "）", "」", "』", "”", "’",
                                             "》", "】", "…", "～", ",", ".", ";", ":", "!", "?", ")", "%"};
constexpr std::string_view kNoLineEnd[] = {"（", "「", "『", "“", "‘", "《", "【", "(", "$"};

bool startsWithAny(std::string_view s, const std::string_view* marks, size_t n) {
  for (size_t i = 0; i < n; ++i)
    if (s.substr(0, marks[i].size()) == marks[i]) return true;
  return false;
}

// The offset of the character before `at`.
size_t previous(std::string_view s, size_t at) {
  if (at == 0) return 0;
  --at;
  while (at > 0 && (static_cast<unsigned char>(s[at]) & 0xC0) == 0x80) --at;
  return at;
}

}  // namespace

size_t adjustLineBreak(std::string_view line, size_t cut) {
  if (cut == 0 || cut >= line.size()) return cut;
  size_t at = cut;
  // A few steps at most: a run of marks longer than that breaks where it must.
  for (int step = 0; step < 4 && at > 0; ++step) {
    bool badStart = startsWithAny(line.substr(at), kNoLineStart, std::size(kNoLineStart));
    bool badEnd = startsWithAny(line.substr(previous(line, at)), kNoLineEnd, std::size(kNoLineEnd));
    if (!badStart && !badEnd) return at;
    at = previous(line, at);
  }
  return at > 0 ? at : cut;
}

}  // namespace engine::render
