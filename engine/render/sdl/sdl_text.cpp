/*
 * Turns strings and emoji into textures that are kept and reused between frames. A request is
 * hashed and looked up; on a miss the text is wrapped into lines, each line is drawn (mixing in
 * emoji where the interface font lacks a character), and the lines are stacked into one picture
 * that becomes a texture. Icons take a shorter path: the glyph is drawn once at its native size,
 * then scaled to each size asked for. The frame counter stamps entries on use, and endFrame drops
 * those left unused too long, so a returned block must not be held across that call.
 */
#include "engine/render/sdl/sdl_text.h"

#include <algorithm>
#include <cmath>

#include "engine/render/line_break.h"

namespace engine::render {

namespace {

// Rounds to the nearest step, so 0.5 gives 128. Alpha is left out of the key.
uint32_t packRgb(Color c) {
  auto b = [](float v) { return static_cast<uint32_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
  return (b(c.r) << 16) | (b(c.g) << 8) | b(c.b);
}

// Rounds just as packRgb does, so two colours with the same packed key also draw the same. Alpha
// is fixed at opaque.
SDL_Color sdlColor(Color c) {
  auto b = [](float v) { return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
  return {b(c.r), b(c.g), b(c.b), 255};
}

// An FNV-style hash: the text goes in byte by byte, each number in one step. Different requests
// can still collide, so callers compare the full fields after finding a match.
uint64_t hashOf(std::string_view text, int px, uint32_t fill, uint32_t outline, int outlinePx, int wrap) {
  uint64_t h = 1469598103934665603ull;
  auto mix = [&](uint64_t v) { h = (h ^ v) * 1099511628211ull; };
  for (unsigned char c : text) mix(c);
  mix(static_cast<uint64_t>(px));
  mix(fill);
  mix(outline);
  mix(static_cast<uint64_t>(outlinePx));
  mix(static_cast<uint64_t>(wrap));
  return h;
}

// The byte offset just past `count` UTF-8 characters.
size_t bytesOf(std::string_view s, int count) {
  // Counts lead bytes and skips the continuation bytes (10xxxxxx) after each. A count past the end
  // gives the string's size, which wrap relies on for its huge count.
  size_t i = 0;
  for (int n = 0; n < count && i < s.size(); ++n) {
    ++i;
    while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) ++i;
  }
  return i;
}

// The emoji font's glyphs come in one bitmap size; opening it at that size picks it.
constexpr int kEmojiNativePx = 109;

// The next code point of UTF-8 text at i (advancing i); a malformed byte reads as itself.
uint32_t nextCodePoint(std::string_view s, size_t& i) {
  auto c = static_cast<unsigned char>(s[i++]);
  // The lead byte tells how many continuation bytes follow. For E2 82 AC, n is 2 and cp starts at
  // 2, then becomes 0x82 and finally 0x20AC. A sequence cut short stops at the first byte that is
  // no continuation, and i still moves on by at least one. The caller must make sure i is inside
  // the string.
  int n = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
  uint32_t cp = n == 3 ? c & 0x07 : n == 2 ? c & 0x0F : n == 1 ? c & 0x1F : c;
  for (; n > 0 && i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80; --n) cp = (cp << 6) | (s[i++] & 0x3F);
  return cp;
}

// Parts of an emoji that belong to the character before them: variation selectors, the joiner,
// skin tones, keycap and tag marks.
bool joinsPrevious(uint32_t cp) {
  return (cp >= 0xFE00 && cp <= 0xFE0F) || cp == 0x200D || (cp >= 0x1F3FB && cp <= 0x1F3FF) || cp == 0x20E3 ||
         (cp >= 0xE0020 && cp <= 0xE007F);
}

// An ARGB surface scaled to w x h: each target pixel averages the source pixels it covers (with
// alpha weighting, so transparent pixels do not darken the edges).
SDL_Surface* scaled(SDL_Surface* src, int w, int h) {
  // Reads the source as 32-bit ARGB, so other formats must go through asArgb first. The caller
  // owns the result, which is null when it cannot be made.
  SDL_Surface* dst = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!dst) return nullptr;
  SDL_LockSurface(src);
  SDL_LockSurface(dst);
  const int sw = src->w, sh = src->h;
  for (int y = 0; y < h; ++y) {
    // Rows are shared out by integer division: 10 source rows onto 4 give 0-2, 2-5, 5-7 and 7-10,
    // with no gap or overlap. When enlarging, the max keeps at least one source row per target
    // row.
    int y0 = y * sh / h, y1 = std::max(y0 + 1, (y + 1) * sh / h);
    auto* out = reinterpret_cast<Uint32*>(static_cast<Uint8*>(dst->pixels) + y * dst->pitch);
    for (int x = 0; x < w; ++x) {
      int x0 = x * sw / w, x1 = std::max(x0 + 1, (x + 1) * sw / w);
      uint64_t a = 0, r = 0, g = 0, b = 0;
      for (int sy = y0; sy < y1; ++sy) {
        auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(src->pixels) + sy * src->pitch);
        for (int sx = x0; sx < x1; ++sx) {
          Uint32 p = row[sx];
          uint32_t pa = p >> 24;
          a += pa;
          r += ((p >> 16) & 0xFF) * pa;
          g += ((p >> 8) & 0xFF) * pa;
          b += (p & 0xFF) * pa;
        }
      }
      // Alpha is averaged over the pixels covered, but colour is divided by the summed alpha. One
      // opaque red pixel among three clear ones gives alpha 63 with red still 255. A sum of zero
      // is handled apart, as it would divide by zero.
      uint64_t n = static_cast<uint64_t>(y1 - y0) * (x1 - x0);
      out[x] = a == 0 ? 0
                      : (static_cast<Uint32>(a / n) << 24) | (static_cast<Uint32>(r / a) << 16) |
                            (static_cast<Uint32>(g / a) << 8) | static_cast<Uint32>(b / a);
    }
  }
  SDL_UnlockSurface(dst);
  SDL_UnlockSurface(src);
  return dst;
}

// The surface in ARGB8888 (the scaler's format); the original is freed.
SDL_Surface* asArgb(SDL_Surface* s) {
  // Null passes through. If the conversion fails the result is null and the original is gone as
  // well, so callers must go on with the returned pointer only.
  if (!s || s->format->format == SDL_PIXELFORMAT_ARGB8888) return s;
  SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(s);
  return c;
}

}  // namespace

