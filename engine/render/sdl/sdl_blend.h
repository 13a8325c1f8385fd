#pragma once
// The software renderer's own pixel loops for the copies and fills SDL draws slowly, onto a
// picture of 32-bit ARGB pixels: tinted or faded copies of a picture and translucent fills (SDL
// takes its general per-pixel routine for those), and opaque fills that keep the picture in the
// cache (SDL's own streams past it, which costs more than it saves where the picture is drawn
// over again at once). Each gives exactly the pixels SDL's routine gives, the same integer steps
// without the per-pixel format handling; the copy is used only once it has been seen to agree
// with SDL's on this machine.
#include <SDL.h>

namespace engine::render::blend {

// Whether the loops can draw onto this picture (ARGB8888, no lock needed).
bool drawsOn(const SDL_Surface* dst);

// Whether `copy` gives SDL's pixels here for this tint (checked once per process; never for no
// tint at all, which SDL copies quickly itself).
bool agrees(SDL_Color mod);

// Lays the `from` part of `src` (ARGB8888) over `dst` with its top-left corner at (x, y), cut to
// `clip`: each source colour multiplied by `mod`'s colour and its alpha by `mod.a` (over 255),
// then blended as SDL's blended copy does.
void copy(const SDL_Surface* src, SDL_Rect from, SDL_Surface* dst, int x, int y, const SDL_Rect& clip, SDL_Color mod);

// Fills `r`, cut to `clip`, with the colour, opaque.
void opaqueFill(SDL_Surface* dst, SDL_Rect r, const SDL_Rect& clip, SDL_Color c);

// Fills `r`, cut to `clip`, with the colour at alpha c.a as SDL's blended fill does.
void translucentFill(SDL_Surface* dst, SDL_Rect r, const SDL_Rect& clip, SDL_Color c);

}  // namespace engine::render::blend
