/*
 * Paints a DrawList through an SDL_Renderer, either a window's or one on a memory surface. draw()
 * keys the commands by what they show, compares the sorted keys with the last frame's, and
 * repaints the whole picture or just the places that changed; drawCommand leads on to shapes, text
 * or pies. Shape sprites, discs and text are kept between frames, and their textures must go
 * before the renderer that made them. With the software renderer, fills and tinted copies may
 * write straight into target_, after a flush that lets SDL's queued drawing land first.
 */
#include "engine/render/sdl/sdl_renderer.h"

#include <SDL_image.h>

#include <fmt/format.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "engine/log.h"
#include "engine/render/sdl/sdl_blend.h"

namespace engine::render {

namespace {

// Rounds to the nearest step: 0.5 gives 127.5 + 0.5, so 128. The clamp must come first, since
// converting a float outside the range of Uint8 is undefined.
Uint8 byte(float v) { return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

SDL_FRect frect(const PixelRect& r) { return {r.x, r.y, r.w, r.h}; }

SDL_FRect grow(SDL_FRect r, float by) { return {r.x - by, r.y - by, r.w + 2 * by, r.h + 2 * by}; }

// The pixels SDL's software renderer fills for a rectangle given in fractions: each of the corner
// and the size is cut to a whole number, and the size is at least one.
SDL_Rect pixelsOf(SDL_FRect r) {
  return {static_cast<int>(r.x), static_cast<int>(r.y), std::max(static_cast<int>(r.w), 1), std::max(static_cast<int>(r.h), 1)};
}

// The whole pixels that lie inside the rectangle however its edges are cut.
SDL_Rect insideOf(SDL_FRect r) {
  // x = 10.2 and w = 20 give x0 = 12 and x1 = 28, so 16 columns. The result is cut out of other
  // drawing, so it must err on the small side: a pixel too many would be left unpainted. A
  // rectangle too small for this gets size 0, which cuts out nothing.
  int x0 = static_cast<int>(std::ceil(r.x)) + 1, y0 = static_cast<int>(std::ceil(r.y)) + 1;
  int x1 = static_cast<int>(std::floor(r.x + r.w)) - 2, y1 = static_cast<int>(std::floor(r.y + r.h)) - 2;
  return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

// Judged on the rounded byte, so an alpha of 0.999 counts as opaque, just as fill() will draw it.
bool opaque(Color c) { return byte(c.a) == 255; }

// Replaces each of the first n rectangles by what of it lies outside `hole`; returns the new
// count. A rectangle whose pieces would not fit is kept whole (drawing more than needed is always
// correct, leaving out any part never is).
template <size_t N>
size_t subtract(std::array<SDL_Rect, N>& rects, size_t n, const SDL_Rect& hole) {
  if (hole.w <= 0 || hole.h <= 0) return n;
  // Built apart from rects, since one rectangle can become four and would overwrite those not yet
  // read.
  std::array<SDL_Rect, N> out;
  size_t m = 0;
  auto keep = [&](SDL_Rect r) {
    if (r.w > 0 && r.h > 0) out[m++] = r;
  };
  for (size_t i = 0; i < n; ++i) {
    const SDL_Rect& a = rects[i];
    SDL_Rect cut;
    // Up to four pieces, and a place for each rectangle still to come.
    if (!SDL_IntersectRect(&a, &hole, &cut) || m + 4 + (n - i - 1) > N) {
      keep(a);
      continue;
    }
    // Above and below take the full width, left and right only the height of the cut, so the
    // pieces never overlap; an overlap would blend a translucent colour twice. A 10 x 10 rectangle
    // with a 2 x 2 hole at (4, 4) gives 10 x 4, 10 x 4, 4 x 2 and 4 x 2, together 96 pixels.
    keep({a.x, a.y, a.w, cut.y - a.y});                                     // above
    keep({a.x, cut.y + cut.h, a.w, a.y + a.h - cut.y - cut.h});             // below
    keep({a.x, cut.y, cut.x - a.x, cut.h});                                 // left
    keep({cut.x + cut.w, cut.y, a.x + a.w - cut.x - cut.w, cut.h});         // right
  }
  rects = out;
  return m;
}

Color shade(Color c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }
Color lighten(Color c, float k) { return {c.r + (1 - c.r) * k, c.g + (1 - c.g) * k, c.b + (1 - c.b) * k, c.a}; }

// The OpenGL renderer string of an OpenGL-based SDL renderer (empty for the others).
std::string glRendererName(SDL_Renderer* renderer) {
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer, &info) != 0 || std::string_view(info.name).rfind("opengl", 0) != 0) return {};
  using GetString = const unsigned char* (*)(unsigned);
  // glGetString needs a current context, so it is looked up at run time and called only when there
  // is one. A failure gives the empty string, in which softwareOpenGl finds no mark.
  auto get = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  const unsigned char* name = get && SDL_GL_GetCurrentContext() ? get(0x1F01 /* GL_RENDERER */) : nullptr;
  return name ? reinterpret_cast<const char*>(name) : "";
}

// A white disc of n pixels across, its edge smoothed.
SDL_Surface* discOf(int n) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, n, n, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!s) return nullptr;
  SDL_LockSurface(s);
  float c = n / 2.0f;
  for (int y = 0; y < n; ++y) {
    auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
    for (int x = 0; x < n; ++x) {
      float dx = x + 0.5f - c, dy = y + 0.5f - c;
      // Coverage falls from 1 to 0 over one pixel around the rim. With n = 8, the pixel at x = 0,
      // y = 3 lies 3.54 from the centre and gets 4 - 3.54 + 0.5 = 0.96; the corner pixel lies 4.95
      // away and gets 0.
      float cover = std::clamp(c - std::sqrt(dx * dx + dy * dy) + 0.5f, 0.0f, 1.0f);
      row[x] = SDL_MapRGBA(s->format, 255, 255, 255, byte(cover));
    }
  }
  SDL_UnlockSurface(s);
  return s;
}

SDL_Texture* textureOf(SDL_Renderer* renderer, SDL_Surface* s) {
  // A null surface gives a null texture, so a failed discOf needs no check of its own. The surface
  // stays with the caller: makeCircle frees it, exactCircle keeps it.
  SDL_Texture* t = s ? SDL_CreateTextureFromSurface(renderer, s) : nullptr;
  if (t) SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  return t;
}

// The same disc as a texture.
SDL_Texture* makeCircle(SDL_Renderer* renderer, int n) {
  SDL_Surface* s = discOf(n);
  SDL_Texture* t = textureOf(renderer, s);
  SDL_FreeSurface(s);
  return t;
}

}  // namespace

bool hasGpuDevice(const std::filesystem::path& dev) {
#ifdef __linux__
  // A GPU's driver makes a render node (or, for NVIDIA's own, its device file).
  std::error_code ec;
  if (std::filesystem::exists(dev / "nvidia0", ec)) return true;
  // A missing or unreadable dri folder sets ec, which ends the loop at once and counts as no GPU.
  // The error_code forms report failure without throwing.
  for (std::filesystem::directory_iterator it(dev / "dri", ec), end; !ec && it != end; it.increment(ec))
    if (it->path().filename().string().rfind("renderD", 0) == 0) return true;
  return false;
#else
  (void)dev;
  // No device check on other systems: a GPU is assumed, and forWindow still judges the OpenGL
  // renderer's name.
  return true;
#endif
}

bool softwareOpenGl(std::string_view glRenderer) {
  // A mark may stand anywhere in the string, which often carries more than the driver's name.
  for (std::string_view mark : {"llvmpipe", "softpipe", "Software Rasterizer", "SWR", "swrast", "lavapipe"})
    if (glRenderer.find(mark) != std::string_view::npos) return true;
  return false;
}

