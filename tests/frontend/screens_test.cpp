// Every screen of the game as a player sees it, at three portrait window sizes: each screen of the
// game's screen table (app/assembly/Screens.h) is opened the way a player reaches it, and its draw
// list alone must show no placeholder words, no sprite without a look, no text running out of its
// box, over another text or under something drawn after it, and no button whose label leaves it.
// Texts are measured with the interface font, laid out as the window lays them out.
#include <gtest/gtest.h>

#include <SDL_ttf.h>

#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <fmt/core.h>
#include <nlohmann/json.hpp>

#include "app/assembly/Screens.h"
#include "core/GameMain.h"
#include "engine/assets.h"
#include "engine/object.h"
#include "engine/platform/fake_sdk.h"
#include "engine/prefs_store.h"
#include "engine/render/draw_list.h"
#include "engine/render/front_end.h"
#include "engine/render/look.h"
#include "engine/scene_registry.h"
#include "engine/time_sources.h"
#include "engine/ui/button.h"
#include "engine/ui/hole_mask.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/world.h"

namespace {

using engine::render::CmdKind;
using engine::render::DrawCmd;
using engine::render::PixelRect;

struct Size {
  int w, h;
};
constexpr Size kSizes[] = {{540, 960}, {432, 936}, {720, 1280}};
constexpr float kMinLabelPx = 12;

// The game on a save of its own, launched twice as `screens::prepareSave` asks.
struct ScreenGame {
  std::unique_ptr<engine::PrefsStore> prefs = engine::PrefsStore::openInMemory();
  engine::Assets assets{engine::Assets::defaultRoot()};
  engine::FakePublisherSdk sdk;
  engine::ManualTime clock;
  std::unique_ptr<engine::World> world;

  void build(Size size) {
    world.reset();
    engine::WorldOptions options;
    options.sources = clock.sources();
    world = std::make_unique<engine::World>(options);
    world->screen() = {size.w, size.h};
    world->setPrefs(prefs.get());
    world->setAssets(&assets);
    engine::SceneRegistry::get()->build(*world);
  }
  void step() {
    clock.advance(world->clock().fixedStep);
    world->step();
  }
  std::string open(const screens::Screen& s, Size size) {
    GameMain::timeSite = "none";
    build(size);
    screens::prepareSave(s);
    step();
    build(size);
    step();
    screens::Player player(*world, [this] { step(); });
    return s.open(player);
  }
  ~ScreenGame() {
    world.reset();
    GameMain::timeSite.clear();
  }
};

// Text extents in the interface font, wrapped as the window wraps them.
class Measure {
 public:
  explicit Measure(const std::filesystem::path& font) : path_(font) {
    if (!TTF_WasInit()) TTF_Init();
  }
  ~Measure() {
    for (auto& [px, f] : fonts_) TTF_CloseFont(f);
  }
  bool ok() { return font(16) != nullptr; }
  // Width and height of the text at px, wrapped at `wrap` pixels (0: one line a paragraph).
  std::pair<float, float> extent(std::string_view text, int px, int wrap) {
    TTF_Font* f = font(px);
    if (!f) return {0, 0};
    int lines = 0, widest = 0;
    size_t start = 0;
    while (start <= text.size()) {
      size_t nl = text.find('\n', start);
      std::string para(text.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start));
      if (para.empty()) ++lines;
      while (!para.empty()) {
        int w = 0, count = 0;
        if (wrap <= 0 || TTF_MeasureUTF8(f, para.c_str(), wrap, &w, &count) != 0) count = 1 << 30;
        size_t cut = bytesOf(para, std::max(count, 1));
        std::string line = para.substr(0, cut);
        if (cut < para.size()) {
          size_t space = para.rfind(' ', cut);
          if (space != std::string::npos && space > 0 && para[cut] != ' ') line = para.substr(0, cut = space);
        }
        int lw = 0, lh = 0;
        TTF_SizeUTF8(f, line.c_str(), &lw, &lh);
        widest = std::max(widest, lw);
        ++lines;
        size_t next = cut;
        while (next < para.size() && para[next] == ' ') ++next;
        para.erase(0, next);
      }
      if (nl == std::string_view::npos) break;
      start = nl + 1;
    }
    return {static_cast<float>(widest), static_cast<float>(lines * TTF_FontLineSkip(f))};
  }

 private:
  static size_t bytesOf(const std::string& s, int chars) {
    size_t i = 0;
    for (int c = 0; c < chars && i < s.size(); ++c) {
      ++i;
      while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) ++i;
    }
    return i;
  }
  TTF_Font* font(int px) {
    auto it = fonts_.find(px);
    if (it != fonts_.end()) return it->second;
    TTF_Font* f = TTF_OpenFont(path_.c_str(), px);
    if (f) TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
    return fonts_[px] = f;
  }
  std::filesystem::path path_;
  std::map<int, TTF_Font*> fonts_;
};