SdlText::SdlText(SDL_Renderer* renderer, std::filesystem::path file, std::filesystem::path emojiFont, bool keepPixels)
    : renderer_(renderer), path_(std::move(file)), keepPixels_(keepPixels) {
  if (!TTF_WasInit() && TTF_Init() != 0) {
    error_ = std::string("the text library could not start: ") + TTF_GetError();
    return;
  }
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path_, ec)) {
    error_ = "the interface font " + path_.string() +
             " is missing: install the package fonts-wqy-microhei (scripts/setup does), or point STATION_FONT at "
             "a TrueType font";
    return;
  }
  // Opening one size up front finds an unreadable font now rather than at the first text. The
  // handle stays in the font cache.
  if (!font(16, 0)) error_ = "the interface font " + path_.string() + " cannot be opened: " + TTF_GetError();
  // A missing emoji font is told once by the look table, which then draws shapes instead.
  if (!emojiFont.empty() && std::filesystem::is_regular_file(emojiFont, ec))
    emoji_ = TTF_OpenFontIndex(emojiFont.c_str(), kEmojiNativePx, 0);
}

// Textures belong to the renderer, so this must run while the renderer still exists. Null glyphs
// and fonts are remembered failures and have nothing to free.
SdlText::~SdlText() {
  for (auto& [key, e] : entries_) drop(e.block);
  for (auto& [key, i] : icons_) drop(i.block);
  for (auto& [key, g] : glyphs_)
    if (g) SDL_FreeSurface(g);
  if (emoji_) TTF_CloseFont(emoji_);
  for (auto& [key, f] : fonts_)
    if (f) TTF_CloseFont(f);
}