std::unique_ptr<SdlRenderer> SdlRenderer::forWindow(SDL_Window* window, bool software, const std::filesystem::path& font,
                                                    std::string* error, const std::filesystem::path& emojiFont) {
  // The object holds each SDL handle as soon as it is made, so the early returns below free them
  // through the destructor. The window is only borrowed and is not destroyed there.
  std::unique_ptr<SdlRenderer> r(new SdlRenderer());
  r->window_ = window;
  if (!software && !hasGpuDevice()) {
    // Without one, the accelerated renderer would be a software OpenGL: not even tried, so that
    // it is never loaded.
    log::info("renderer: no graphics device; drawing with the software renderer");
    software = true;
  }
  if (!software) {
    r->renderer_ = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    // Without a GPU the "accelerated" renderer is a software OpenGL, which costs several times the
    // software renderer's time and memory: that one is left for the software renderer.
    if (r->renderer_ && softwareOpenGl(glRendererName(r->renderer_))) {
      log::info(fmt::format("renderer: the OpenGL driver is '{}' (no GPU); drawing with the software renderer",
                            glRendererName(r->renderer_)));
      SDL_DestroyRenderer(r->renderer_);
      r->renderer_ = nullptr;
    }
  }
  if (!r->renderer_) {
    // The software renderer's picture goes to the window's own framebuffer, not through a texture
    // of an OpenGL renderer (which, without a GPU, is a software OpenGL again).
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    r->renderer_ = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  }
  if (!r->renderer_) {
    if (error) *error = std::string("cannot make a renderer for the window: ") + SDL_GetError();
    return nullptr;
  }
  // The flags tell what SDL really made, whatever was asked for. software_ later decides whether
  // draw() may repaint only parts of the picture and write to its pixels directly.
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(r->renderer_, &info);
  r->software_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
  // The output size is in pixels, which can differ from the window's size on a high-density
  // display.
  SDL_GetRendererOutputSize(r->renderer_, &r->width_, &r->height_);
  if (!r->init(font, emojiFont, error)) return nullptr;
  return r;
}

std::unique_ptr<SdlRenderer> SdlRenderer::offscreen(int width, int height, const std::filesystem::path& font,
                                                    std::string* error, const std::filesystem::path& emojiFont) {
  std::unique_ptr<SdlRenderer> r(new SdlRenderer());
  r->surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (r->surface_) r->renderer_ = SDL_CreateSoftwareRenderer(r->surface_);
  if (!r->renderer_) {
    if (error) *error = std::string("cannot make an off-screen picture: ") + SDL_GetError();
    return nullptr;
  }
  r->width_ = width;
  r->height_ = height;
  r->software_ = true;
  if (!r->init(font, emojiFont, error)) return nullptr;
  return r;
}

bool SdlRenderer::init(const std::filesystem::path& font, const std::filesystem::path& emojiFont, std::string* error) {
  // Kept so that resize() can run init() again for a new renderer.
  font_ = font;
  emojiFont_ = emojiFont;
  text_ = std::make_unique<SdlText>(renderer_, font, emojiFont, software_);
  if (!text_->ok(error)) return false;
  // Masks of 8, 16, 32 and so on pixels across. One that cannot be made stays null and does not
  // fail init(): circle() falls back to a plain fill when it gets no mask.
  for (int i = 0; i < kMasks; ++i) circles_[i] = makeCircle(renderer_, 8 << i);
  // turnedBox tints, stretches and turns this white picture, because SDL's rectangle fills cannot
  // be turned. If it cannot be made, turnedBox draws nothing.
  if (SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_ARGB8888)) {
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 255, 255, 255, 255));
    white_ = SDL_CreateTextureFromSurface(renderer_, s);
    if (white_) SDL_SetTextureBlendMode(white_, SDL_BLENDMODE_BLEND);
    SDL_FreeSurface(s);
  }
  return true;
}

SdlRenderer::~SdlRenderer() {
  // Destroying a renderer destroys its textures too, so everything that holds one is released
  // first. The off-screen surface goes last because the renderer draws on it.
  dropShapes();
  text_.reset();
  for (SDL_Texture* t : circles_)
    if (t) SDL_DestroyTexture(t);
  if (white_) SDL_DestroyTexture(white_);
  dropExactCircles();
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (surface_) SDL_FreeSurface(surface_);
}

const char* SdlRenderer::driverName() const {
  static thread_local SDL_RendererInfo info;
  return SDL_GetRendererInfo(renderer_, &info) == 0 ? info.name : "unknown";
}

void SdlRenderer::resize(int width, int height) {
  // A window's renderer follows the window by itself, so its textures stay good and only the size
  // is read again. whole_ keeps the next frame from building on the old picture.
  if (window_) {
    SDL_GetRendererOutputSize(renderer_, &width_, &height_);
    whole_ = true;  // a new window surface
    return;
  }
  if (width == width_ && height == height_) return;
  // Made before anything is torn down: if it fails, the old picture, its size and its renderer
  // stay in use.
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!s) return;
  // Textures belong to their renderer: the masks and the caches are made again.
  dropShapes();
  text_.reset();
  whole_ = true;
  for (SDL_Texture*& t : circles_) {
    if (t) SDL_DestroyTexture(t);
    t = nullptr;
  }
  if (white_) SDL_DestroyTexture(white_);
  white_ = nullptr;
  dropExactCircles();
  // The renderer goes before the surface it draws on, and after the textures released above.
  SDL_DestroyRenderer(renderer_);
  SDL_FreeSurface(surface_);
  surface_ = s;
  renderer_ = SDL_CreateSoftwareRenderer(s);
  width_ = width;
  height_ = height;
  // Makes the text, the masks and the white texture again from the kept font paths. Without a
  // renderer, draw() returns at once.
  if (renderer_) init(font_, emojiFont_, nullptr);
}

void SdlRenderer::noClip() {
  // Sent to SDL even if no clip is believed to be set. Afterwards clipOn_ is false, so the next
  // setClip cannot take its exit for an unchanged clip.
  SDL_RenderSetClipRect(renderer_, nullptr);
  clipOn_ = false;
  clipPixels_ = {0, 0, width_, height_};
}

void SdlRenderer::setClip(const PixelRect& c) {
  bool full = c.x <= 0 && c.y <= 0 && c.x + c.w >= width_ && c.y + c.h >= height_;
  if (full) {
    if (clipOn_) SDL_RenderSetClipRect(renderer_, nullptr);
    clipOn_ = false;
    clipPixels_ = {0, 0, width_, height_};
    return;
  }
  if (clipOn_ && c == clip_) return;
  // Rounded outwards so that no partly covered pixel is lost: x = 10.4 and w = 5.2 give columns 10
  // to 15, six wide. clipPixels_ takes the same rectangle, so the direct loops and SDL cut alike.
  int x0 = static_cast<int>(std::floor(c.x)), y0 = static_cast<int>(std::floor(c.y));
  int x1 = static_cast<int>(std::ceil(c.x + c.w)), y1 = static_cast<int>(std::ceil(c.y + c.h));
  SDL_Rect r{x0, y0, std::max(1, x1 - x0), std::max(1, y1 - y0)};
  SDL_RenderSetClipRect(renderer_, &r);
  clipPixels_ = r;
  clip_ = c;
  clipOn_ = true;
}

