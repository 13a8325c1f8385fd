#pragma once
// Texts for the SDL driver: SDL2_ttf with one font file, laid out in a width (Chinese wraps at
// any character, Latin at spaces where it can) and cached as textures by string, pixel size,
// colour, outline and width. Alpha is applied when drawing, so a fading text stays one entry.
// Entries unused for a while are dropped.
//
// The colour emoji font, when given, draws icons (one emoji fitted to a rectangle) and the
// characters of a text that the interface font lacks (the pointing hand). Its glyphs are bitmaps
// of one size: each is rendered once at that size and scaled down, with an area filter, to every
// size it is drawn at; the scaled textures are cached like texts.
#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/math.h"

namespace engine::render {

class SdlText {
 public:
  struct Block {
    SDL_Texture* texture = nullptr;
    int w = 0, h = 0;
    int pad = 0;  // the outline's width around the text
    SDL_Surface* pixels = nullptr;  // the texture's pixels, when kept
  };

  // With keepPixels, each block also keeps its pixels beside its texture (for a software
  // renderer's own copying loops).
  SdlText(SDL_Renderer* renderer, std::filesystem::path font, std::filesystem::path emojiFont = {}, bool keepPixels = false);
  ~SdlText();
  SdlText(const SdlText&) = delete;
  SdlText& operator=(const SdlText&) = delete;

  // False with the reason when the font cannot be opened.
  bool ok(std::string* error) const;
  // The laid-out text, from the cache or made now (null texture when it cannot be rendered).
  // hAlign: 0 left, 1 centre, 2 right (how lines of different widths line up).
  const Block& get(std::string_view text, int px, Color fill, Color outline, int outlinePx, int wrapWidth, int hAlign);
  // The emoji scaled to fit w x h with its shape kept (null texture when there is no emoji font or
  // it lacks the emoji).
  const Block& icon(std::string_view emoji, int w, int h);
  bool hasEmojiFont() const { return emoji_ != nullptr; }
  // Drops entries unused for `frames` frames; call once per frame.
  void endFrame(int frames = 600);

  uint64_t rasterised() const { return rasterised_; }
  size_t size() const { return entries_.size(); }
  size_t iconCount() const { return icons_.size(); }

 private:
  struct Entry {
    std::string text;
    int px, outlinePx, wrap, hAlign;
    uint32_t fill, outline;
    Block block;
    uint64_t lastUsed;
  };
  struct Icon {
    std::string emoji;
    int w, h;
    Block block;
    uint64_t lastUsed;
  };
  TTF_Font* font(int px, int outlinePx);
  // The emoji at the font's own size, rendered once (null when the font lacks it).
  SDL_Surface* glyph(std::string_view emoji);
  // One line: runs of the interface font, with the characters it lacks drawn from the emoji font
  // at the line's height. The outline (when of is given) is laid out beside it.
  SDL_Surface* renderLine(TTF_Font* f, TTF_Font* of, int outlinePx, const std::string& line, Color fill, Color outline,
                          SDL_Surface** outlineOut);
  // Keeps the surface the block's texture was made from as its pixels, or frees it.
  void keep(Block& b, SDL_Surface* s) const;
  static void drop(Block& b);
  Block make(std::string_view text, int px, Color fill, Color outline, int outlinePx, int wrapWidth, int hAlign);
  std::vector<std::string> wrap(TTF_Font* f, std::string_view text, int width);

  SDL_Renderer* renderer_;
  std::filesystem::path path_;
  std::string error_;
  std::map<std::pair<int, int>, TTF_Font*> fonts_;
  std::unordered_multimap<uint64_t, Entry> entries_;
  TTF_Font* emoji_ = nullptr;
  std::unordered_map<std::string, SDL_Surface*> glyphs_;
  std::unordered_multimap<uint64_t, Icon> icons_;
  Block empty_;
  uint64_t frame_ = 0;
  uint64_t rasterised_ = 0;
  bool keepPixels_ = false;
};

}  // namespace engine::render