bool SdlText::ok(std::string* error) const {
  if (error_.empty()) return true;
  if (error) *error = error_;
  return false;
}

// The outline width is a setting of the font handle itself, so plain and outlined text of one size
// need separate handles. A failed open is stored as null and not tried again.
TTF_Font* SdlText::font(int px, int outlinePx) {
  auto key = std::make_pair(px, outlinePx);
  auto it = fonts_.find(key);
  if (it != fonts_.end()) return it->second;
  TTF_Font* f = TTF_OpenFontIndex(path_.c_str(), px, 0);
  if (f) {
    TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
    if (outlinePx > 0) TTF_SetFontOutline(f, outlinePx);
  }
  fonts_[key] = f;
  return f;
}

// Splits at newlines first, then breaks each paragraph to the width; a width of zero or less
// leaves only the newlines. Empty lines are kept: "a\n" gives "a" and an empty line, and an empty
// text gives one empty line.
std::vector<std::string> SdlText::wrap(TTF_Font* f, std::string_view text, int width) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start <= text.size()) {
    size_t nl = text.find('\n', start);
    std::string para(text.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start));
    if (!para.empty() && para.back() == '\r') para.pop_back();
    if (para.empty()) lines.emplace_back();
    while (!para.empty()) {
      int extent = 0, count = 0;
      // A failed measurement is treated like no limit: the count is larger than the paragraph,
      // which then goes out as one line.
      if (width <= 0 || TTF_MeasureUTF8(f, para.c_str(), width, &extent, &count) != 0) count = 1 << 30;
      // At least one character is taken even when none fits, or the loop would never shorten the
      // paragraph.
      size_t cut = bytesOf(para, std::max(count, 1));
      if (cut >= para.size()) {
        lines.push_back(para);
        break;
      }
      // Latin words stay whole where a space allows it.
      size_t space = para.rfind(' ', cut);
      // With "hello world" and room for 8 characters, the cut at byte 8 falls inside "world" and
      // moves back to the space at 5. A space at position 0 is refused because it would give an
      // empty line. If the cut already lies on a space it stays there.
      if (space != std::string::npos && space > 0 && para[cut] != ' ')
        cut = space;
      else if (para[cut] != ' ')
        cut = adjustLineBreak(para, cut);
      lines.push_back(para.substr(0, cut));
      // Spaces at the break are dropped so the next line does not start with them.
      size_t next = cut;
      while (next < para.size() && para[next] == ' ') ++next;
      para.erase(0, next);
    }
    if (nl == std::string_view::npos) break;
    start = nl + 1;
  }
  return lines;
}

