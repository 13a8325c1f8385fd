#pragma once
// The SDL driver: draws draw lists with SDL2's renderer, into a window (accelerated when there is
// a GPU, else software) or into an off-screen picture (software, no display needed: screenshots,
// tests, benchmarks). Shapes are drawn from a few white masks tinted per command; texts and emoji
// icons come from SdlText's cache.
//
// A software picture keeps its pixels from frame to frame, so after the first frame only what
// changed is drawn again: the commands of this frame and the last are compared, and the places
// where one came, went or changed (where its pixels lie) are cleared and drawn again with every
// command that reaches them. Too much change, a new background or size, and a GPU's renderer
// (whose picture is gone after each present) draw the whole frame.
#include <SDL.h>

#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/render/renderer.h"
#include "engine/render/sdl/sdl_text.h"

namespace engine::render {

// Whether the machine has a graphics device an accelerated renderer could use (on Linux, a DRI
// render node or NVIDIA's device under `dev`; elsewhere assumed).
bool hasGpuDevice(const std::filesystem::path& dev = "/dev");
// Whether an OpenGL renderer string names a software rasteriser (there is no GPU behind it).
bool softwareOpenGl(std::string_view glRenderer);

// Up to two rectangles of whole pixels that the shape drawn next paints over, opaque.
struct Cover {
  SDL_Rect rects[2]{};
  int count = 0;
  static Cover of(SDL_Rect r) {
    Cover c;
    c.rects[0] = r;
    c.count = 1;
    return c;
  }
};

class SdlRenderer final : public Renderer {
 public:
  // A renderer for a window. With software set, when no accelerated one can be made, or when the
  // accelerated one is a software OpenGL (no GPU), SDL's software renderer draws to the window's
  // own framebuffer.
  // The emoji font (may be empty: icons are then drawn as their shapes) draws the looks' emoji.
  static std::unique_ptr<SdlRenderer> forWindow(SDL_Window* window, bool software, const std::filesystem::path& font,
                                                std::string* error, const std::filesystem::path& emojiFont = {});
  // An off-screen picture of that size.
  static std::unique_ptr<SdlRenderer> offscreen(int width, int height, const std::filesystem::path& font, std::string* error,
                                                const std::filesystem::path& emojiFont = {});
  ~SdlRenderer() override;

  int width() const override { return width_; }
  int height() const override { return height_; }
  void draw(const DrawList& list) override;
  void present() override;
  std::optional<Rgba> pixel(int x, int y) const override;
  bool savePng(const std::filesystem::path& file, std::string* error) override;
  // After a window resize: takes the output's new size; an off-screen picture is made anew.
  void resize(int width, int height);
  // Off: every frame is drawn whole (on by default for software pictures).
  void setPartialRedraw(bool on) { partial_ = on; }
  // Off: every command is drawn the plain way, with SDL's general routines, without the short
  // cuts that give the same pixels sooner (what the tests compare those against).
  void setShortcuts(bool on) { shortcuts_ = on; }
  // The share of the picture drawn in the last frame (1 for a whole frame).
  float lastDrawnShare() const { return drawnShare_; }

  SDL_Renderer* sdl() const { return renderer_; }
  bool software() const { return software_; }
  const char* driverName() const;