void SdlRenderer::fill(SDL_FRect r, Color c, Cover hole) {
  if (r.w <= 0 || r.h <= 0) return;
  Uint8 a = byte(c.a);
  if (a == 0) return;
  // An opaque colour replaces what is there, so it needs no blending.
  SDL_SetRenderDrawBlendMode(renderer_, a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(renderer_, byte(c.r), byte(c.g), byte(c.b), a);
  if (!shortcuts_) {
    SDL_RenderFillRectF(renderer_, &r);
    return;
  }
  // What lies under the hole is painted over, opaque, right after: only the rest is filled.
  std::array<SDL_Rect, 12> pieces;
  // Starts from the pixels SDL would fill, so cutting holes out changes only what is painted over
  // later. When the array has no room for more pieces, subtract leaves a rectangle whole.
  pieces[0] = pixelsOf(r);
  size_t n = 1;
  for (int h = 0; h < hole.count; ++h) n = subtract(pieces, n, hole.rects[h]);
  // Nor what a large opaque box drawn later in the frame paints over.
  if (!onTexture_)
    for (size_t i = laterCover_; i < covers_.size(); ++i) n = subtract(pieces, n, covers_[i].rect);
  const SDL_Color colour{byte(c.r), byte(c.g), byte(c.b), a};
  // A sprite's drawing has to go through SDL, because target_ is the frame's picture and not the
  // sprite's texture. The covers are in frame coordinates and last for one frame, so they are not
  // cut out of a sprite either.
  if (target_ && !onTexture_) {
    // SDL queues its drawing. Without the flush, older commands still in the queue would land on
    // top of the pixels written here.
    SDL_RenderFlush(renderer_);
    for (size_t i = 0; i < n; ++i)
      if (a < 255) blend::translucentFill(target_, pieces[i], clipPixels_, colour);
      else blend::opaqueFill(target_, pieces[i], clipPixels_, colour);
  } else if (n > 0) {
    SDL_RenderFillRects(renderer_, pieces.data(), static_cast<int>(n));
  }
}

const SdlRenderer::Disc& SdlRenderer::exactCircle(int diameter) {
  auto it = exactCircles_.find(diameter);
  if (it != exactCircles_.end()) return it->second;
  // At 64 sizes the whole cache is emptied, which frees discs handed out before. A caller must be
  // done with one disc before it asks for another.
  if (exactCircles_.size() >= 64) dropExactCircles();
  Disc d;
  // Both forms are kept: the surface for blend::copy, the texture for SDL's copy. A failed disc is
  // stored as well and is not tried again until the cache is emptied.
  d.pixels = discOf(diameter);
  d.texture = textureOf(renderer_, d.pixels);
  return exactCircles_[diameter] = d;
}

void SdlRenderer::dropExactCircles() {
  for (auto& [n, d] : exactCircles_) {
    if (d.texture) SDL_DestroyTexture(d.texture);
    if (d.pixels) SDL_FreeSurface(d.pixels);
  }
  exactCircles_.clear();
}

bool SdlRenderer::drawsDirect(SDL_Color mod) const {
  // Only where SDL would take its general routine (a tinted or faded copy, a translucent fill):
  // its plain blended copy is as quick as the loops.
  const bool tinted = mod.r != 255 || mod.g != 255 || mod.b != 255 || mod.a != 255;
  return tinted && target_ && !onTexture_ && blend::agrees(mod);
}

bool SdlRenderer::copyDirect(SDL_Surface* pixels, const SDL_FRect& at, SDL_Color mod) {
  // False means that nothing was drawn and the caller must copy the texture through SDL. Both
  // callers pass places already rounded to whole pixels, so the casts below lose nothing.
  if (!pixels || !drawsDirect(mod)) return false;
  SDL_RenderFlush(renderer_);
  blend::copy(pixels, {0, 0, pixels->w, pixels->h}, target_, static_cast<int>(at.x), static_cast<int>(at.y), clipPixels_, mod);
  return true;
}

SDL_Texture* SdlRenderer::circleMask(float diameter) {
  // Takes the smallest mask at least as wide as the circle, so that it is scaled down and keeps
  // its smooth edge: a diameter of 6 takes the mask of 8. A circle wider than the last mask
  // stretches that one.
  for (int i = 0; i < kMasks; ++i)
    if ((8 << i) >= diameter && circles_[i]) return circles_[i];
  return circles_[kMasks - 1];
}

void SdlRenderer::circle(SDL_FRect r, Color c) {
  if (r.w <= 0 || r.h <= 0 || c.a <= 0) return;
  // At this size a disc and a square can hardly be told apart, and the fill needs no scaled copy.
  if (r.w < 2.5f && r.h < 2.5f) return fill(r, c);
  SDL_Texture* t = circleMask(std::max(r.w, r.h));
  if (!t) return fill(r, c);
  SDL_SetTextureColorMod(t, byte(c.r), byte(c.g), byte(c.b));
  SDL_SetTextureAlphaMod(t, byte(c.a));
  SDL_RenderCopyF(renderer_, t, nullptr, &r);
}

Cover SdlRenderer::roundedBoxCover(SDL_FRect r, float radius) {
  // Repeats the rounding and the radius limit of roundedBox. The cover is right only while the two
  // agree: if it reached past what the box paints, the outline would show a gap. Change them
  // together.
  float x0 = std::round(r.x), y0 = std::round(r.y), x1 = std::round(r.x + r.w), y1 = std::round(r.y + r.h);
  r = {x0, y0, x1 - x0, y1 - y0};
  radius = std::min({radius, std::floor(r.w / 2), std::floor(r.h / 2)});
  if (radius < 1.5f) return Cover::of(pixelsOf(r));
  int q = static_cast<int>(std::round(radius));
  // The cross between the four corners.
  SDL_Rect rect = pixelsOf(r);
  // A 100 x 40 box with radius 8 gives an upright part of 84 x 40 and a level part of 100 x 24.
  // They overlap in the middle, which does no harm, because subtract takes the holes one after the
  // other.
  Cover cover = Cover::of({rect.x + q, rect.y, rect.w - 2 * q, rect.h});
  cover.rects[cover.count++] = {rect.x, rect.y + q, rect.w, rect.h - 2 * q};
  return cover;
}

void SdlRenderer::roundedBox(SDL_FRect r, float radius, Color c, Cover hole) {
  // Whole pixels, so the corners and the bands between them meet without a seam.
  float x0 = std::round(r.x), y0 = std::round(r.y), x1 = std::round(r.x + r.w), y1 = std::round(r.y + r.h);
  r = {x0, y0, x1 - x0, y1 - y0};
  // At most half the shorter side, so that the corners do not overlap: a 30 x 10 box asked for
  // radius 12 gets 5.
  radius = std::min({radius, std::floor(r.w / 2), std::floor(r.h / 2)});
  if (radius < 1.5f) return fill(r, c, hole);
  radius = std::round(radius);
  int q = static_cast<int>(radius);
  // The disc is exactly two radii across, so its quarters are copied at their own size and the
  // smooth edge is not resampled.
  const Disc& disc = exactCircle(2 * q);
  SDL_Texture* t = disc.texture;
  if (!t) return fill(r, c, hole);
  SDL_Rect src[4] = {{0, 0, q, q}, {q, 0, q, q}, {0, q, q, q}, {q, q, q, q}};
  SDL_FRect dst[4] = {{r.x, r.y, radius, radius},
                      {r.x + r.w - radius, r.y, radius, radius},
                      {r.x, r.y + r.h - radius, radius, radius},
                      {r.x + r.w - radius, r.y + r.h - radius, radius, radius}};
  const SDL_Color mod{byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
  // The same corners either way. The direct loop is used when it has the disc's pixels and the
  // colour is a real tint; plain opaque white goes to SDL.
  if (disc.pixels && drawsDirect(mod)) {
    SDL_RenderFlush(renderer_);
    for (int i = 0; i < 4; ++i)
      blend::copy(disc.pixels, src[i], target_, static_cast<int>(dst[i].x), static_cast<int>(dst[i].y), clipPixels_, mod);
  } else {
    SDL_SetTextureColorMod(t, mod.r, mod.g, mod.b);
    SDL_SetTextureAlphaMod(t, mod.a);
    for (int i = 0; i < 4; ++i) SDL_RenderCopyF(renderer_, t, &src[i], &dst[i]);
  }
  // The middle at full height, then the side bands between the corners. No part overlaps another,
  // so a translucent colour is laid only once. With 100 x 40 and radius 8 they are 84 x 40 and
  // twice 8 x 24. The hole is cut from these three only; the corners are always drawn in full.
  fill({r.x + radius, r.y, r.w - 2 * radius, r.h}, c, hole);
  fill({r.x, r.y + radius, radius, r.h - 2 * radius}, c, hole);
  fill({r.x + r.w - radius, r.y + radius, radius, r.h - 2 * radius}, c, hole);
}

void SdlRenderer::shape(Shape s, SDL_FRect r, Color f, Color o, float corner) {
  const bool outlined = o.a > 0;
  // Six hundredths of the shorter side, in whole pixels from 1 to 3: 30 pixels give 1.8, so 2. The
  // upper limit has to stay within kSpritePad, or a cached sprite would lose the edge of its
  // outline.
  const float line = std::clamp(std::round(std::min(r.w, r.h) * 0.06f), 1.0f, 3.0f);
  // A given corner grows with the box, so an outline 2 pixels wider on each side gets a radius 2
  // larger and keeps an even width round the bend. Without one, the radius is 0.22 of the shorter
  // side.
  auto round = [&](SDL_FRect b) { return corner > 0 ? corner + (b.w - r.w) / 2 : std::min(b.w, b.h) * 0.22f; };
  switch (s) {
    case Shape::Box:
    case Shape::Plank:
      // An opaque fill paints over the outline's middle: the outline is drawn as its ring.
      if (outlined) fill(grow(r, line), o, opaque(f) ? Cover::of(insideOf(r)) : Cover{});
      fill(r, f);
      if (s == Shape::Plank && r.h >= 6) fill({r.x, r.y + r.h * 0.45f, r.w, std::max(1.0f, r.h * 0.08f)}, shade(f, 0.8f));
      break;
    case Shape::RoundedBox:
      if (outlined) roundedBox(grow(r, line), round(grow(r, line)), o, opaque(f) ? roundedBoxCover(r, round(r)) : Cover{});
      roundedBox(r, round(r), f);
      break;
    case Shape::Circle:
    case Shape::Icon:
      if (outlined) circle(grow(r, line), o);
      circle(r, f);
      break;
    case Shape::Coin: {
      // The rim is a full disc with a smaller, lighter one laid over it, so with no outline colour
      // it takes a darker shade of the fill.
      circle(r, outlined ? o : shade(f, 0.7f));
      SDL_FRect inner = grow(r, -std::max(1.0f, r.w * 0.16f));
      circle(inner, lighten(f, 0.15f));
      break;
    }
    case Shape::Person: {
      // The head is limited by both sides: a 30 x 60 figure gets min(24, 21.6) = 21.6. The body
      // starts at 0.92 of the head's height, so the two overlap and no gap shows between them.
      float head = std::min(r.w * 0.8f, r.h * 0.36f);
      SDL_FRect h{r.x + (r.w - head) / 2, r.y, head, head};
      SDL_FRect body{r.x, r.y + head * 0.92f, r.w, r.h - head * 0.92f};
      Color edge = outlined ? o : shade(f, 0.55f);
      // Both edges are drawn before both fills. If head and body were each finished in turn, the
      // second edge would draw a line across the first fill.
      roundedBox(grow(body, line), round(body) * 1.6f, edge);
      circle(grow(h, line), edge);
      roundedBox(body, round(body) * 1.6f, f);
      circle(h, lighten(f, 0.55f));
      break;
    }
    case Shape::TrainCar: {
      if (outlined) roundedBox(grow(r, line), round(r) * 0.6f, o, opaque(f) ? roundedBoxCover(r, round(r) * 0.6f) : Cover{});
      roundedBox(r, round(r) * 0.6f, f);
      float wy = r.y + r.h * 0.18f, wh = r.h * 0.3f;
      // About one window for each 0.7 of the height, and at least one. A 120 x 40 car gives 120 /
      // 28, so 4 windows in slots 30 wide, each window filling the middle 0.64 of its slot.
      int windows = std::max(1, static_cast<int>(r.w / std::max(r.h * 0.7f, 1.0f)));
      float slot = r.w / windows;
      for (int i = 0; i < windows; ++i)
        fill({r.x + i * slot + slot * 0.18f, wy, slot * 0.64f, wh}, {0.85f, 0.93f, 1.0f, f.a});
      fill({r.x, r.y + r.h * 0.62f, r.w, std::max(1.0f, r.h * 0.07f)}, shade(f, 0.6f));
      float wheel = r.h * 0.26f;
      circle({r.x + r.w * 0.18f - wheel / 2, r.y + r.h - wheel * 0.6f, wheel, wheel}, {0.15f, 0.15f, 0.18f, f.a});
      circle({r.x + r.w * 0.82f - wheel / 2, r.y + r.h - wheel * 0.6f, wheel, wheel}, {0.15f, 0.15f, 0.18f, f.a});
      break;
    }
    case Shape::Tree: {
      // Drawn first, so the crown covers the top of the trunk where they meet.
      SDL_FRect trunk{r.x + r.w * 0.42f, r.y + r.h * 0.6f, r.w * 0.16f, r.h * 0.4f};
      fill(trunk, {0.45f, 0.3f, 0.18f, f.a});
      SDL_FRect crown{r.x, r.y, r.w, std::min(r.h * 0.72f, r.w)};
      if (outlined) circle(grow(crown, line), o);
      circle(crown, f);
      break;
    }
  }
}

namespace {
// Colours that round to the same bytes give the same number and so share a sprite.
uint32_t pack(Color c) { return (uint32_t(byte(c.a)) << 24) | (uint32_t(byte(c.r)) << 16) | (uint32_t(byte(c.g)) << 8) | byte(c.b); }
constexpr int kSpritePad = 4;      // room for the outline around the shape
// Larger shapes are drawn afresh each time. coverOf tests the same limit to know which rounded
// boxes are painted from bands and not from a sprite.
constexpr int kMaxSpriteSide = 400;
}  // namespace

void SdlRenderer::turnedBox(SDL_FRect r, float angle, Color c) {
  if (!white_ || r.w <= 0 || r.h <= 0 || c.a <= 0) return;
  SDL_SetTextureColorMod(white_, byte(c.r), byte(c.g), byte(c.b));
  SDL_SetTextureAlphaMod(white_, byte(c.a));
  // With a null centre SDL turns the copy about the middle of r, clockwise, by an angle in
  // degrees.
  SDL_RenderCopyExF(renderer_, white_, nullptr, &r, angle, nullptr, SDL_FLIP_NONE);
}

bool SdlRenderer::drawCachedShape(const DrawCmd& c) {
  // Upright boxes and planks are plain fills, so they are left to shape() and take no room in the
  // cache. Turned ones are drawn here from the white texture.
  if (c.shape == Shape::Box || c.shape == Shape::Plank) {
    if (c.angle == 0) return false;
    const float line = std::clamp(std::round(std::min(c.rect.w, c.rect.h) * 0.06f), 1.0f, 3.0f);
    if (c.outline.a > 0) turnedBox(grow(frect(c.rect), line), c.angle, c.outline);
    turnedBox(frect(c.rect), c.angle, c.fill);
    return true;
  }
  // Size and corner are rounded before the lookup. Place and angle are not part of the sprite, so
  // an object that only moves or turns keeps using the same one.
  int w = static_cast<int>(std::lround(c.rect.w)), h = static_cast<int>(std::lround(c.rect.h));
  if (w < 1 || h < 1 || w > kMaxSpriteSide || h > kMaxSpriteSide) return false;
  uint32_t f = pack(c.fill), o = pack(c.outline);
  const int corner = static_cast<int>(std::lround(c.corner));
  // The shifted fields overlap, so different shapes can share a key. It only narrows the search:
  // the loop below compares the fields themselves, and a clash costs a comparison, never a wrong
  // sprite.
  uint64_t key = (uint64_t(f) * 1000003u) ^ (uint64_t(o) << 21) ^ (uint64_t(w) << 40) ^ (uint64_t(h) << 52) ^
                 static_cast<uint64_t>(c.shape) ^ (uint64_t(corner) << 8);
  SDL_Texture* t = nullptr;
  auto range = shapes_.equal_range(key);
  for (auto it = range.first; it != range.second && !t; ++it) {
    ShapeSprite& s = it->second;
    if (s.shape == c.shape && s.w == w && s.h == h && s.corner == corner && s.fill == f && s.outline == o) {
      // evictShapes measures a sprite's age from this frame number.
      s.lastUsed = frame_;
      t = s.texture;
    }
  }
  if (!t) {
    t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w + 2 * kSpritePad, h + 2 * kSpritePad);
    if (!t) return false;
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    // The frame's clip must not cut the sprite. This also clears clipOn_, so that
    // setClip(curClip_) below really sends the command's clip to SDL again.
    noClip();
    SDL_SetRenderTarget(renderer_, t);
    onTexture_ = true;
    // A new target texture has undefined contents. Without blending, the clear replaces them with
    // full transparency.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
    SDL_RenderClear(renderer_);
    // Drawn kSpritePad in from the edges, where the outline has room. Until onTexture_ is reset,
    // fills and copies stay off target_.
    shape(c.shape, {float(kSpritePad), float(kSpritePad), float(w), float(h)}, c.fill, c.outline, static_cast<float>(corner));
    SDL_SetRenderTarget(renderer_, nullptr);
    onTexture_ = false;
    shapes_.emplace(key, ShapeSprite{c.shape, w, h, corner, f, o, t, frame_});
    setClip(curClip_);
  }
  // Takes the margin off again, so the shape itself lands on the rounded corner of c.rect.
  SDL_FRect dst{std::round(c.rect.x) - kSpritePad, std::round(c.rect.y) - kSpritePad, float(w + 2 * kSpritePad),
                float(h + 2 * kSpritePad)};
  if (c.angle != 0) SDL_RenderCopyExF(renderer_, t, nullptr, &dst, c.angle, nullptr, SDL_FLIP_NONE);
  else SDL_RenderCopyF(renderer_, t, nullptr, &dst);
  return true;
}

void SdlRenderer::dropShapes() {
  for (auto& [k, e] : shapes_) SDL_DestroyTexture(e.texture);
  shapes_.clear();
}

void SdlRenderer::evictShapes() {
  // Looks through the cache once in 60 frames and drops sprites unused for more than 600. One last
  // used in frame 100 is still kept at 660, where its age is 560, and goes at 720.
  if (++frame_ % 60 != 0) return;
  for (auto it = shapes_.begin(); it != shapes_.end();) {
    if (frame_ - it->second.lastUsed > 600) {
      SDL_DestroyTexture(it->second.texture);
      it = shapes_.erase(it);
    } else {
      ++it;
    }
  }
}

SDL_FRect SdlRenderer::textPlace(const DrawCmd& c, const SdlText::Block** block) {
  // The alignment is a number in rows of three: 5 gives h = 2 and v = 1, so right and middle.
  int h = static_cast<int>(c.align) % 3, v = static_cast<int>(c.align) / 3;
  int px = static_cast<int>(std::lround(c.textPx));
  // An outline that cannot be seen adds no width, whatever its offset says.
  int outlinePx = c.outline.a > 0 ? static_cast<int>(std::lround(std::max(c.outlineOffset.x, c.outlineOffset.y))) : 0;
  // Scene labels stay on one line, so an object that changes size keeps its cached label.
  int wrap = c.fromScene || !c.wrap ? 0 : std::max(static_cast<int>(std::lround(c.rect.w)), px);
  // The caller gets a pointer to the text cache's own block, not a copy. It is used at once,
  // before endFrame() is called on the cache.
  const SdlText::Block& b = text_->get(c.text, px, c.fill, c.outline, outlinePx, wrap, h);
  *block = &b;
  const PixelRect& r = c.rect;
  // The block's margin is pushed outside the rectangle, so the letters and not the margin line up
  // with the edge: r.x = 100 and a pad of 3 put the block at 97. Centred text needs no such shift.
  float x = h == 0 ? r.x - b.pad : h == 1 ? r.x + (r.w - b.w) / 2 : r.x + r.w - b.w + b.pad;
  float y = v == 0 ? r.y - b.pad : v == 1 ? r.y + (r.h - b.h) / 2 : r.y + r.h - b.h + b.pad;
  return {std::round(x), std::round(y), static_cast<float>(b.w), static_cast<float>(b.h)};
}

void SdlRenderer::text(const DrawCmd& c) {
  const SdlText::Block* block = nullptr;
  SDL_FRect dst = textPlace(c, &block);
  const SdlText::Block& b = *block;
  if (!b.texture) return;
  const PixelRect& r = c.rect;
  // The fill colour already went to the text cache with the text, so only the alpha is applied
  // here. Fully opaque text counts as untinted and takes SDL's copy below.
  if (c.angle == 0 && copyDirect(b.pixels, dst, {255, 255, 255, byte(c.fill.a)})) {
    ++stats_.texts;
    return;
  }
  SDL_SetTextureAlphaMod(b.texture, byte(c.fill.a));
  if (c.angle != 0) {
    // Turned about the rectangle's centre, wherever the text sits in it.
    SDL_FPoint pivot{r.x + r.w / 2 - dst.x, r.y + r.h / 2 - dst.y};
    SDL_RenderCopyExF(renderer_, b.texture, nullptr, &dst, c.angle, &pivot, SDL_FLIP_NONE);
  } else {
    SDL_RenderCopyF(renderer_, b.texture, nullptr, &dst);
  }
  ++stats_.texts;
}

bool SdlRenderer::emoji(const DrawCmd& c) {
  int w = static_cast<int>(std::lround(c.rect.w)), h = static_cast<int>(std::lround(c.rect.h));
  const SdlText::Block& b = text_->icon(c.emoji, w, h);
  // Without a picture for the icon, drawCommand goes on to draw the command's plain shape.
  if (!b.texture) return false;
  // Centred, as the block may be smaller than the rectangle, then rounded to whole pixels for the
  // direct copy.
  SDL_FRect dst{std::round(c.rect.x + (c.rect.w - b.w) / 2), std::round(c.rect.y + (c.rect.h - b.h) / 2), float(b.w), float(b.h)};
  const SDL_Color tint{byte(c.tint.r), byte(c.tint.g), byte(c.tint.b), byte(c.tint.a)};
  if (c.angle == 0 && copyDirect(b.pixels, dst, tint)) return true;
  SDL_SetTextureColorMod(b.texture, tint.r, tint.g, tint.b);
  SDL_SetTextureAlphaMod(b.texture, tint.a);
  // The turning copy costs several times the plain one even at no angle.
  if (c.angle != 0 || !shortcuts_) SDL_RenderCopyExF(renderer_, b.texture, nullptr, &dst, c.angle, nullptr, SDL_FLIP_NONE);
  else SDL_RenderCopyF(renderer_, b.texture, nullptr, &dst);
  return true;
}

void SdlRenderer::pie(const DrawCmd& c) {
  // One triangle for each 6 degrees, and at least three: a sweep of 90 gives 15. The sign of the
  // sweep plays no part in the count.
  int steps = std::max(3, static_cast<int>(std::fabs(c.sweepDeg) / 6));
  vertices_.clear();
  SDL_Color col{byte(c.fill.r), byte(c.fill.g), byte(c.fill.b), byte(c.fill.a)};
  auto at = [&](float deg) {
    float a = deg * kDeg2Rad;
    // y grows downwards on the screen, so the sine is subtracted and positive angles run
    // anticlockwise.
    return SDL_FPoint{c.centre.x + std::cos(a) * c.radius, c.centre.y - std::sin(a) * c.radius};
  };
  for (int i = 0; i < steps; ++i) {
    // The end of one step and the start of the next come from the same expression, so neighbouring
    // triangles share their edge exactly.
    float a0 = c.startDeg + c.sweepDeg * i / steps, a1 = c.startDeg + c.sweepDeg * (i + 1) / steps;
    vertices_.push_back({{c.centre.x, c.centre.y}, col, {0, 0}});
    vertices_.push_back({at(a0), col, {0, 0}});
    vertices_.push_back({at(a1), col, {0, 0}});
  }
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  SDL_RenderGeometry(renderer_, nullptr, vertices_.data(), static_cast<int>(vertices_.size()), nullptr, 0);
  ++stats_.pies;
}

namespace {

// The multiplication after each xor makes the order of the values count. Overflow simply wraps, as
// it does for unsigned numbers.
uint64_t mixKey(uint64_t h, uint64_t v) { return (h ^ v) * 1099511628211ull; }
uint64_t mixKey(uint64_t h, float f) {
  uint32_t bits;
  // Compares the bits and not the value, so even a change too small to see gives another key. That
  // costs a redraw but never leaves an old picture standing.
  std::memcpy(&bits, &f, sizeof bits);
  return mixKey(h, static_cast<uint64_t>(bits));
}
uint64_t mixKey(uint64_t h, const PixelRect& r) { return mixKey(mixKey(mixKey(mixKey(h, r.x), r.y), r.w), r.h); }
uint64_t mixKey(uint64_t h, const Color& c) { return mixKey(mixKey(mixKey(mixKey(h, c.r), c.g), c.b), c.a); }
uint64_t mixKey(uint64_t h, std::string_view s) {
  // The length goes in first, so that the characters of a string cannot pass for the field that
  // follows it.
  h = mixKey(h, static_cast<uint64_t>(s.size()));
  for (unsigned char ch : s) h = mixKey(h, static_cast<uint64_t>(ch));
  return h;
}

// Everything a command shows.
uint64_t keyOf(const DrawCmd& c) {
  uint64_t h = 1469598103934665603ull;
  // Small fields share one word, each in bits of its own. A new field that changes how a command
  // looks has to be added to this key, or draw() will not notice when it changes.
  h = mixKey(h, static_cast<uint64_t>(c.kind) | static_cast<uint64_t>(c.shape) << 8 | static_cast<uint64_t>(c.align) << 16 |
                    static_cast<uint64_t>(c.fromScene) << 24 | static_cast<uint64_t>(c.wrap) << 25);
  h = mixKey(mixKey(mixKey(mixKey(h, c.rect), c.clip), c.fill), c.outline);
  h = mixKey(mixKey(mixKey(h, c.emoji), c.tint), c.text);
  h = mixKey(mixKey(mixKey(mixKey(mixKey(h, c.textPx), c.outlineOffset.x), c.outlineOffset.y), c.angle), c.corner);
  // Only pie() reads these, so for other kinds a difference in them must not cause a redraw.
  if (c.kind == CmdKind::Pie)
    h = mixKey(mixKey(mixKey(mixKey(mixKey(h, c.centre.x), c.centre.y), c.radius), c.startDeg), c.sweepDeg);
  return h;
}

// The bounding box of a rectangle turned about its centre, grown by `by`.
PixelRect turnedBounds(const PixelRect& r, float angle, float by) {
  if (angle == 0) return {r.x - by, r.y - by, r.w + 2 * by, r.h + 2 * by};
  // Half the diagonal reaches the corners at every angle: 30 x 40 gives 25, so a square of 50. It
  // is larger than needed for most angles, but needs no sine or cosine.
  float half = std::sqrt(r.w * r.w + r.h * r.h) / 2 + by;
  return {r.x + r.w / 2 - half, r.y + r.h / 2 - half, 2 * half, 2 * half};
}

PixelRect unite(const PixelRect& a, const PixelRect& b) {
  float x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
  return {x0, y0, std::max(a.x + a.w, b.x + b.w) - x0, std::max(a.y + a.h, b.y + b.h) - y0};
}

bool meets(const PixelRect& a, const PixelRect& b) {
  // Edges that just touch count as meeting, so neighbouring places are joined too.
  return a.x <= b.x + b.w && b.x <= a.x + a.w && a.y <= b.y + b.h && b.y <= a.y + a.h;
}

}  // namespace

PixelRect SdlRenderer::extentOf(const DrawCmd& c) {
  PixelRect e;
  switch (c.kind) {
    case CmdKind::Shape:
      // The outline, the cached sprite's margin and the rounding of its place.
      e = turnedBounds(c.rect, c.angle, kSpritePad + 4);
      break;
    case CmdKind::Text: {
      const SdlText::Block* b = nullptr;
      // The same placement that text() uses, so the extent fits what will be drawn. A block
      // without a texture draws nothing and so has no extent.
      SDL_FRect d = textPlace(c, &b);
      if (!b->texture) return {};
      PixelRect at{d.x, d.y, d.w, d.h};
      e = c.angle == 0 ? PixelRect{at.x - 2, at.y - 2, at.w + 4, at.h + 4}
                       : turnedBounds(c.rect, c.angle, std::max(at.w, at.h) + 2);
      break;
    }
    case CmdKind::Pie:
      e = {c.centre.x - c.radius - 2, c.centre.y - c.radius - 2, 2 * c.radius + 4, 2 * c.radius + 4};
      break;
  }
  // Nothing is drawn outside the clip, so a change there damages nothing.
  e = intersect(e, c.clip);
  // Whole pixels: the clip is set in them.
  float x0 = std::floor(e.x), y0 = std::floor(e.y);
  return e.empty() ? PixelRect{} : intersect({x0, y0, std::ceil(e.x + e.w) - x0, std::ceil(e.y + e.h) - y0},
                                              {0, 0, static_cast<float>(width_), static_cast<float>(height_)});
}

void SdlRenderer::drawCommand(const DrawCmd& c, const PixelRect& clip) {
  // Remembered for drawCachedShape, which drops the clip while it draws a sprite and then has to
  // put it back.
  curClip_ = clip;
  setClip(clip);
  switch (c.kind) {
      case CmdKind::Shape:
        // emoji() is tried first. If it has no picture, the shape comes from the cache, and if
        // that declines as well, straight from shape().
        if (!c.emoji.empty() && emoji(c)) ++stats_.icons;
        else if (!drawCachedShape(c)) shape(c.shape, frect(c.rect), c.fill, c.outline, c.corner);
        ++stats_.shapes;
        break;
      case CmdKind::Text:
        text(c);
        break;
      case CmdKind::Pie:
        pie(c);
        break;
  }
}

SDL_Rect SdlRenderer::coverOf(const DrawCmd& c) const {
  // Claims only what is certain to be painted opaque. An icon may have clear parts and a turned
  // box covers other pixels, so both give an empty rectangle; too large a cover would leave old
  // pixels showing.
  if (c.kind != CmdKind::Shape || !c.emoji.empty() || c.angle != 0 || !opaque(c.fill) || c.clip.empty()) return {};
  SDL_Rect cover;
  const SDL_FRect r = frect(c.rect);
  if (c.shape == Shape::Box || c.shape == Shape::Plank) {
    cover = insideOf(r);
  } else if (c.shape == Shape::RoundedBox && (std::lround(c.rect.w) > kMaxSpriteSide || std::lround(c.rect.h) > kMaxSpriteSide)) {
    // Drawn from its corners and bands (too large for the shape cache): the widest band.
    Cover cross = roundedBoxCover(r, c.corner > 0 ? c.corner : std::min(r.w, r.h) * 0.22f);
    // Of the two overlapping parts only the larger is used, because the result is a single
    // rectangle. A cover with a count of 1 has no second part to compare.
    cover = cross.count == 1 || cross.rects[0].w * cross.rects[0].h >= cross.rects[1].w * cross.rects[1].h ? cross.rects[0]
                                                                                                               : cross.rects[1];
  } else {
    return {};
  }
  // Rounded inwards, where setClip rounds outwards: pixels only partly inside the clip are not
  // claimed as covered.
  SDL_Rect clip{static_cast<int>(std::ceil(c.clip.x)), static_cast<int>(std::ceil(c.clip.y)), 0, 0};
  clip.w = static_cast<int>(std::floor(c.clip.x + c.clip.w)) - clip.x;
  clip.h = static_cast<int>(std::floor(c.clip.y + c.clip.h)) - clip.y;
  SDL_Rect inside;
  return SDL_IntersectRect(&cover, &clip, &inside) ? inside : SDL_Rect{};
}

void SdlRenderer::clearAround(const DrawList& list) {
  // The background shows only where no opaque box is drawn over it: the rooms and floors of the
  // hall cover most of the picture.
  covers_.clear();
  if (!shortcuts_) {
    SDL_RenderClear(renderer_);
    return;
  }
  for (size_t k = 0; k < list.cmds.size(); ++k) {
    SDL_Rect r = coverOf(list.cmds[k]);
    // Only boxes of at least a fiftieth of the picture, 10368 pixels at 540 x 960, and at most 16
    // of them, which limits the cutting here and in fill(). They are stored in drawing order, and
    // draw() relies on that.
    if (r.w * r.h >= width_ * height_ / 50 && covers_.size() < 16) covers_.push_back({k, r});
  }
  pieces_.assign(1, SDL_Rect{0, 0, width_, height_});
  for (const auto& [index, hole] : covers_) {
    // The count is fixed before the loop: pieces appended below already lie outside this hole and
    // need no second look.
    const size_t n = pieces_.size();
    for (size_t p = 0; p < n; ++p) {
      SDL_Rect a = pieces_[p], cut;
      if (!SDL_IntersectRect(&a, &hole, &cut)) continue;
      pieces_[p] = {a.x, a.y, a.w, cut.y - a.y};  // above
      pieces_.push_back({a.x, cut.y + cut.h, a.w, a.y + a.h - cut.y - cut.h});
      pieces_.push_back({a.x, cut.y, cut.x - a.x, cut.h});
      pieces_.push_back({cut.x + cut.w, cut.y, a.x + a.w - cut.x - cut.w, cut.h});
    }
    std::erase_if(pieces_, [](const SDL_Rect& r) { return r.w <= 0 || r.h <= 0; });
    // With too many pieces the background is filled whole after all. covers_ stays as it is, since
    // fill() still uses it for the commands.
    if (pieces_.size() > 64) {
      pieces_.assign(1, SDL_Rect{0, 0, width_, height_});
      break;
    }
  }
  fillPieces(list.background);
}

void SdlRenderer::fillPieces(Color background) {
  if (pieces_.empty()) return;
  // The direct fill takes the colour itself. The SDL branch relies on the draw colour and blend
  // mode that draw() has set.
  if (target_) {
    SDL_RenderFlush(renderer_);
    const SDL_Color c{byte(background.r), byte(background.g), byte(background.b), 255};
    for (const SDL_Rect& r : pieces_) blend::opaqueFill(target_, r, clipPixels_, c);
  } else {
    SDL_RenderFillRects(renderer_, pieces_.data(), static_cast<int>(pieces_.size()));
  }
}

void SdlRenderer::draw(const DrawList& list) {
  if (!renderer_) return;
  ++stats_.frames;
  // The picture the renderer draws on, for the loops that draw on it directly.
  target_ = shortcuts_ && software_ ? (surface_ ? surface_ : SDL_GetWindowSurface(window_)) : nullptr;
  if (!blend::drawsOn(target_)) target_ = nullptr;
  clipPixels_ = {0, 0, width_, height_};
  stats_.shapes = stats_.texts = stats_.pies = stats_.icons = 0;
  drawing_.clear();
  // Parallel to list.cmds, index for index. A command with an empty clip gets an empty extent, so
  // it causes no damage and is not drawn.
  for (const DrawCmd& c : list.cmds) drawing_.push_back({keyOf(c), c.clip.empty() ? PixelRect{} : extentOf(c)});
  const PixelRect screen{0, 0, static_cast<float>(width_), static_cast<float>(height_)};
  // Repainting in parts needs the last frame's picture to be still there, which is counted on only
  // for the software renderer. A new background colour touches the whole picture.
  bool whole = whole_ || !partial_ || !software_ || !(list.background == lastBackground_);
  if (!whole) {
    // What came, went or changed: the keys of one frame without a match in the other.
    sortedNow_ = drawing_;
    auto byKey = [](const Drawn& a, const Drawn& b) { return a.key < b.key; };
    std::sort(sortedNow_.begin(), sortedNow_.end(), byKey);
    damage_.clear();
    // Walks both sorted lists together. Last keys 3, 5, 5 and present keys 3, 5, 8 leave one 5
    // that went and the 8 that came, so repeated commands are matched one for one. A changed
    // command appears as both, which damages its old place and its new one.
    size_t i = 0, j = 0;
    while (i < sortedLast_.size() || j < sortedNow_.size()) {
      if (j == sortedNow_.size() || (i < sortedLast_.size() && sortedLast_[i].key < sortedNow_[j].key)) {
        if (!sortedLast_[i].extent.empty()) damage_.push_back(sortedLast_[i].extent);
        ++i;
      } else if (i == sortedLast_.size() || sortedNow_[j].key < sortedLast_[i].key) {
        if (!sortedNow_[j].extent.empty()) damage_.push_back(sortedNow_[j].extent);
        ++j;
      } else {
        ++i, ++j;
      }
    }
    // Places that meet become one; too many of them, or too much, and the frame is drawn whole.
    for (bool merged = true; merged;) {
      // A joined rectangle may reach places that were passed before, so the search starts again
      // after each join until no two meet.
      merged = false;
      for (size_t a = 0; a < damage_.size() && !merged; ++a)
        for (size_t b = a + 1; b < damage_.size(); ++b)
          if (meets(damage_[a], damage_[b])) {
            damage_[a] = unite(damage_[a], damage_[b]);
            // The last entry fills the gap, as the order of the places does not matter.
            damage_[b] = damage_.back();
            damage_.pop_back();
            merged = true;
            break;
          }
    }
    float area = 0;
    // No two places overlap any more, so the plain sum counts no pixel twice.
    for (const PixelRect& d : damage_) area += d.w * d.h;
    drawnShare_ = area / std::max(1.0f, screen.w * screen.h);
    whole = drawnShare_ > 0.6f || damage_.size() > 64;
  }
  // clearAround and fillPieces use this colour when they go through SDL.
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, byte(list.background.r), byte(list.background.g), byte(list.background.b), 255);
  if (whole) {
    drawnShare_ = 1;
    noClip();
    clearAround(list);
    // Before command k is drawn, the loop below moves past the covers with an index up to k. What
    // remains is painted later and can be left out of fills; counting a command's own cover would
    // make it skip its own middle.
    laterCover_ = 0;
    for (size_t k = 0; k < list.cmds.size(); ++k) {
      while (laterCover_ < covers_.size() && covers_[laterCover_].index <= k) ++laterCover_;
      if (!list.cmds[k].clip.empty()) drawCommand(list.cmds[k], list.cmds[k].clip);
    }
    // Cleared so that fills in a later partial frame are not cut by boxes of this one.
    covers_.clear();
    // The comparison above was skipped or already used this list. Either way the next frame needs
    // it sorted.
    sortedNow_ = drawing_;
    std::sort(sortedNow_.begin(), sortedNow_.end(), [](const Drawn& a, const Drawn& b) { return a.key < b.key; });
  } else {
    for (const PixelRect& d : damage_) {
      setClip(d);
      // Set again for each place, because the commands drawn for the one before have changed both
      // mode and colour.
      SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
      SDL_SetRenderDrawColor(renderer_, byte(list.background.r), byte(list.background.g), byte(list.background.b), 255);
      SDL_FRect all = frect(d);
      SDL_RenderFillRectF(renderer_, &all);
      for (size_t k = 0; k < list.cmds.size(); ++k) {
        // The background has just wiped this place, so every command that reaches into it is drawn
        // again in list order, changed or not, and clipped to the place so that nothing outside it
        // is touched.
        const PixelRect& e = drawing_[k].extent;
        if (e.empty() || !meets(e, d)) continue;
        PixelRect clip = intersect(list.cmds[k].clip, d);
        if (!clip.empty()) drawCommand(list.cmds[k], clip);
      }
    }
  }
  // This frame's keys become the ones the next frame is compared with, and the old storage is
  // reused.
  std::swap(sortedLast_, sortedNow_);
  lastBackground_ = list.background;
  whole_ = false;
  noClip();
  text_->endFrame();
  evictShapes();
  stats_.textsRasterised = text_->rasterised();
  stats_.textCacheSize = text_->size();
}