// Returns the line's fill picture and puts its outline picture in outlineOut. The caller frees
// both, and either may be null. The outline picture is larger by outlinePx on each side, so it has
// to be placed that much further up and left.
SDL_Surface* SdlText::renderLine(TTF_Font* f, TTF_Font* of, int outlinePx, const std::string& line, Color fill,
                                 Color outline, SDL_Surface** outlineOut) {
  // Runs: [begin, end) byte ranges, each from the interface font or the emoji font.
  struct Run {
    size_t begin, end;
    bool emoji;
  };
  Run runs[32];
  int count = 0;
  bool anyEmoji = false;
  if (emoji_) {
    for (size_t i = 0; i < line.size();) {
      size_t at = i;
      uint32_t cp = nextCodePoint(line, i);
      // The interface font comes first; the emoji font serves only characters it lacks, and never
      // ASCII.
      bool e = cp >= 0x80 && !TTF_GlyphIsProvided32(f, cp) && TTF_GlyphIsProvided32(emoji_, cp);
      // A joining mark stays in the run before it, whichever font that uses, so the whole sequence
      // reaches the font library in one call.
      if (count > 0 && joinsPrevious(cp)) e = runs[count - 1].emoji;
      if (count > 0 && runs[count - 1].emoji == e) {
        runs[count - 1].end = i;
      } else if (count < 32) {
        runs[count++] = {at, i, e};
      } else {
        // Once the 32 runs are used up, the rest of the line is added to the last one and drawn in
        // that run's font.
        runs[count - 1].end = i;
      }
      anyEmoji = anyEmoji || e;
    }
  }
  if (!anyEmoji) {
    *outlineOut = of ? TTF_RenderUTF8_Blended(of, line.c_str(), sdlColor(outline)) : nullptr;
    return TTF_RenderUTF8_Blended(f, line.c_str(), sdlColor(fill));
  }
  const int lineH = TTF_FontHeight(f);
  SDL_Surface* parts[32] = {};
  SDL_Surface* outlineParts[32] = {};
  int width = 0;
  for (int r = 0; r < count; ++r) {
    std::string text = line.substr(runs[r].begin, runs[r].end - runs[r].begin);
    if (runs[r].emoji) {
      SDL_Surface* big = asArgb(TTF_RenderUTF8_Blended(emoji_, text.c_str(), SDL_Color{255, 255, 255, 255}));
      if (big && big->h > 0) {
        // Emoji are scaled to nine tenths of the line height with their proportions kept: in a
        // 20-pixel line, a 136 x 128 glyph becomes 19 x 18.
        int h = std::max(1, lineH * 9 / 10);
        parts[r] = scaled(big, std::max(1, big->w * h / big->h), h);
      }
      if (big) SDL_FreeSurface(big);
    } else {
      parts[r] = TTF_RenderUTF8_Blended(f, text.c_str(), sdlColor(fill));
      // Only text runs get an outline; for emoji the entry stays null.
      if (of) outlineParts[r] = TTF_RenderUTF8_Blended(of, text.c_str(), sdlColor(outline));
    }
    if (parts[r]) width += parts[r]->w;
  }
  SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, std::max(1, width), lineH, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Surface* outOutline =
      of ? SDL_CreateRGBSurfaceWithFormat(0, std::max(1, width) + 2 * outlinePx, lineH + 2 * outlinePx, 32, SDL_PIXELFORMAT_ARGB8888)
         : nullptr;
  int x = 0;
  for (int r = 0; r < count; ++r) {
    SDL_Surface* p = parts[r];
    if (!p) continue;
    if (out) {
      // Copies colour and alpha as they are. Blending onto the clear surface would darken the
      // half-transparent edges.
      SDL_SetSurfaceBlendMode(p, SDL_BLENDMODE_NONE);
      // An 18-pixel emoji in a 20-pixel line starts at row 1. Text runs start at the top instead.
      SDL_Rect at{x, (lineH - p->h) / 2, p->w, p->h};
      if (!runs[r].emoji) at.y = 0;
      SDL_BlitSurface(p, nullptr, out, &at);
    }
    if (outOutline && outlineParts[r]) {
      SDL_SetSurfaceBlendMode(outlineParts[r], SDL_BLENDMODE_NONE);
      // The same x as the fill works here because the extra margin is in both the outline part and
      // the outline surface.
      SDL_Rect at{x, 0, outlineParts[r]->w, outlineParts[r]->h};
      SDL_BlitSurface(outlineParts[r], nullptr, outOutline, &at);
    }
    x += p->w;
  }
  for (int r = 0; r < count; ++r) {
    if (parts[r]) SDL_FreeSurface(parts[r]);
    if (outlineParts[r]) SDL_FreeSurface(outlineParts[r]);
  }
  *outlineOut = outOutline;
  return out;
}