 private:
  SdlRenderer() = default;
  bool init(const std::filesystem::path& font, const std::filesystem::path& emojiFont, std::string* error);
  bool emoji(const DrawCmd& c);
  void setClip(const PixelRect& clip);
  void noClip();
  // Whether a copy or fill with this colour or tint is drawn by the renderer's own loops.
  bool drawsDirect(SDL_Color mod) const;
  // Copies the picture unscaled at `at` (whole pixels) with the tint by those loops; false when
  // they may not, and SDL is to copy it.
  bool copyDirect(SDL_Surface* pixels, const SDL_FRect& at, SDL_Color mod);
  // A filled rectangle; what lies under `hole` is left as it is (it is painted over next).
  void fill(SDL_FRect r, Color c, Cover hole = {});
  void circle(SDL_FRect r, Color c);
  void roundedBox(SDL_FRect r, float radius, Color c, Cover hole = {});
  // The pixels an opaque rounded box surely paints: the cross between its corners.
  static Cover roundedBoxCover(SDL_FRect r, float radius);
  void shape(Shape s, SDL_FRect r, Color fill, Color outline, float corner = 0);
  void text(const DrawCmd& c);
  // Where the text's laid-out block goes (the block from the cache).
  SDL_FRect textPlace(const DrawCmd& c, const SdlText::Block** block);
  // The pixels a command may touch, inside its clip; empty when none.
  PixelRect extentOf(const DrawCmd& c);
  void drawCommand(const DrawCmd& c, const PixelRect& clip);
  void pie(const DrawCmd& c);
  SDL_Texture* circleMask(float diameter);
  // A circle mask of exactly this diameter: copied unscaled, it gives the same pixels however a
  // clip cuts it (a part drawn again matches the whole).
  struct Disc {
    SDL_Texture* texture = nullptr;
    SDL_Surface* pixels = nullptr;  // the same, for the loops that draw directly
  };
  const Disc& exactCircle(int diameter);
  void dropExactCircles();
  // Small shapes other than boxes are drawn once into a texture of their own and then copied,
  // which the software renderer does far faster than the pieces they are made of.
  bool drawCachedShape(const DrawCmd& c);
  // A box turned about its centre (a tinted white texture).
  void turnedBox(SDL_FRect r, float angle, Color c);
  void evictShapes();
  void dropShapes();
  // Where an opaque command surely paints every pixel (empty when it may not).
  SDL_Rect coverOf(const DrawCmd& c) const;
  // Finds the frame's large opaque boxes and fills the picture with the background colour where
  // none of them will paint over it.
  void clearAround(const DrawList& list);
  // Fills pieces_ with the background colour (the draw colour already set to it).
  void fillPieces(Color background);

  SDL_Window* window_ = nullptr;
  SDL_Surface* surface_ = nullptr;  // off-screen pictures own their surface
  SDL_Renderer* renderer_ = nullptr;
  bool software_ = true;
  int width_ = 0, height_ = 0;
  std::filesystem::path font_, emojiFont_;
  std::unique_ptr<SdlText> text_;
  static constexpr int kMasks = 6;  // circles of 8 .. 256 pixels
  std::array<SDL_Texture*, kMasks> circles_{};
  std::unordered_map<int, Disc> exactCircles_;
  SDL_Texture* white_ = nullptr;
  PixelRect clip_;
  bool clipOn_ = false;
  PixelRect curClip_;  // the clip of the command being drawn
  SDL_Rect clipPixels_{};  // the clip SDL holds, in whole pixels
  // The picture drawn on when the loops may draw on it directly (null when they may not), and
  // whether a shape's texture is being drawn instead.
  SDL_Surface* target_ = nullptr;
  bool onTexture_ = false;
  // What the last frame drew: a key per command (all it shows) and where its pixels lie.
  struct Drawn {
    uint64_t key;
    PixelRect extent;
  };
  std::vector<Drawn> drawing_, sortedLast_, sortedNow_;
  std::vector<PixelRect> damage_;
  // In a whole frame, the large opaque boxes (by command) and the first of them drawn after the
  // command being drawn: what lies under those is neither cleared nor filled before.
  struct Covered {
    size_t index;
    SDL_Rect rect;
  };
  std::vector<Covered> covers_;
  size_t laterCover_ = 0;
  std::vector<SDL_Rect> pieces_;
  bool partial_ = true, whole_ = true, shortcuts_ = true;
  Color lastBackground_;
  float drawnShare_ = 1;
  std::vector<SDL_Vertex> vertices_;
  struct ShapeSprite {
    Shape shape;
    int w, h, corner;
    uint32_t fill, outline;
    SDL_Texture* texture;
    uint64_t lastUsed;
  };
  std::unordered_multimap<uint64_t, ShapeSprite> shapes_;
  uint64_t frame_ = 0;
};

}  // namespace engine::render
