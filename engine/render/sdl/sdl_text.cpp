#include "engine/render/sdl/sdl_text.h"

#include <algorithm>

#include "engine/render/line_break.h"

namespace engine::render {

namespace {

uint32_t packRgb(Color c) {
  auto b = [](float v) { return static_cast<uint32_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
  return (b(c.r) << 16) | (b(c.g) << 8) | b(c.b);
}

SDL_Color sdlColor(Color c) {
  auto b = [](float v) { return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
  return {b(c.r), b(c.g), b(c.b), 255};
}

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
  size_t i = 0;
  for (int n = 0; n < count && i < s.size(); ++n) {
    ++i;
    while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) ++i;
  }
  return i;
}

}  // namespace

SdlText::SdlText(SDL_Renderer* renderer, std::filesystem::path file) : renderer_(renderer), path_(std::move(file)) {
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
  if (!font(16, 0)) error_ = "the interface font " + path_.string() + " cannot be opened: " + TTF_GetError();
}

SdlText::~SdlText() {
  for (auto& [key, e] : entries_)
    if (e.block.texture) SDL_DestroyTexture(e.block.texture);
  for (auto& [key, f] : fonts_)
    if (f) TTF_CloseFont(f);
}

bool SdlText::ok(std::string* error) const {
  if (error_.empty()) return true;
  if (error) *error = error_;
  return false;
}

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
      if (width <= 0 || TTF_MeasureUTF8(f, para.c_str(), width, &extent, &count) != 0) count = 1 << 30;
      size_t cut = bytesOf(para, std::max(count, 1));
      if (cut >= para.size()) {
        lines.push_back(para);
        break;
      }
      // Latin words stay whole where a space allows it.
      size_t space = para.rfind(' ', cut);
      if (space != std::string::npos && space > 0 && para[cut] != ' ')
        cut = space;
      else if (para[cut] != ' ')
        cut = adjustLineBreak(para, cut);
      lines.push_back(para.substr(0, cut));
      size_t next = cut;
      while (next < para.size() && para[next] == ' ') ++next;
      para.erase(0, next);
    }
    if (nl == std::string_view::npos) break;
    start = nl + 1;
  }
  return lines;
}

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
    SDL_Surface* s = l.empty() ? nullptr : TTF_RenderUTF8_Blended(f, l.c_str(), sdlColor(fill));
    fills.push_back(s);
    if (s) w = std::max(w, s->w);
    SDL_Surface* o = (of && !l.empty()) ? TTF_RenderUTF8_Blended(of, l.c_str(), sdlColor(outline)) : nullptr;
    outlines.push_back(o);
  }
  int pad = of ? outlinePx : 0;
  int h = std::max(1, lineH * static_cast<int>(lines.size()));
  SDL_Surface* block = SDL_CreateRGBSurfaceWithFormat(0, w + 2 * pad, h + 2 * pad, 32, SDL_PIXELFORMAT_ARGB8888);
  if (block) {
    SDL_FillRect(block, nullptr, SDL_MapRGBA(block->format, 0, 0, 0, 0));
    for (size_t i = 0; i < lines.size(); ++i) {
      SDL_Surface* s = fills[i];
      if (!s) continue;
      int x = pad + (hAlign == 0 ? 0 : hAlign == 2 ? w - s->w : (w - s->w) / 2);
      int y = pad + static_cast<int>(i) * lineH;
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
    SDL_FreeSurface(block);
  }
  for (SDL_Surface* s : fills)
    if (s) SDL_FreeSurface(s);
  for (SDL_Surface* s : outlines)
    if (s) SDL_FreeSurface(s);
  ++rasterised_;
  return b;
}

const SdlText::Block& SdlText::get(std::string_view text, int px, Color fill, Color outline, int outlinePx, int wrapWidth, int hAlign) {
  px = std::clamp(px, 4, 400);
  uint32_t f = packRgb(fill), o = outlinePx > 0 ? packRgb(outline) : 0;
  if (outlinePx <= 0) outlinePx = 0;
  uint64_t h = hashOf(text, px, f, o, outlinePx, wrapWidth * 4 + hAlign);
  auto range = entries_.equal_range(h);
  for (auto it = range.first; it != range.second; ++it) {
    Entry& e = it->second;
    if (e.px == px && e.fill == f && e.outline == o && e.outlinePx == outlinePx && e.wrap == wrapWidth && e.hAlign == hAlign && e.text == text) {
      e.lastUsed = frame_;
      return e.block;
    }
  }
  if (!error_.empty()) return empty_;
  Entry e{std::string(text), px, outlinePx, wrapWidth, hAlign, f, o, make(text, px, fill, outline, outlinePx, wrapWidth, hAlign), frame_};
  return entries_.emplace(h, std::move(e))->second.block;
}

void SdlText::endFrame(int frames) {
  ++frame_;
  if (frame_ % 60 != 0) return;
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (frame_ - it->second.lastUsed > static_cast<uint64_t>(frames)) {
      if (it->second.block.texture) SDL_DestroyTexture(it->second.block.texture);
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace engine::render
