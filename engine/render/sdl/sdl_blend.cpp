/*
 * Copies and fills that write 32-bit ARGB pixels straight into a surface's memory. copy,
 * opaqueFill and translucentFill first cut their rectangle to the clip and the surface, so the
 * loops that follow need no bounds checks on the destination. None of the three tests the surface
 * format: a caller asks drawsOn about the target, and agrees about the tint, before it draws.
 * agrees compares the copy loop with SDL's software renderer on its first call and keeps the
 * answer in a function static.
 */
#include "engine/render/sdl/sdl_blend.h"

#include <algorithm>
#include <cstdint>

namespace engine::render::blend {

namespace {

// r cut to the clip and the picture; false when nothing is left.
bool cut(SDL_Rect& r, const SDL_Rect& clip, const SDL_Surface* dst) {
  // SDL_IntersectRect returns false for an empty overlap. r holds the final rectangle only when
  // both cuts succeed.
  SDL_Rect all{0, 0, dst->w, dst->h}, inClip;
  return SDL_IntersectRect(&r, &clip, &inClip) && SDL_IntersectRect(&inClip, &all, &r);
}

// pitch counts bytes and may include padding, so the step to a row is made on a byte pointer
// before the cast to pixels.
uint32_t* row(SDL_Surface* s, int y) { return reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch); }
const uint32_t* row(const SDL_Surface* s, int y) {
  return reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch);
}

bool untinted(SDL_Color mod) { return mod.r == 255 && mod.g == 255 && mod.b == 255 && mod.a == 255; }

// SDL's tinted, faded copy: whole-number steps of 255ths.
void tintedCopy(const SDL_Surface* src, int sx, int sy, SDL_Surface* dst, const SDL_Rect& to, SDL_Color mod) {
  // Divisions truncate, so their order matters: tint, fade, multiply by alpha, then blend. Red 200
  // at alpha 255 with mod red 200 and alpha 180 over red 100: 156, alpha 180, 110, plus 75 * 100 /
  // 255 = 29, gives 139.
  const unsigned mr = mod.r, mg = mod.g, mb = mod.b, ma = mod.a;
  const bool tint = mr != 255 || mg != 255 || mb != 255, fade = ma != 255;
  for (int j = 0; j < to.h; ++j) {
    const uint32_t* s = row(src, sy + j) + sx;
    uint32_t* d = row(dst, to.y + j) + to.x;
    for (int i = 0; i < to.w; ++i) {
      const uint32_t sp = s[i];
      unsigned a = sp >> 24, r = (sp >> 16) & 0xFF, g = (sp >> 8) & 0xFF, b = sp & 0xFF;
      if (tint) {
        r = r * mr / 255;
        g = g * mg / 255;
        b = b * mb / 255;
      }
      if (fade) a = a * ma / 255;
      if (a == 0) continue;  // adds nothing
      if (a == 255) {
        d[i] = 0xFF000000u | (r << 16) | (g << 8) | b;
        continue;
      }
      r = r * a / 255;
      g = g * a / 255;
      b = b * a / 255;
      const uint32_t dp = d[i];
      const unsigned k = 255 - a;
      const unsigned da = dp >> 24, dr = (dp >> 16) & 0xFF, dg = (dp >> 8) & 0xFF, db = dp & 0xFF;
      d[i] = ((a + k * da / 255) << 24) | ((r + k * dr / 255) << 16) | ((g + k * dg / 255) << 8) | (b + k * db / 255);
    }
  }
}

