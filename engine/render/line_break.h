#pragma once
// Where a wrapped line ends. A line may end after any Chinese character, but closing punctuation
// ("，", "。", "！", "）" …) never starts the next line and opening punctuation ("（", "“" …) never
// ends one: the break moves back so that the mark travels with the character it belongs to.
#include <cstddef>
#include <string_view>

namespace engine::render {

// `cut` is the byte offset, on a character boundary inside `line`, where a line would end because
// the next character no longer fits. Returns the offset where it should end instead; never 0, so
// every line keeps at least one character, and never past `cut`.
size_t adjustLineBreak(std::string_view line, size_t cut);

}  // namespace engine::render