void SdlRenderer::present() {
  // Off-screen there is nothing to show, but queued drawing must still reach the surface.
  if (window_) SDL_RenderPresent(renderer_);
  else SDL_RenderFlush(renderer_);
}

std::optional<Rgba> SdlRenderer::pixel(int x, int y) const {
  if (!renderer_ || x < 0 || y < 0 || x >= width_ || y >= height_) return std::nullopt;
  Uint8 p[4];
  SDL_Rect r{x, y, 1, 1};
  // RGBA32 names the order of the bytes in memory, so p[0] is red on every machine.
  if (SDL_RenderReadPixels(renderer_, &r, SDL_PIXELFORMAT_RGBA32, p, 4) != 0) return std::nullopt;
  return Rgba{p[0], p[1], p[2], p[3]};
}

namespace {

// A growing buffer behind an SDL stream, so the whole picture is encoded before a byte is written.
struct PngBuffer {
  std::string bytes;
  size_t at = 0;
};

PngBuffer& bufferOf(SDL_RWops* rw) { return *static_cast<PngBuffer*>(rw->hidden.unknown.data1); }

Sint64 bufferSize(SDL_RWops* rw) { return static_cast<Sint64>(bufferOf(rw).bytes.size()); }

Sint64 bufferSeek(SDL_RWops* rw, Sint64 offset, int whence) {
  PngBuffer& b = bufferOf(rw);
  Sint64 base = whence == RW_SEEK_SET ? 0 : whence == RW_SEEK_CUR ? static_cast<Sint64>(b.at) : bufferSize(rw);
  if (base + offset < 0) return -1;
  // The place may lie past the end: a read there gives nothing, and a write fills the gap with
  // zeros.
  b.at = static_cast<size_t>(base + offset);
  return static_cast<Sint64>(b.at);
}

size_t bufferRead(SDL_RWops* rw, void* to, size_t size, size_t count) {
  PngBuffer& b = bufferOf(rw);
  if (size == 0 || b.at >= b.bytes.size()) return 0;
  // Only whole items are read: with 10 bytes left and a size of 4, two items.
  const size_t n = std::min(count, (b.bytes.size() - b.at) / size);
  std::memcpy(to, b.bytes.data() + b.at, n * size);
  b.at += n * size;
  return n;
}

size_t bufferWrite(SDL_RWops* rw, const void* from, size_t size, size_t count) {
  PngBuffer& b = bufferOf(rw);
  const size_t n = size * count;
  // Grows only when the write runs past the end, so an encoder that seeks back overwrites bytes in
  // place.
  if (b.bytes.size() < b.at + n) b.bytes.resize(b.at + n);
  std::memcpy(b.bytes.data() + b.at, from, n);
  b.at += n;
  return count;
}

int bufferClose(SDL_RWops* rw) {
  // Frees the stream alone. The PngBuffer belongs to savePng, which reads its bytes after the
  // stream is closed.
  SDL_FreeRW(rw);
  return 0;
}

// Writes every byte and sees it reach the file system: a full disk or a file that cannot be made
// is a failure, never a truncated picture reported as written.
std::string writeWhole(const std::filesystem::path& file, const std::string& bytes) {
  std::FILE* f = std::fopen(file.c_str(), "wb");
  if (!f) return std::strerror(errno);
  const bool wrote = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size() && std::fflush(f) == 0;
  // Kept before fclose, which may set errno itself. The file is closed even after a failed write,
  // and a failure that shows only on closing is reported too.
  const int err = errno;
  const bool closed = std::fclose(f) == 0;
  if (wrote && closed) return {};
  return std::strerror(wrote ? errno : err);
}

}  // namespace