// Draws a test picture both ways onto a picture of mixed pixels; true when every pixel agrees.
bool sameAsSdl(SDL_Color mod) {
  constexpr int kW = 64, kH = 16;
  SDL_Surface* pattern = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Surface* theirs = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Surface* ours = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* renderer = theirs ? SDL_CreateSoftwareRenderer(theirs) : nullptr;
  bool same = false;
  if (pattern && ours && renderer) {
    uint32_t seed = 12345;
    auto next = [&] { return seed = seed * 1664525u + 1013904223u; };
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        // One column in eight is fully transparent and one fully opaque, so both early exits of
        // the copy loop are tested as well as the blend.
        const uint32_t alpha = x % 8 == 0 ? 0 : x % 8 == 1 ? 255 : next() >> 24;
        row(pattern, y)[x] = (alpha << 24) | (next() >> 8);
        row(theirs, y)[x] = row(ours, y)[x] = next();
      }
    if (SDL_Texture* t = SDL_CreateTextureFromSurface(renderer, pattern)) {
      SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
      SDL_SetTextureColorMod(t, mod.r, mod.g, mod.b);
      SDL_SetTextureAlphaMod(t, mod.a);
      SDL_RenderCopy(renderer, t, nullptr, nullptr);
      SDL_RenderFlush(renderer);
      SDL_DestroyTexture(t);
      copy(pattern, {0, 0, kW, kH}, ours, 0, 0, {0, 0, kW, kH}, mod);
      same = true;
      for (int y = 0; y < kH && same; ++y)
        for (int x = 0; x < kW && same; ++x) same = row(theirs, y)[x] == row(ours, y)[x];
    }
  }
  if (renderer) SDL_DestroyRenderer(renderer);
  for (SDL_Surface* s : {pattern, theirs, ours})
    if (s) SDL_FreeSurface(s);
  return same;
}

}  // namespace

bool drawsOn(const SDL_Surface* dst) { return dst && dst->format->format == SDL_PIXELFORMAT_ARGB8888 && !SDL_MUSTLOCK(dst); }

bool agrees(SDL_Color mod) {
  // The three tints cover colour with fade, colour alone and fade alone. The first call runs them,
  // whatever tint it asks about.
  static const bool tinted = sameAsSdl({200, 120, 40, 180}) && sameAsSdl({90, 255, 255, 255}) && sameAsSdl({255, 255, 255, 77});
  return !untinted(mod) && tinted;
}

void copy(const SDL_Surface* src, SDL_Rect from, SDL_Surface* dst, int x, int y, const SDL_Rect& clip, SDL_Color mod) {
  SDL_Rect to{x, y, from.w, from.h};
  if (!cut(to, clip, dst)) return;
  // What the cut took off the left and top is skipped in the source too: x = -3 cut to 0 starts
  // three columns in.
  const int sx = from.x + (to.x - x), sy = from.y + (to.y - y);
  tintedCopy(src, sx, sy, dst, to, mod);
}

void opaqueFill(SDL_Surface* dst, SDL_Rect r, const SDL_Rect& clip, SDL_Color c) {
  if (!cut(r, clip, dst)) return;
  const uint32_t p = 0xFF000000u | (uint32_t(c.r) << 16) | (uint32_t(c.g) << 8) | c.b;
  for (int j = 0; j < r.h; ++j) std::fill_n(row(dst, r.y + j) + r.x, r.w, p);
}

void translucentFill(SDL_Surface* dst, SDL_Rect r, const SDL_Rect& clip, SDL_Color c) {
  if (!cut(r, clip, dst)) return;
  const unsigned a = c.a, k = 255 - a;
  // The colour's share is constant, so it is worked out once. Red 255 at alpha 128 over red 100
  // gives 128 + 127 * 100 / 255 = 177, and an opaque pixel stays at 127 + 128 = 255.
  const unsigned cr = c.r * a / 255, cg = c.g * a / 255, cb = c.b * a / 255;
  for (int j = 0; j < r.h; ++j) {
    uint32_t* d = row(dst, r.y + j) + r.x;
    for (int i = 0; i < r.w; ++i) {
      const uint32_t dp = d[i];
      const unsigned da = dp >> 24, dr = (dp >> 16) & 0xFF, dg = (dp >> 8) & 0xFF, db = dp & 0xFF;
      d[i] = ((k * da / 255 + a) << 24) | ((k * dr / 255 + cr) << 16) | ((k * dg / 255 + cg) << 8) | (k * db / 255 + cb);
    }
  }
}

}  // namespace engine::render::blend