std::string pathOf(const engine::GameObject* o) {
  std::string p;
  for (; o; o = o->parent()) p = o->name() + (p.empty() ? "" : "/" + p);
  return p;
}

bool overlap(const PixelRect& a, const PixelRect& b, float slack = 1) {
  return a.x + slack < b.x + b.w && b.x + slack < a.x + a.w && a.y + slack < b.y + b.h && b.y + slack < a.y + a.h;
}

// Every name a placeholder would show: the sprites' and the looks' names and their last parts.
const std::set<std::string>& lookNames() {
  static const std::set<std::string> names = [] {
    std::set<std::string> out;
    std::ifstream in(engine::Assets::defaultRoot() / "Resources/Looks/Looks.json");
    nlohmann::json j = nlohmann::json::parse(in);
    for (const char* section : {"sprites", "scene"})
      for (const auto& [name, look] : j[section].items()) {
        out.insert(name);
        out.insert(name.substr(name.find_last_of('/') + 1));
      }
    return out;
  }();
  return names;
}

void namesOf(const engine::GameObject& o, std::set<std::string>& out) {
  out.insert(o.name());
  for (const engine::GameObject* c : o.children()) namesOf(*c, out);
}

bool isPlaceholderWord(const std::string& text) {
  // A name is Latin letters, digits and separators; a real label is Chinese or a number.
  bool letter = false;
  for (unsigned char c : text) {
    if (c >= 0x80) return false;
    letter = letter || std::isalpha(c);
  }
  return letter;
}

struct Drawn {
  const DrawCmd* cmd;
  PixelRect box;  // where its pixels go, cut to its clip
  bool hidden = false;
};

