#pragma once
// Texts for the SDL driver: SDL2_ttf with one font file, laid out in a width (Chinese wraps at
// any character, Latin at spaces where it can) and cached as textures by string, pixel size,
// colour, outline and width. Alpha is applied when drawing, so a fading text stays one entry.
// Entries unused for a while are dropped.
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
  };

  SdlText(SDL_Renderer* renderer, std::filesystem::path font);
  ~SdlText();
  SdlText(const SdlText&) = delete;
  SdlText& operator=(const SdlText&) = delete;

  // False with the reason when the font cannot be opened.
  bool ok(std::string* error) const;
  // The laid-out text, from the cache or made now (null texture when it cannot be rendered).
  // hAlign: 0 left, 1 centre, 2 right (how lines of different widths line up).
  const Block& get(std::string_view text, int px, Color fill, Color outline, int outlinePx, int wrapWidth, int hAlign);
  // Drops entries unused for `frames` frames; call once per frame.
  void endFrame(int frames = 600);

  uint64_t rasterised() const { return rasterised_; }
  size_t size() const { return entries_.size(); }

 private:
  struct Entry {
    std::string text;
    int px, outlinePx, wrap, hAlign;
    uint32_t fill, outline;
    Block block;
    uint64_t lastUsed;
  };
  TTF_Font* font(int px, int outlinePx);
  Block make(std::string_view text, int px, Color fill, Color outline, int outlinePx, int wrapWidth, int hAlign);
  std::vector<std::string> wrap(TTF_Font* f, std::string_view text, int width);

  SDL_Renderer* renderer_;
  std::filesystem::path path_;
  std::string error_;
  std::map<std::pair<int, int>, TTF_Font*> fonts_;
  std::unordered_multimap<uint64_t, Entry> entries_;
  Block empty_;
  uint64_t frame_ = 0;
  uint64_t rasterised_ = 0;
};

}  // namespace engine::render
