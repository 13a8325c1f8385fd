/*
 * Checks where a line of UTF-8 text may be cut. The split helper turns the cut position into a
 * "first|rest" string, so each case shows both halves. Offsets are bytes and each Chinese
 * character or mark here takes 3: "小美，今后" with 6 bytes fitting would put the comma first on the
 * next line, so the cut moves back to 3.
 */
#include "engine/render/line_break.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using engine::render::adjustLineBreak;

// Splits `text` where the wrapper would break it after `fits` bytes and returns "first|rest".
std::string split(const std::string& text, size_t fits) {
  size_t cut = adjustLineBreak(text, fits);
  return text.substr(0, cut) + "|" + text.substr(cut);
}

TEST(LineBreak, PunctuationStaysWithTheCharacterItFollowsOrOpens) {
  struct Case {
    const char* what;
    std::string text;
    size_t fits;  // bytes that fit on the first line
    std::string expected;
  } cases[] = {
      {"a plain break", "欢迎来到火车站", 9, "欢迎来|到火车站"},
      {"a comma would start the line", "小美，今后", 6, "小|美，今后"},
      {"two marks in a row", "好了！！再见", 6, "好|了！！再见"},
      {"an opening bracket would end the line", "去（北京）", 6, "去|（北京）"},
      {"a full stop at the very end fits", "到站。", 9, "到站。|"},
      {"Latin punctuation", "ab,cd", 2, "a|b,cd"},
      {"nothing before the mark to carry", "，好", 0, "|，好"},
      {"the first character is kept on its line", "美，", 3, "美|，"},
  };
  for (const Case& c : cases) EXPECT_EQ(split(c.text, c.fits), c.expected) << c.what;
}

TEST(LineBreak, ALongRunOfMarksStillBreaksSomewhere) {
  std::string text = "字" + std::string("，，，，，，");
  // Offers 15 of the 21 bytes: the character and four marks. The assertions give only bounds,
  // since a cut of 0 would leave the line empty and make no progress.
  size_t cut = adjustLineBreak(text, 3 + 3 * 4);
  EXPECT_GT(cut, 0u);
  EXPECT_LE(cut, 3u + 3 * 4);
}

}  // namespace