// The faults of one frame's draw list, one line each.
std::vector<std::string> faultsOf(engine::World& world, const engine::render::DrawList& list, const screens::Screen& s,
                                  Measure& measure) {
  std::vector<std::string> faults;
  auto& looks = world.service<engine::render::LookTable>();
  std::set<std::string> names = lookNames();
  for (engine::GameObject* root : world.roots()) namesOf(*root, names);
  const std::string root = s.root.empty() ? std::string() : screens::pathOf(s.root);
  auto inRoot = [&](const engine::GameObject* o) { return root.empty() || (o && pathOf(o).rfind(root, 0) == 0); };
  const float screenArea = static_cast<float>(list.width) * static_cast<float>(list.height);
  auto where = [](const DrawCmd& c) { return c.source ? pathOf(c.source) : std::string("?"); };

  // People and coins walk past each other and past the hall's signs.
  auto moving = [&](const DrawCmd& c) {
    const engine::Look* look = c.source ? c.source->getComponent<engine::Look>() : nullptr;
    const engine::render::LookStyle* style = look ? &look->style() : (c.source ? looks.ruleFor(*c.source) : nullptr);
    return !style || style->shape == engine::render::Shape::Person || style->shape == engine::render::Shape::Coin;
  };
  std::vector<Drawn> texts;
  for (size_t i = 0; i < list.cmds.size(); ++i) {
    const DrawCmd& c = list.cmds[i];
    if (c.kind != CmdKind::Text) {
      auto* image = c.source ? c.source->getComponent<engine::Image>() : nullptr;
      if (image && !image->sprite().empty() && !looks.hasSprite(image->sprite()))
        faults.push_back(fmt::format("no look for sprite '{}' at {}", image->sprite(), where(c)));
      continue;
    }
    const std::string text(c.text);
    if (names.count(text) && isPlaceholderWord(text))
      faults.push_back(fmt::format("the name '{}' is shown as text at {}", text, where(c)));
    const int px = static_cast<int>(std::lround(c.textPx));
    const int wrap = c.fromScene ? 0 : std::max(static_cast<int>(std::lround(c.rect.w)), px);
    auto [w, h] = measure.extent(c.text, px, wrap);
    const int ha = static_cast<int>(c.align) % 3, va = static_cast<int>(c.align) / 3;
    const PixelRect& r = c.rect;
    PixelRect box{ha == 0 ? r.x : ha == 1 ? r.x + (r.w - w) / 2 : r.x + r.w - w,
                  va == 0 ? r.y : va == 1 ? r.y + (r.h - h) / 2 : r.y + r.h - h, w, h};
    Drawn d{&c, engine::render::intersect(box, c.clip)};
    if (d.box.empty()) continue;  // scrolled out of its view
    // Drawn after it and opaque: what covers it.
    for (size_t k = i + 1; k < list.cmds.size(); ++k) {
      const DrawCmd& o = list.cmds[k];
      if (o.kind == CmdKind::Text || o.fill.a < 0.95f || o.fromScene != c.fromScene) continue;
      if (c.fromScene && (moving(o) || moving(c))) continue;
      PixelRect cover = engine::render::intersect(o.rect, o.clip);
      if (!overlap(cover, d.box, 2)) continue;
      d.hidden = true;
      const bool onPurpose = (o.source && o.source->getComponent<engine::HoleMask>()) ||
                             cover.w * cover.h >= 0.9f * screenArea || (inRoot(o.source) && !inRoot(c.source));
      if (!onPurpose)
        faults.push_back(fmt::format("'{}' at {} is under {} drawn after it", text, where(c), where(o)));
      break;
    }
    if (d.hidden || c.fromScene) {
      texts.push_back(d);
      continue;
    }
    if (h > r.h + 2 || w > r.w + 2)
      faults.push_back(fmt::format("'{}' at {} needs {:.0f}x{:.0f} px in a box of {:.0f}x{:.0f}", text, where(c), w, h, r.w, r.h));
    // A look's own label (the shape's stand-in for its icon, without the emoji font) scales with it.
    const bool lookLabel = c.source && !c.source->getComponent<engine::Text>();
    if (!lookLabel && c.textPx < kMinLabelPx - 0.01f)
      faults.push_back(fmt::format("'{}' at {} is {:.0f} px high", text, where(c), c.textPx));
    for (const engine::GameObject* o = c.source; o; o = o->parent())
      if (auto* b = o->getComponent<engine::Button>(); b && b->enabled()) {
        engine::Rect sr = engine::RectTransform::of(*o)->screenRect();
        PixelRect br{sr.x, static_cast<float>(list.height) - sr.yMax(), sr.width, sr.height};
        // A text the layout puts beside the button (a countdown under it) is no label of it.
        if (overlap(c.rect, br, 0) && (d.box.x < br.x - 1 || d.box.y < br.y - 1 || d.box.x + d.box.w > br.x + br.w + 1 || d.box.y + d.box.h > br.y + br.h + 1))
          faults.push_back(fmt::format("the label '{}' at {} leaves its button {}", text, where(c), pathOf(o)));
        break;
      }
    texts.push_back(d);
  }
  // Texts over texts: the interface's among themselves, the scene's fixed labels among themselves.
  for (size_t a = 0; a < texts.size(); ++a)
    for (size_t b = a + 1; b < texts.size(); ++b) {
      const Drawn &x = texts[a], &y = texts[b];
      if (x.hidden || y.hidden || x.cmd->fromScene != y.cmd->fromScene) continue;
      if (x.cmd->fromScene && (moving(*x.cmd) || moving(*y.cmd))) continue;
      if (overlap(x.box, y.box, 2))
        faults.push_back(fmt::format("'{}' at {} and '{}' at {} overlap", std::string(x.cmd->text), where(*x.cmd),
                                     std::string(y.cmd->text), where(*y.cmd)));
    }
  return faults;
}

class EveryScreen : public ::testing::TestWithParam<std::string> {};

TEST_P(EveryScreen, ShowsItsIconsAndTextsWhereAPlayerCanReadThem) {
  const screens::Screen* s = screens::find(GetParam());
  ASSERT_NE(s, nullptr);
  for (Size size : kSizes) {
    SCOPED_TRACE(fmt::format("{} at {}x{}", s->name, size.w, size.h));
    ScreenGame game;
    ASSERT_EQ(game.open(*s, size), "");
    Measure measure(engine::render::interfaceFont(*game.world));
    ASSERT_TRUE(measure.ok()) << "the interface font";
    engine::render::DrawListBuilder builder;
    engine::render::DrawList list;
    builder.build(*game.world, list);
    ASSERT_FALSE(list.cmds.empty());
    std::vector<std::string> faults = faultsOf(*game.world, list, *s, measure);
    std::string all;
    for (const std::string& f : faults) all += "\n  " + f;
    EXPECT_TRUE(faults.empty()) << faults.size() << " faults:" << all;
  }
}

std::vector<std::string> screenNames() {
  std::vector<std::string> out;
  for (const screens::Screen& s : screens::all()) out.push_back(s.name);
  return out;
}

INSTANTIATE_TEST_SUITE_P(Screens, EveryScreen, ::testing::ValuesIn(screenNames()), [](const auto& info) {
  std::string n = info.param;
  for (char& c : n)
    if (c == '-') c = '_';
  return n;
});

}  // namespace