// The native-size picture stays owned by this cache until destruction; endFrame does not evict it.
// A null result is cached too, so a missing emoji is looked up once.
SDL_Surface* SdlText::glyph(std::string_view emoji) {
  auto it = glyphs_.find(std::string(emoji));
  if (it != glyphs_.end()) return it->second;
  SDL_Surface* s = nullptr;
  if (emoji_) {
    // Only an emoji the font holds: its missing glyph would draw as a box.
    std::string text(emoji);
    size_t i = 0;
    uint32_t first = nextCodePoint(text, i);
    if (TTF_GlyphIsProvided32(emoji_, first)) s = asArgb(TTF_RenderUTF8_Blended(emoji_, text.c_str(), SDL_Color{255, 255, 255, 255}));
  }
  glyphs_.emplace(std::string(emoji), s);
  return s;
}

const SdlText::Block& SdlText::icon(std::string_view emoji, int w, int h) {
  SDL_Surface* g = glyph(emoji);
  if (!g || w < 1 || h < 1) return empty_;
  // Fitted with its shape kept, in whole pixels.
  float k = std::min(static_cast<float>(w) / g->w, static_cast<float>(h) / g->h);
  // A 136 x 128 glyph in a 32 x 32 box has k = 0.235 and becomes 32 x 30. The sizes stay at least
  // 1 for very thin shapes.
  int tw = std::max(1, static_cast<int>(std::lround(g->w * k))), th = std::max(1, static_cast<int>(std::lround(g->h * k)));
  // The key uses the fitted size, so different boxes that give the same size share one icon. The
  // width and height take the hash's size and outline slots.
  uint64_t key = hashOf(emoji, tw, 0, 0, th, 0);
  auto range = icons_.equal_range(key);
  for (auto it = range.first; it != range.second; ++it)
    if (it->second.w == tw && it->second.h == th && it->second.emoji == emoji) {
      it->second.lastUsed = frame_;
      return it->second.block;
    }
  Block b;
  if (SDL_Surface* s = scaled(g, tw, th)) {
    b.texture = SDL_CreateTextureFromSurface(renderer_, s);
    if (b.texture) SDL_SetTextureBlendMode(b.texture, SDL_BLENDMODE_BLEND);
    b.w = tw;
    b.h = th;
    keep(b, s);
  }
  ++rasterised_;
  return icons_.emplace(key, Icon{std::string(emoji), tw, th, b, frame_})->second.block;
}

// Draws the whole block anew, without looking in the cache. An hAlign of 0 is left, 2 is right and
// other values centre. Without a font the block comes back empty.
SdlText::Block SdlText::make(std::string_view text, int px, Color fill, Color outline, int outlinePx, int wrapWidth, int hAlign) {
  Block b;
  TTF_Font* f = font(px, 0);
  if (!f) return b;
  TTF_Font* of = outlinePx > 0 ? font(px, outlinePx) : nullptr;
  std::vector<std::string> lines = wrap(f, text, wrapWidth);
  int lineH = TTF_FontLineSkip(f);
  std::vector<SDL_Surface*> fills, outlines;
  int w = 1;
  for (const std::string& l : lines) {
    SDL_Surface* o = nullptr;
    SDL_Surface* s = l.empty() ? nullptr : renderLine(f, of, outlinePx, l, fill, outline, &o);
    fills.push_back(s);
    if (s) w = std::max(w, s->w);
    outlines.push_back(o);
  }
  // Follows the outline font rather than the requested width: if that font did not open, there is
  // no outline and no margin.
  int pad = of ? outlinePx : 0;
  int h = std::max(1, lineH * static_cast<int>(lines.size()));
  SDL_Surface* block = SDL_CreateRGBSurfaceWithFormat(0, w + 2 * pad, h + 2 * pad, 32, SDL_PIXELFORMAT_ARGB8888);
  if (block) {
    SDL_FillRect(block, nullptr, SDL_MapRGBA(block->format, 0, 0, 0, 0));
    for (size_t i = 0; i < lines.size(); ++i) {
      SDL_Surface* s = fills[i];
      if (!s) continue;
      // With a widest line of 100, a line of 40 and a pad of 2, x is 2 on the left, 62 on the
      // right and 32 centred.
      int x = pad + (hAlign == 0 ? 0 : hAlign == 2 ? w - s->w : (w - s->w) / 2);
      int y = pad + static_cast<int>(i) * lineH;
      // The outline goes down first as a plain copy, then the fill is blended over it so the
      // outline shows through its soft edges. Without an outline the fill itself is copied.
      if (SDL_Surface* o = outlines[i]) {
        SDL_SetSurfaceBlendMode(o, SDL_BLENDMODE_NONE);
        SDL_Rect at{x - pad, y - pad, o->w, o->h};
        SDL_BlitSurface(o, nullptr, block, &at);
        SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_BLEND);
      } else {
        SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_NONE);
      }
      SDL_Rect at{x, y, s->w, s->h};
      SDL_BlitSurface(s, nullptr, block, &at);
    }
    b.texture = SDL_CreateTextureFromSurface(renderer_, block);
    if (b.texture) SDL_SetTextureBlendMode(b.texture, SDL_BLENDMODE_BLEND);
    b.w = block->w;
    b.h = block->h;
    b.pad = pad;
    keep(b, block);
  }
  for (SDL_Surface* s : fills)
    if (s) SDL_FreeSurface(s);
  for (SDL_Surface* s : outlines)
    if (s) SDL_FreeSurface(s);
  ++rasterised_;
  return b;
}

