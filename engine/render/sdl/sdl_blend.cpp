#include "engine/render/sdl/sdl_blend.h"

#include <algorithm>
#include <cstdint>

namespace engine::render::blend {

namespace {

// r cut to the clip and the picture; false when nothing is left.
bool cut(SDL_Rect& r, const SDL_Rect& clip, const SDL_Surface* dst) {
  SDL_Rect all{0, 0, dst->w, dst->h}, inClip;
  return SDL_IntersectRect(&r, &clip, &inClip) && SDL_IntersectRect(&inClip, &all, &r);
}

uint32_t* row(SDL_Surface* s, int y) { return reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch); }
const uint32_t* row(const SDL_Surface* s, int y) {
  return reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch);
}

}  // namespace

bool drawsOn(const SDL_Surface* dst) { return dst && dst->format->format == SDL_PIXELFORMAT_ARGB8888 && !SDL_MUSTLOCK(dst); }

void tintedCopy(const SDL_Surface* src, SDL_Rect from, SDL_Surface* dst, int x, int y, const SDL_Rect& clip, SDL_Color mod) {
  SDL_Rect to{x, y, from.w, from.h};
  if (!cut(to, clip, dst)) return;
  const int sx = from.x + (to.x - x), sy = from.y + (to.y - y);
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

void opaqueFill(SDL_Surface* dst, SDL_Rect r, const SDL_Rect& clip, SDL_Color c) {
  if (!cut(r, clip, dst)) return;
  const uint32_t p = 0xFF000000u | (uint32_t(c.r) << 16) | (uint32_t(c.g) << 8) | c.b;
  for (int j = 0; j < r.h; ++j) std::fill_n(row(dst, r.y + j) + r.x, r.w, p);
}

void translucentFill(SDL_Surface* dst, SDL_Rect r, const SDL_Rect& clip, SDL_Color c) {
  if (!cut(r, clip, dst)) return;
  const unsigned a = c.a, k = 255 - a;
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
