// The SDL driver drawing small hand-made draw lists into an off-screen picture; the tests read
// its pixels back. No window and no game: each case is a few commands on a plain background.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets.h"
#include "engine/render/draw_list.h"
#include "engine/render/front_end.h"
#include "engine/render/sdl/sdl_renderer.h"
#include "engine/world.h"

namespace {

using engine::Color;
using engine::render::CmdKind;
using engine::render::DrawCmd;
using engine::render::DrawList;
using engine::render::PixelRect;
using engine::render::Rgba;
using engine::render::SdlRenderer;

// Checks the renderer by colour counts, by single pixels and by comparing two pictures of one draw
// list. A Picture holds the world, the renderer and the list: box() and text() append commands,
// draw() renders the list as it then stands, and at() and count() read the result. The comparing
// cases draw once with a short cut (partial redraw, own drawing loops) and once without, and
// accept no differing pixel. Two further cases draw nothing and check how a graphics device is
// recognised.
constexpr int kSize = 200;
const PixelRect kScreen{0, 0, kSize, kSize};

struct Picture {
  engine::World world;
  engine::Assets assets{engine::Assets::defaultRoot()};
  std::unique_ptr<SdlRenderer> r;
  DrawList list;

  explicit Picture(bool emojiFont = true) {
    world.setAssets(&assets);
    std::string error;
    r = SdlRenderer::offscreen(kSize, kSize, engine::render::interfaceFont(world), &error,
                               emojiFont ? engine::render::emojiFont(world) : std::filesystem::path());
    // A fatal ASSERT cannot be used in a constructor, so a failure is only recorded here; each
    // test follows up with ASSERT_TRUE on r before it draws.
    EXPECT_TRUE(r) << error;
    list.width = list.height = kSize;
    list.background = {0, 0, 0, 1};
  }
  // The returned reference points into list.cmds, so it holds only until the next command is
  // appended. Callers finish changing a command before they add another.
  DrawCmd& box(PixelRect at, Color fill) {
    DrawCmd c;
    c.rect = at;
    c.clip = kScreen;
    c.fill = fill;
    list.cmds.push_back(c);
    return list.cmds.back();
  }
  DrawCmd& text(PixelRect at, std::string_view s, float px, Color fill) {
    DrawCmd c;
    c.kind = CmdKind::Text;
    c.rect = at;
    c.clip = kScreen;
    c.text = s;
    c.textPx = px;
    c.fill = fill;
    list.cmds.push_back(c);
    return list.cmds.back();
  }
  void draw() { r->draw(list); }
  // A pixel the renderer cannot supply reads as a default Rgba instead of failing the test.
  Rgba at(int x, int y) const { return r->pixel(x, y).value_or(Rgba{}); }
  // How many pixels in the rectangle satisfy the test.
  int count(PixelRect in, const std::function<bool(Rgba)>& test) const {
    int n = 0;
    // The far edges are exclusive: {40, 40, 18, 40} visits x 40 to 57 and y 40 to 79.
    for (int y = static_cast<int>(in.y); y < in.y + in.h; ++y)
      for (int x = static_cast<int>(in.x); x < in.x + in.w; ++x) n += test(at(x, y)) ? 1 : 0;
    return n;
  }
};

// The colour emoji's gold (the coin, the pointing hand) is far from the blue the shapes use.
bool golden(Rgba p) { return p.r > 180 && p.g > 120 && p.b < 110; }
// No pixel can be both: blue needs b above 200, golden needs it below 110.
bool blue(Rgba p) { return p.b > 200 && p.r < 40 && p.g < 40; }

TEST(Renderer, AnEmojiIsDrawnFittedInColourAndCachedAtEachSize) {
  Picture p;
  ASSERT_TRUE(p.r);
  // The emoji becomes 40 x 40, centred at x 60 to 100. The side strips checked below stop two
  // pixels short of that on either side.
  DrawCmd& c = p.box({40, 40, 80, 40}, {0, 0, 1, 1});  // wider than tall: fitted to the height
  c.shape = engine::render::Shape::Coin;
  c.emoji = "🪙";
  p.draw();
  EXPECT_EQ(p.r->stats().icons, 1u);
  EXPECT_GT(p.count({40, 40, 80, 40}, golden), 300) << "the coin in its own colours";
  EXPECT_EQ(p.count({40, 40, 80, 40}, blue), 0) << "not the fallback shape";
  // Its shape is kept: nothing left or right of the centred 40 x 40.
  EXPECT_EQ(p.count({40, 40, 18, 40}, golden) + p.count({102, 40, 18, 40}, golden), 0);

  // Scaled emoji are counted here too, so the difference tells whether a draw had to make a new
  // one.
  uint64_t made = p.r->stats().textsRasterised;
  p.draw();
  EXPECT_EQ(p.r->stats().textsRasterised, made) << "the same size comes from the cache";
  // Nothing has been appended since box(), so c still refers to the command in the list.
  c.rect = {40, 40, 100, 100};
  p.draw();
  EXPECT_EQ(p.r->stats().textsRasterised, made + 1) << "a new size is scaled once";
  EXPECT_GT(p.count({40, 40, 100, 100}, golden), 2500);

  // A half-transparent tint fades it.
  c.tint = {1, 1, 1, 0.3f};
  // Over the black background an alpha of 0.3 leaves at most about 76 of 255 in red, far below the
  // 180 that golden asks for.
  p.draw();
  EXPECT_EQ(p.count({40, 40, 100, 100}, golden), 0);
}

TEST(Renderer, WithoutTheEmojiOrItsFontTheShapeIsDrawn) {
  struct Case {
    const char* what;
    bool font;
    const char* emoji;
  };
  const Case cases[] = {
      {"no emoji font", false, "🪙"},
      {"an emoji the font lacks", true, "\xEE\x80\x80"},  // a private-use character
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    Picture p(k.font);
    ASSERT_TRUE(p.r);
    DrawCmd& c = p.box({40, 40, 60, 60}, {0, 0, 1, 1});
    c.shape = engine::render::Shape::Circle;
    c.emoji = k.emoji;
    p.draw();
    // The icon count shows that no emoji was drawn, and the blue centre of the box that the
    // fallback circle was.
    EXPECT_EQ(p.r->stats().icons, 0u);
    EXPECT_TRUE(blue(p.at(70, 70)));
  }
}

TEST(Renderer, ACharacterTheInterfaceFontLacksComesFromTheEmojiFont) {
  for (bool font : {true, false}) {
    SCOPED_TRACE(font ? "with the emoji font" : "without it");
    Picture p(font);
    ASSERT_TRUE(p.r);
    // The picture's own background is black and would count as ink, so a white page goes under the
    // text first.
    p.box({0, 0, kSize, kSize}, {1, 1, 1, 1});
    p.text({0, 50, kSize, 80}, "点这里☝", 40, {0, 0, 0, 1});
    p.draw();
    int hand = p.count({0, 50, kSize, 80}, golden);
    int ink = p.count({0, 50, kSize, 80}, [](Rgba q) { return q.r < 60 && q.g < 60 && q.b < 60; });
    EXPECT_GT(ink, 100) << "the Chinese characters are drawn by the interface font";
    if (font)
      EXPECT_GT(hand, 150) << "the hand in its colours, beside the text";
    else
      EXPECT_EQ(hand, 0);
  }
}

}  // namespace