// Takes over the surface: it is either stored in the block for drop to free, or freed here. The
// caller must not use it afterwards.
void SdlText::keep(Block& b, SDL_Surface* s) const {
  if (keepPixels_ && b.texture && s->format->format == SDL_PIXELFORMAT_ARGB8888) b.pixels = s;
  else SDL_FreeSurface(s);
}

void SdlText::drop(Block& b) {
  if (b.texture) SDL_DestroyTexture(b.texture);
  if (b.pixels) SDL_FreeSurface(b.pixels);
  b = {};
}

const SdlText::Block& SdlText::get(std::string_view text, int px, Color fill, Color outline, int outlinePx, int wrapWidth, int hAlign) {
  // Clamped before hashing, so sizes 2 and 4 share one entry.
  px = std::clamp(px, 4, 400);
  // Without an outline its colour is set to 0, so requests that differ only in that unused colour
  // share an entry.
  uint32_t f = packRgb(fill), o = outlinePx > 0 ? packRgb(outline) : 0;
  if (outlinePx <= 0) outlinePx = 0;
  // Packs width and alignment into one number: 120 with alignment 2 gives 482. Alignments 0 to 3
  // cannot run into the width.
  uint64_t h = hashOf(text, px, f, o, outlinePx, wrapWidth * 4 + hAlign);
  auto range = entries_.equal_range(h);
  for (auto it = range.first; it != range.second; ++it) {
    Entry& e = it->second;
    if (e.px == px && e.fill == f && e.outline == o && e.outlinePx == outlinePx && e.wrap == wrapWidth && e.hAlign == hAlign && e.text == text) {
      e.lastUsed = frame_;
      return e.block;
    }
  }
  // After a failed start nothing is drawn or cached.
  if (!error_.empty()) return empty_;
  Entry e{std::string(text), px, outlinePx, wrapWidth, hAlign, f, o, make(text, px, fill, outline, outlinePx, wrapWidth, hAlign), frame_};
  return entries_.emplace(h, std::move(e))->second.block;
}

// Called once per frame, as ages are counted in these calls. The caches are swept only every 60th
// call, so entries can outlive the limit: with 100 frames, one last used at 15 goes at 120, but
// one last used at 20 stays until 180.
void SdlText::endFrame(int frames) {
  ++frame_;
  if (frame_ % 60 != 0) return;
  auto evict = [&](auto& cache) {
    for (auto it = cache.begin(); it != cache.end();) {
      if (frame_ - it->second.lastUsed > static_cast<uint64_t>(frames)) {
        drop(it->second.block);
        it = cache.erase(it);
      } else {
        ++it;
      }
    }
  };
  evict(entries_);
  evict(icons_);
}

}  // namespace engine::render
