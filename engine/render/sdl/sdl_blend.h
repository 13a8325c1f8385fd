#pragma once
// The software renderer's own pixel loops for the copies and fills SDL handles slowly (its
// general per-pixel routine): tinted, faded copies of a picture and translucent fills, onto a
// picture of 32-bit ARGB pixels. Each gives exactly the pixels SDL's routine gives: the same
// integer steps, only without the per-pixel format handling.
#include <SDL.h>

namespace engine::render::blend {

// Whether the loops can draw onto this picture (ARGB8888).
bool drawsOn(const SDL_Surface* dst);

// Lays the `from` part of `src` (ARGB8888) over `dst` with its top-left corner at (x, y), cut to
// `clip`: each source colour multiplied by `mod`'s colour and its alpha by `mod.a` (over 255),
// then blended as SDL's blended copy does.
void tintedCopy(const SDL_Surface* src, SDL_Rect from, SDL_Surface* dst, int x, int y, const SDL_Rect& clip, SDL_Color mod);

// Fills `r`, cut to `clip`, with the colour, opaque. SDL's own fill streams past the cache, which
// costs more than it saves where the picture is drawn over again at once.
void opaqueFill(SDL_Surface* dst, SDL_Rect r, const SDL_Rect& clip, SDL_Color c);

// Fills `r`, cut to `clip`, with the colour at alpha c.a as SDL's blended fill does.
void translucentFill(SDL_Surface* dst, SDL_Rect r, const SDL_Rect& clip, SDL_Color c);

}  // namespace engine::render::blend