namespace {

// Pixels inside the turned shape are drawn, those of its bounding box outside it are not.
TEST(Renderer, TurnedShapesAndTextsAreDrawnTurned) {
  for (engine::render::Shape shape : {engine::render::Shape::Box, engine::render::Shape::RoundedBox}) {
    SCOPED_TRACE(static_cast<int>(shape));
    Picture p;
    ASSERT_TRUE(p.r);
    // A bar 160 x 20 about (100, 100), turned a quarter: it stands upright.
    DrawCmd& c = p.box({20, 90, 160, 20}, {0, 0, 1, 1});
    c.shape = shape;
    // The turn is about the rectangle's centre: x 20 to 180 and y 90 to 110 become x 90 to 110 and
    // y 20 to 180.
    c.angle = 90;
    p.draw();
    EXPECT_TRUE(blue(p.at(100, 40)));
    EXPECT_TRUE(blue(p.at(100, 160)));
    EXPECT_FALSE(blue(p.at(40, 100))) << "where the unturned bar would lie";
    EXPECT_FALSE(blue(p.at(160, 100)));
  }
  // A line of text turned upright: its ink runs down the middle, not across.
  Picture p;
  ASSERT_TRUE(p.r);
  DrawCmd& t = p.text({20, 80, 160, 40}, "一二三四五六", 24, {1, 1, 1, 1});
  // Kept to one line, so that after the turn the ink stays in a narrow upright band around x 100.
  t.wrap = false;
  t.angle = 90;
  p.draw();
  auto ink = [](Rgba q) { return q.r > 128; };
  EXPECT_GT(p.count({85, 20, 30, 160}, ink), 100);
  // These strips hold the two ends of the line as it would lie unturned.
  EXPECT_EQ(p.count({0, 85, 60, 30}, ink) + p.count({140, 85, 60, 30}, ink), 0);
}

TEST(Renderer, ATextIsCutAtItsClip) {
  Picture p;
  ASSERT_TRUE(p.r);
  DrawCmd& t = p.text({20, 20, 160, 160}, "一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十", 30, {1, 1, 1, 1});
  // Thirty characters at 30 px need far more room than 160 x 50, so there is something to cut. The
  // clip ends at y 70; the check for stray ink starts at 72.
  t.clip = {20, 20, 160, 50};
  p.draw();
  auto ink = [](Rgba q) { return q.r > 128; };
  EXPECT_GT(p.count({20, 20, 160, 50}, ink), 100);
  EXPECT_EQ(p.count({0, 72, kSize, kSize - 72}, ink), 0);
}

// After the first frame only what changed is drawn again; each picture must equal the same frame
// drawn whole by a fresh renderer, pixel for pixel.
TEST(Renderer, AFrameDrawnInPartIsTheFrameDrawnWhole) {
  Picture part;
  ASSERT_TRUE(part.r);
  // The steps below address these commands by position: 0 the room, 1 the person, 2 the
  // translucent box, 3 the counter, 4 the coin. Keep the order, with the coin last, because one
  // step removes it with pop_back.
  auto scene = [](Picture& p) {
    p.list.cmds.clear();
    // A room too large for the shape cache, drawn from its corner masks.
    DrawCmd& room = p.box({-300, 0, 480, 120}, {0.2f, 0.5f, 0.2f, 1});
    room.shape = engine::render::Shape::RoundedBox;
    room.outline = {0, 0, 0, 1};
    DrawCmd& person = p.box({30, 60, 20, 40}, {1, 0.5f, 0, 1});
    person.shape = engine::render::Shape::Person;
    person.outline = {0, 0, 0, 1};
    p.box({120, 20, 50, 50}, {0, 0, 1, 0.5f}).shape = engine::render::Shape::RoundedBox;
    p.text({0, 130, kSize, 40}, "金币 500", 24, {1, 1, 1, 1});
    DrawCmd& coin = p.box({150, 150, 30, 30}, {1, 0.8f, 0, 1});
    coin.shape = engine::render::Shape::Coin;
    coin.emoji = "🪙";
  };
  struct Step {
    const char* what;
    std::function<void(Picture&)> change;
  };
  // The steps add up: each changes the list the one before it left, so their order matters. The
  // second walk puts the person at x 168 to 188 and y 95 to 135, across the room's corner at (180,
  // 120).
  const Step steps[] = {
      {"nothing changes", [](Picture&) {}},
      {"a person walks", [](Picture& p) { p.list.cmds[1].rect.x += 7; }},
      {"and on, past the room's corner", [](Picture& p) { p.list.cmds[1].rect = {168, 95, 20, 40}; }},
      {"the counter counts", [](Picture& p) { p.list.cmds[3].text = "金币 1500"; }},
      {"a coin is picked up", [](Picture& p) { p.list.cmds.pop_back(); }},
      {"a pop-up opens", [](Picture& p) { p.box({40, 40, 120, 120}, {0.9f, 0.9f, 0.9f, 1}).shape = engine::render::Shape::RoundedBox; }},
      {"a bar turns", [](Picture& p) { p.box({60, 90, 80, 10}, {1, 0, 0, 1}).angle = 30; }},
      {"the background changes", [](Picture& p) { p.list.background = {0.3f, 0, 0, 1}; }},
  };
  // This first frame gives the later ones something to differ from.
  scene(part);
  part.draw();
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    s.change(part);
    part.draw();
    Picture whole;
    ASSERT_TRUE(whole.r);
    // The copy gives a new renderer the same commands without any of the earlier frames.
    whole.list = part.list;
    whole.r->setPartialRedraw(false);
    whole.draw();
    int differ = 0;
    for (int y = 0; y < kSize; ++y)
      for (int x = 0; x < kSize; ++x) differ += part.at(x, y) == whole.at(x, y) ? 0 : 1;
    EXPECT_EQ(differ, 0);
    // Equal pixels alone would also pass if everything were redrawn. The person's old and new
    // places together cover 27 x 40 of 200 x 200 pixels, under 3 percent, so a fifth leaves ample
    // room for margins.
    if (std::string(s.what) == "a person walks") EXPECT_LT(part.r->lastDrawnShare(), 0.2f) << "only around the person";
  }
}