bool SdlRenderer::savePng(const std::filesystem::path& file, std::string* error) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, SDL_PIXELFORMAT_RGBA32);
  if (!s) {
    if (error) *error = SDL_GetError();
    return false;
  }
  bool ok = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, s->pixels, s->pitch) == 0;
  if (ok) {
    // Pictures are opaque: the alpha of a window surface means nothing.
    for (int y = 0; y < height_; ++y) {
      // The alpha is the fourth byte in RGBA32, and the rows are stepped by the pitch, which may
      // be wider than the picture.
      Uint8* row = static_cast<Uint8*>(s->pixels) + y * s->pitch;
      for (int x = 0; x < width_; ++x) row[x * 4 + 3] = 255;
    }
    PngBuffer png;
    SDL_RWops* rw = SDL_AllocRW();
    ok = rw != nullptr;
    if (ok) {
      rw->hidden.unknown.data1 = &png;
      rw->size = bufferSize;
      rw->seek = bufferSeek;
      rw->read = bufferRead;
      rw->write = bufferWrite;
      rw->close = bufferClose;
      // The final 1 tells SDL_image to close the stream, which calls bufferClose, so rw must not
      // be freed or used after this.
      ok = IMG_SavePNG_RW(s, rw, 1) == 0;
    }
    if (ok) {
      if (std::string failure = writeWhole(file, png.bytes); !failure.empty()) {
        // Returns here with the system's own reason, since SDL_GetError() below knows nothing of a
        // failed file write.
        SDL_FreeSurface(s);
        if (error) *error = failure;
        return false;
      }
    }
  }
  if (!ok && error) *error = SDL_GetError();
  SDL_FreeSurface(s);
  return ok;
}

}  // namespace engine::render
