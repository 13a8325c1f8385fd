#pragma once
// The renderer: draws a frame's draw list to a picture. Two drivers: NullRenderer (headless: it
// only counts) and the SDL driver in engine/render/sdl/ (a window, or an off-screen picture for
// screenshots and tests). The game never depends on a driver; only the front-end picks one.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "engine/render/draw_list.h"

namespace engine::render {

struct Rgba {
  uint8_t r = 0, g = 0, b = 0, a = 0;
  constexpr bool operator==(const Rgba&) const = default;
};

struct RenderStats {
  uint64_t frames = 0;
  uint64_t shapes = 0, texts = 0, pies = 0;  // in the last frame
  uint64_t icons = 0;                        // shapes drawn as their emoji, in the last frame
  uint64_t textsRasterised = 0;              // texts laid out anew (cache misses), in all
  uint64_t textCacheSize = 0;
};

class Renderer {
 public:
  virtual ~Renderer() = default;
  // The picture's size in pixels.
  virtual int width() const = 0;
  virtual int height() const = 0;
  // Draws the whole list as one frame, replacing what was there.
  virtual void draw(const DrawList& list) = 0;
  // Shows the frame (a window's driver); pictures need nothing.
  virtual void present() {}
  // A pixel of the last frame; none when the driver keeps no pixels or it lies outside.
  virtual std::optional<Rgba> pixel(int x, int y) const { return std::nullopt; }
  // Writes the last frame as a PNG; false with the reason in *error.
  virtual bool savePng(const std::filesystem::path& file, std::string* error) {
    if (error) *error = "this renderer keeps no pixels";
    return false;
  }
  const RenderStats& stats() const { return stats_; }

 protected:
  RenderStats stats_;
};

// Headless: keeps no pixels, counts what it would have drawn.
class NullRenderer final : public Renderer {
 public:
  NullRenderer(int width, int height) : width_(width), height_(height) {}
  int width() const override { return width_; }
  int height() const override { return height_; }
  void draw(const DrawList& list) override;

 private:
  int width_, height_;
};

}  // namespace engine::render