TEST(Renderer, ASoftwareOpenGlIsToldFromAGpu) {
  struct Case {
    const char* glRenderer;
    bool software;
  };
  // LLVM appears in a software name and in a Radeon one, so that word alone decides nothing. An
  // empty name does not count as software.
  const Case cases[] = {
      {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
      {"softpipe", true},
      {"Mesa X11 Software Rasterizer", true},
      {"Gallium 0.4 on SWR", true},
      {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
      {"AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6, DRM 3.49)", false},
      {"NVIDIA GeForce GTX 1060/PCIe/SSE2", false},
      {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(engine::render::softwareOpenGl(c.glRenderer), c.software) << c.glRenderer;
}

// Without a graphics device the window goes straight to the software renderer, never loading
// an OpenGL that would only be a software one.
TEST(Renderer, AGraphicsDeviceIsToldByItsDeviceFiles) {
  struct Case {
    const char* what;
    std::vector<const char*> files;
    bool gpu;
  };
  const Case cases[] = {
      {"no device files (a container, a virtual display)", {}, false},
      {"a display controller without a render node", {"dri/card0"}, false},
      {"a render node", {"dri/card0", "dri/renderD128"}, true},
      {"NVIDIA's own driver", {"nvidia0", "nvidiactl"}, true},
  };
  // The process id keeps test runs going on at the same time out of each other's directory.
  const auto root = std::filesystem::temp_directory_path() / ("station-dev-" + std::to_string(::getpid()));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Files left from the case before would change the answer for this one.
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root);
    for (const char* f : c.files) {
      // Names such as dri/card0 need their subdirectory first; for nvidia0 the parent is the root
      // itself, which already exists.
      std::filesystem::create_directories((root / f).parent_path());
      // An ordinary one-byte file is enough, since the answer must come from the names found under
      // the given root.
      std::ofstream(root / f).put('\0');
    }
    EXPECT_EQ(engine::render::hasGpuDevice(root), c.gpu);
  }
  std::filesystem::remove_all(root);
}

}  // namespace

// The renderer's short cuts (the middle of an outline that the fill paints over is not filled,
// the background only where no opaque box lies, icons copied without the turning path, fills,
// corners, tinted icons and fading texts drawn by its own loops) give the very pixels SDL's
// general routines give.
TEST(Renderer, ItsShortCutsDrawWhatThePlainRoutinesDraw) {
  using engine::render::Shape;
  constexpr int kW = 520, kH = 420;
  const PixelRect screen{0, 0, kW, kH};
  // Returns a command by value, clipped to the whole picture and without an outline unless one is
  // given, so that cases can adjust a copy.
  auto cmd = [&](Shape shape, PixelRect at, Color fill, Color outline = Color::clear()) {
    DrawCmd c;
    c.shape = shape;
    c.rect = at;
    c.clip = screen;
    c.fill = fill;
    c.outline = outline;
    return c;
  };
  const Color black{0, 0, 0, 1};
  struct Case {
    const char* what;
    std::vector<DrawCmd> cmds;
  };
  DrawCmd clipped = cmd(Shape::RoundedBox, {30.4f, 60.6f, 460.2f, 300.7f}, {0.9f, 0.6f, 0.6f, 1}, black);
  // Cuts the room at its left, right and bottom, at fractional positions, while its top edge at
  // 60.6 stays inside the clip.
  clipped.clip = {50.5f, 20, 300.25f, 250.5f};
  DrawCmd icon = cmd(Shape::Coin, {200, 150, 90, 60}, {1, 0.8f, 0, 1});
  icon.emoji = "🪙";
  icon.tint = {1, 0.6f, 0.6f, 0.8f};
  DrawCmd corner = cmd(Shape::RoundedBox, {10, 10, 480, 120}, {0.2f, 0.4f, 0.9f, 1}, black);
  corner.corner = 24;
  DrawCmd fading = cmd(Shape::Box, {20, 330, 480, 60}, {1, 1, 0.8f, 0.45f});
  // Turns the box command into a text one; the fill's alpha of 0.45 becomes the fading of the
  // letters.
  fading.kind = CmdKind::Text;
  fading.text = "金币 1500 招店员";
  fading.textPx = 36;
  const Case cases[] = {
      {"floors with rooms on them, larger than the shape cache and partly off the picture",
       {cmd(Shape::Box, {-900.3f, 20.7f, 3000, 180.2f}, {0.8f, 0.75f, 0.7f, 1}),
        cmd(Shape::Box, {-900, 230, 3000, 180}, {0.7f, 0.75f, 0.8f, 1}),
        cmd(Shape::RoundedBox, {120.5f, 40.3f, 430.6f, 150.2f}, {1, 0.8f, 0.8f, 1}, {0.9f, 0.3f, 0.3f, 1}),
        cmd(Shape::RoundedBox, {-40, 250, 470, 140}, {0.8f, 1, 0.8f, 1}, {0.3f, 0.6f, 0.3f, 1}),
        cmd(Shape::Box, {60, 300, 100, 50}, {0.5f, 0.3f, 0.2f, 1}, black)}},
      {"translucent fills and outlines keep what lies under them",
       {cmd(Shape::Box, {0, 0, kW, 200}, {0.3f, 0.3f, 0.3f, 1}),
        cmd(Shape::RoundedBox, {20, 20, 450, 300}, {1, 1, 0.6f, 0.9f}, {0.2f, 0.2f, 0.9f, 0.9f}),
        cmd(Shape::Box, {100.5f, 100.5f, 200.25f, 60.75f}, {1, 1, 1, 0.23f}, {0, 0, 0, 0.5f}),
        cmd(Shape::Box, {300, 250, 180, 120}, {0.1f, 0.8f, 0.1f, 1}, {0, 0, 0, 0.4f})}},
      {"a room cut by its mask, a sliced corner, a tinted icon, a fading text", {clipped, corner, icon, fading}},
      {"a shade over the picture with many boxes drawn over it", [&] {
         std::vector<DrawCmd> cmds{cmd(Shape::RoundedBox, {-20, -20, 560, 460}, {0.9f, 0.8f, 0.7f, 1}),
                                   cmd(Shape::Box, {0, 0, kW, kH}, {0, 0, 0, 0.6f})};
         // Four columns and three rows: i = 5 is column 1, row 1, at (135.5, 150.25). The 100 x 90
         // boxes leave gaps between them where the shade must still show.
         for (int i = 0; i < 12; ++i)
           cmds.push_back(cmd(Shape::Box, {10.5f + (i % 4) * 125, 15.25f + (i / 4) * 135, 100, 90}, {0.3f, 0.1f * i, 0.5f, 1}));
         return cmds;
       }()},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    engine::World world;
    engine::Assets assets{engine::Assets::defaultRoot()};
    world.setAssets(&assets);
    std::unique_ptr<SdlRenderer> pictures[2];
    DrawList list;
    list.width = kW;
    list.height = kH;
    list.background = {0.1f, 0.2f, 0.3f, 1};
    list.cmds = k.cmds;
    // Picture 0 is drawn with the short cuts, picture 1 without them.
    for (int plain = 0; plain < 2; ++plain) {
      std::string error;
      pictures[plain] = SdlRenderer::offscreen(kW, kH, engine::render::interfaceFont(world), &error,
                                               engine::render::emojiFont(world));
      ASSERT_TRUE(pictures[plain]) << error;
      // Off for both, so that the short cuts are the only difference between the two pictures.
      pictures[plain]->setPartialRedraw(false);
      pictures[plain]->setShortcuts(plain == 0);
      pictures[plain]->draw(list);
    }
    int differ = 0;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) differ += pictures[0]->pixel(x, y) == pictures[1]->pixel(x, y) ? 0 : 1;
    EXPECT_EQ(differ, 0);
  }
}
