// The game in its window, without a display: SDL's dummy video driver and the software renderer
// draw real frames of the shipped scene into the window's own pixels (the offscreen driver would
// do as well, but it loads EGL, whose allocations at exit the leak checker reports). The tests
// read pixels where known things are and push SDL's own mouse and keyboard events through the
// window's event path.
#include <gtest/gtest.h>

#include <SDL.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <optional>
#include <set>
#include <thread>

#include "core/GameMain.h"
#include "core/HuoAllData.h"
#include "core/RewardedAdGate.h"
#include "core/UICanGoShowGuangGao.h"
#include "engine/assets.h"
#include "engine/platform/desktop_sdk.h"
#include "engine/prefs_store.h"
#include "engine/render/sdl/front_end.h"
#include "engine/scene_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_testing.h"
#include "engine/world.h"
#include "hud/NewUI_Start.h"
#include "minigame/LoadAllGameJevt.h"
#include "minigame/Player.h"
#include "support/scripted_player.h"
#include "support/temp_dir.h"

namespace {

using engine::render::DrawCmd;
using engine::render::FrontEnd;
using engine::render::Rgba;

bool near(Rgba p, engine::Color c, int tolerance = 10) {
  auto close = [&](uint8_t v, float f) { return std::abs(int(v) - int(f * 255 + 0.5f)) <= tolerance; };
  return close(p.r, c.r) && close(p.g, c.g) && close(p.b, c.b);
}

class Window : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_RENDER_DRIVER", "software", 1);
  }

  void SetUp() override { launch(); }
  void TearDown() override { quit(); }

  // A player past the intro comic, which would cover the hall on a first launch.
  void launch() {
    open();
    if (HuoAllData::ShowManHua() == 0) {
      // Past the comic and the tutorial: nothing covers the hall or the race.
      HuoAllData::ChangeManHua();
      for (int step = 1; step <= 7; ++step) HuoAllData::ChangeXinShou(step, 1);
      steps(1);
      open();
    }
  }
  void open() {
    quit();
    prefs = engine::PrefsStore::open(dir.path() / "prefs.sqlite");
    ASSERT_TRUE(prefs);
    engine::DesktopSdkSettings settings;
    settings.adSeconds = 0.2;
    engine::desktop_sdk::setup({.dataFolder = dir.path(), .settings = settings});
    GameMain::timeSite = "none";
    world = std::make_unique<engine::World>();
    world->setPrefs(prefs.get());
    world->setAssets(&assets);
    world->screen() = {540, 960};
    const engine::SceneEntry* scene = engine::SceneRegistry::get();
    ASSERT_TRUE(scene && scene->build);
    scene->build(*world);
    std::string error;
    FrontEnd::Options o;
    o.software = true;
    o.fitToDisplay = false;
    fe = FrontEnd::open(*world, o, &error);
    ASSERT_TRUE(fe) << error;
    steps(2);
  }
  void quit() {
    fe.reset();
    world.reset();
    prefs.reset();
    GameMain::timeSite.clear();
    engine::desktop_sdk::setup({});
  }

  void steps(int n) {
    for (int i = 0; i < n; ++i) {
      fe->pumpEvents();
      fe->step();
    }
    fe->drawFrame();
  }
  // Pushes an SDL event into the queue the window reads, the way a person's click arrives.
  void push(SDL_Event e) {
    e.common.timestamp = SDL_GetTicks();
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
  }
  void mouse(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.windowID = SDL_GetWindowID(fe->window());
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = x;
    e.button.y = y;
    push(e);
  }
  void click(float x, float y) {
    SDL_Event m{};
    m.type = SDL_MOUSEMOTION;
    m.motion.x = static_cast<int>(x);
    m.motion.y = static_cast<int>(y);
    push(m);
    mouse(SDL_MOUSEBUTTONDOWN, static_cast<int>(x), static_cast<int>(y));
    mouse(SDL_MOUSEBUTTONUP, static_cast<int>(x), static_cast<int>(y));
  }
  void key(SDL_Keycode k, Uint32 type = SDL_KEYDOWN) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = k;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    push(e);
  }
  // A widget's centre in window pixels (origin top-left).
  SDL_FPoint centreOf(const engine::GameObject& o) {
    engine::Rect r = engine::RectTransform::of(o)->screenRect();
    return {r.x + r.width / 2, static_cast<float>(world->screen().height) - (r.y + r.height / 2)};
  }
  Rgba pixel(float x, float y) {
    auto p = fe->renderer().pixel(static_cast<int>(x), static_cast<int>(y));
    EXPECT_TRUE(p);
    return p.value_or(Rgba{});
  }
  // Steps until the condition holds (the SDK calls back from its own thread), at most 3 s.
  template <class F>
  bool stepUntil(F done) {
    // Three seconds of real time (the ad dialog runs on it) and at least twenty simulated ones
    // (a race's loading and countdown), however slowly a loaded machine steps.
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    for (int frames = 0; !done() && (std::chrono::steady_clock::now() < until || frames < 1200); ++frames) {
      steps(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return done();
  }

  // A button on the game's interface, the way a panel adds one.
  engine::GameObject& addButton(const char* label, engine::Color colour, std::function<void()> onClick) {
    engine::GameObject* canvas = world->find("Canvas");
    engine::GameObject* main = canvas ? canvas->find("Main") : nullptr;
    EXPECT_TRUE(main);
    engine::GameObject& b = world->createObject("TestButton", main);
    auto& rt = b.addComponent<engine::RectTransform>();
    rt.setSizeDelta({240, 90});
    rt.setAnchoredPosition({0, -100});
    b.addComponent<engine::Image>().setColor(colour);
    b.addComponent<engine::Button>().onClick().add(std::move(onClick));
    engine::GameObject& t = world->createObject("Label", &b);
    t.addComponent<engine::RectTransform>().stretchToParent();
    auto& text = t.addComponent<engine::Text>();
    text.setText(label);
    text.setFontSize(40);
    text.setAlignment(engine::TextAnchor::MiddleCenter);
    text.setColor(engine::Color::white());
    return b;
  }

  // Each amount (a text named as given under its parent) is drawn right of its icon (the
  // sibling named amount + "Icon"), level with it, and legible on its parent's fill.
  void expectAmountsWithIcons(const std::vector<std::pair<std::string, std::string>>& amounts) {
    using engine::render::CmdKind;
    // The first command drawn for an object, of a kind or (icons: a shape or a colour glyph) any.
    auto drawn = [&](const std::string& path, std::optional<CmdKind> kind) -> const DrawCmd* {
      const engine::GameObject* o = engine::findByPath(*world, path);
      for (const auto& c : fe->drawList().cmds)
        if (o && c.source == o && (!kind || c.kind == *kind)) return &c;
      return nullptr;
    };
    auto luminance = [](engine::Color c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; };
    for (const auto& [parent, amount] : amounts) {
      SCOPED_TRACE(parent + "/" + amount);
      const DrawCmd* under = drawn(parent, CmdKind::Shape);
      const DrawCmd* icon = drawn(parent + "/" + amount + "Icon", std::nullopt);
      const DrawCmd* text = drawn(parent + "/" + amount, CmdKind::Text);
      ASSERT_NE(under, nullptr);
      ASSERT_NE(icon, nullptr);
      ASSERT_NE(text, nullptr);
      EXPECT_LT(icon->rect.x, text->rect.x) << "the icon stands before the amount";
      EXPECT_LT(std::abs((icon->rect.y + icon->rect.h / 2) - (text->rect.y + text->rect.h / 2)), 8.0f);
      EXPECT_GT(std::abs(luminance(text->fill) - luminance(under->fill)), 0.4f) << "legible where it stands";
    }
  }

  test_support::TempDir dir;
  engine::Assets assets{engine::Assets::defaultRoot()};
  std::unique_ptr<engine::PrefsStore> prefs;
  std::unique_ptr<engine::World> world;
  std::unique_ptr<FrontEnd> fe;
};

TEST_F(Window, TheShippedSceneIsDrawnThroughTheHallCameraWithItsLooks) {
  steps(120);
  const auto& list = fe->drawList();
  ASSERT_GT(list.sceneCommands, 20u) << "the hall's floors, rooms, people";
  EXPECT_EQ(fe->renderer().width(), 540);
  // Every opaque box of the scene that nothing drawn later covers shows its own colour.
  int checked = 0;
  for (size_t i = 0; i < list.sceneCommands && checked < 8; ++i) {
    const DrawCmd& c = list.cmds[i];
    if (c.kind != engine::render::CmdKind::Shape || c.shape != engine::render::Shape::Box || c.fill.a < 1) continue;
    float x = c.rect.x + c.rect.w * 0.3f, y = c.rect.y + c.rect.h * 0.7f;
    if (x < 0 || y < 0 || x >= 540 || y >= 960 || c.rect.w < 4 || c.rect.h < 4) continue;
    bool covered = false;
    for (size_t j = i + 1; j < list.cmds.size() && !covered; ++j) {
      const DrawCmd& d = list.cmds[j];
      const engine::render::PixelRect& r = d.rect;
      covered = x >= r.x - 4 && x <= r.x + r.w + 4 && y >= r.y - 4 && y <= r.y + r.h + 4;
    }
    if (covered) continue;
    EXPECT_TRUE(near(pixel(x, y), c.fill)) << c.source->path();
    ++checked;
  }
  EXPECT_GT(checked, 0);
}

TEST_F(Window, AClickOnAButtonReachesTheGameAndTheSave) {
  const int gold = HuoAllData::ShowGard();
  const engine::Color green{0.2f, 0.7f, 0.3f, 1};
  engine::GameObject& b = addButton("领取 100", green, [] { HuoAllData::ChangeGard(100, true); });
  steps(1);
  SDL_FPoint at = centreOf(b);
  // The button's colour near its corner, its white text somewhere across its middle.
  engine::Rect r = engine::RectTransform::of(b)->screenRect();
  EXPECT_TRUE(near(pixel(at.x - r.width * 0.45f, at.y - r.height * 0.4f), green));
  int white = 0;
  for (int x = static_cast<int>(-r.width / 2); x <= r.width / 2; ++x)
    if (near(pixel(at.x + x, at.y), engine::Color::white(), 40)) ++white;
  EXPECT_GT(white, 5) << "the label is drawn";

  // Steady frames lay out no text again: the label comes from the cache.
  const uint64_t made = fe->renderer().stats().textsRasterised;
  steps(30);
  EXPECT_EQ(fe->renderer().stats().textsRasterised, made);

  click(at.x, at.y);
  steps(3);
  EXPECT_EQ(HuoAllData::ShowGard(), gold + 100);
  // The frame's commit wrote it: another reader of the file sees it.
  auto reader = engine::PrefsStore::open(dir.path() / "prefs.sqlite");
  ASSERT_TRUE(reader);
  EXPECT_EQ(reader->getInt("M_ShowGard_"), gold + 100);

  // A press that slides off the button before the release is no click.
  mouse(SDL_MOUSEBUTTONDOWN, static_cast<int>(at.x), static_cast<int>(at.y));
  SDL_Event m{};
  m.type = SDL_MOUSEMOTION;
  m.motion.x = static_cast<int>(at.x);
  m.motion.y = static_cast<int>(at.y + 300);
  push(m);
  mouse(SDL_MOUSEBUTTONUP, static_cast<int>(at.x), static_cast<int>(at.y + 300));
  steps(4);
  EXPECT_EQ(HuoAllData::ShowGard(), gold + 100);
}

TEST_F(Window, TheToastsTextIsDrawnWithItsOutline) {
  ASSERT_TRUE(UICanGoShowGuangGao::ins);
  UICanGoShowGuangGao::ins->CanGoShow("网络连接失败");
  steps(15);  // sliding in (it hides itself when it arrives, after half a second)
  const engine::render::DrawCmd* text = nullptr;
  for (const auto& c : fe->drawList().cmds)
    if (c.kind == engine::render::CmdKind::Text && c.text == "网络连接失败") text = &c;
  ASSERT_NE(text, nullptr) << "the toast's text is in the frame";
  int white = 0, dark = 0;
  float y = text->rect.y + text->rect.h / 2;
  for (float x = text->rect.x; x < text->rect.x + text->rect.w; x += 1) {
    Rgba p = pixel(x, y);
    if (p.r > 220 && p.g > 220 && p.b > 220) ++white;
    if (p.r < 90 && p.g < 70) ++dark;
  }
  EXPECT_GT(white, 10);
  EXPECT_GT(dark, 10) << "the outline";
}

TEST_F(Window, RewardedAdsShowTheDialogAndItsButtonsDecide) {
  ASSERT_TRUE(GameMain::Ins && GameMain::Ins->GuangGaoKaiGuan);
  int rewards = 0;
  auto layout = engine::render::AdDialog::layout(540, 960);

  // Watched to the end: the reward comes half a second after the close.
  RequestRewardedAd({.featureKey = "double"}, [&] { ++rewards; });
  ASSERT_TRUE(stepUntil([&] { return fe->ads().isOpen(); }));
  steps(1);
  EXPECT_TRUE(near(pixel(layout.watch.x + 8, layout.watch.y + layout.watch.h / 2), {0.2f, 0.68f, 0.33f}));
  click(layout.watch.x + layout.watch.w / 2, layout.watch.y + layout.watch.h / 2);
  ASSERT_TRUE(stepUntil([&] { return rewards == 1; }));
  EXPECT_FALSE(fe->ads().isOpen());

  // Closed early: no reward; the game got no click from the dialog's buttons.
  RequestRewardedAd({.featureKey = "double"}, [&] { ++rewards; });
  ASSERT_TRUE(stepUntil([&] { return fe->ads().isOpen(); }));
  click(layout.close.x + layout.close.w / 2, layout.close.y + layout.close.h / 2);
  ASSERT_TRUE(stepUntil([&] { return !fe->ads().isOpen(); }));
  steps(90);
  EXPECT_EQ(rewards, 1);
}

TEST_F(Window, EscapeSavesAndEnds) {
  HuoAllData::ChangeGard(7, true);  // written, not yet committed
  const int gold = HuoAllData::ShowGard();
  key(SDLK_ESCAPE);
  fe->run(std::nullopt);  // returns at once: the escape is read in its first frame
  EXPECT_TRUE(fe->quitRequested());
  auto reader = engine::PrefsStore::open(dir.path() / "prefs.sqlite");
  EXPECT_EQ(reader->getInt("M_ShowGard_"), gold);

  // Closing the window ends it the same way.
  launch();
  SDL_Event close{};
  close.type = SDL_WINDOWEVENT;
  close.window.event = SDL_WINDOWEVENT_CLOSE;
  close.window.windowID = SDL_GetWindowID(fe->window());
  push(close);
  fe->run(std::nullopt);
  EXPECT_TRUE(fe->quitRequested());
}

TEST_F(Window, KeysDriveTheJoystickFingerAndResizingRefitsTheScreen) {
  key(SDLK_d);
  steps(2);
  const auto& touches = world->input().touches();
  ASSERT_EQ(touches.size(), 1u);
  EXPECT_EQ(touches[0].fingerId, engine::render::InputMapper::kJoystickFinger);
  EXPECT_TRUE(world->input().key("d"));
  key(SDLK_d, SDL_KEYUP);
  steps(2);
  EXPECT_TRUE(world->input().touches().empty());

  // With a joystick on the interface the drag starts at its centre.
  engine::GameObject& stick = world->createObject("Joystick", world->find("Canvas")->find("Main"));
  auto& rt = stick.addComponent<engine::RectTransform>();
  rt.setSizeDelta({160, 160});
  rt.setAnchoredPosition({-150, -350});
  steps(1);
  key(SDLK_LEFT);
  steps(1);
  ASSERT_EQ(world->input().touches().size(), 1u);
  engine::Rect r = rt.screenRect();
  EXPECT_NEAR(world->input().touches()[0].position.x, r.x + r.width / 2, 0.5f);
  EXPECT_NEAR(world->input().touches()[0].position.y, r.y + r.height / 2, 0.5f);
  key(SDLK_LEFT, SDL_KEYUP);
  steps(2);

  SDL_SetWindowSize(fe->window(), 600, 800);
  steps(2);
  EXPECT_EQ(world->screen().width, fe->renderer().width());
  EXPECT_EQ(fe->drawList().width, fe->renderer().width());
}

TEST_F(Window, TheRaceIsDrawnAndTheKeysWalkTheCharacter) {
  testing_support::setSavedLevel(1);
  ASSERT_TRUE(testing_support::enterMatch(*world));
  ASSERT_TRUE(stepUntil([] { return LoadAllGameJevt::ins && LoadAllGameJevt::ins->matchStarted(); }));
  steps(1);
  // The field through the game camera: trees, the two tracks, both characters and both trains.
  std::set<std::string> kinds;
  for (size_t i = 0; i < fe->drawList().sceneCommands; ++i)
    if (const auto* o = fe->drawList().cmds[i].source)
      for (const auto& c : o->components()) kinds.insert(c->typeName());
  for (const char* k : {"NewWoodData", "WoodMain", "WoodMainAI", "CeShiPlay", "AIGoScript", "TrainHand", "TrainHandAI"})
    EXPECT_TRUE(kinds.count(k)) << k << " is not drawn";

  // W held: the joystick drags up, and the character walks.
  CeShiPlay& player = *LoadAllGameJevt::ins->tmpCshOW.get();
  engine::Vec3 before = player.transform().position();
  key(SDLK_w);
  steps(30);
  key(SDLK_w, SDL_KEYUP);
  steps(2);
  EXPECT_GT(distance(player.transform().position(), before), 0.5f);
}

TEST_F(Window, AMissingFontIsNamedWithThePackageToInstall) {
  std::string error;
  FrontEnd::Options o;
  o.window = false;
  o.font = dir.path() / "no-such-font.ttc";
  auto none = FrontEnd::open(*world, o, &error);
  EXPECT_FALSE(none);
  EXPECT_NE(error.find("fonts-wqy-microhei"), std::string::npos) << error;
  EXPECT_NE(error.find("no-such-font.ttc"), std::string::npos) << error;
}

}  // namespace

namespace {

bool overlaps(const engine::render::PixelRect& a, const engine::render::PixelRect& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

}  // namespace

// The scripted player plays a race in the window; what it sees mid-race and on the win screen.
// With STATION_RACE_SHOTS set to a folder the two frames are written there as race.png and
// win.png (the pictures in minigame/README.md).
TEST_F(Window, ARaceInPlayAndItsWinScreenAsThePlayerSeesThem) {
  testing_support::setSavedLevel(6);
  auto plan = testing_support::plannedAbilities(*world, 6);
  testing_support::setAbilities(plan[0], plan[1], plan[2]);
  ASSERT_TRUE(testing_support::enterMatch(*world));
  // Level entry hides the hall's interface as the race comes in.
  if (NewUI_Start::Ins) NewUI_Start::Ins->gameObject().setActive(false);
  ASSERT_TRUE(stepUntil([] { return LoadAllGameJevt::ins && LoadAllGameJevt::ins->matchStarted(); }));
  // Plays until done, then lifts the thumb (the stick, drawn where the thumb is, would hide the
  // character) and draws the frame.
  auto play = [&](auto done) {
    testing_support::ScriptedPlayer player(*world);
    // The scripted player's thumb is the world's input itself, past the window's mapping.
    for (int f = 0; f < 60 * 90 && !done(); ++f) {
      player.act();
      world->step();
    }
    world->input().releaseMouse(0);
    world->step();
    fe->drawFrame();
    return done();
  };
  const char* shots = std::getenv("STATION_RACE_SHOTS");
  auto save = [&](const char* name) {
    if (!shots) return;
    std::string error;
    EXPECT_TRUE(fe->renderer().savePng(std::filesystem::path(shots) / name, &error)) << error;
  };

  // Mid-race: the trains stand on their own tracks, clear of every tree.
  ASSERT_TRUE(play([] { return GameMain::Ins->CanShowPlayering >= 0.4f; }));
  std::vector<const DrawCmd*> trains, trees;
  for (size_t i = 0; i < fe->drawList().sceneCommands; ++i) {
    const DrawCmd& c = fe->drawList().cmds[i];
    if (!c.source || c.kind != engine::render::CmdKind::Shape) continue;
    for (const auto& comp : c.source->components()) {
      std::string t = comp->typeName();
      if (t == "TrainHand" || t == "TrainHandAI" || t == "TrainBox" || t == "TrainBoxAI") trains.push_back(&c);
      if (t == "NewTreeData") trees.push_back(&c);
    }
  }
  ASSERT_GE(trains.size(), 4u) << "both heads and their carriages";
  ASSERT_FALSE(trees.empty());
  for (const DrawCmd* t : trains) {
    EXPECT_LT(t->rect.w, t->rect.h * 1.5f) << t->source->name() << " lies across its track";
    for (const DrawCmd* tree : trees)
      EXPECT_FALSE(overlaps(t->rect, tree->rect)) << t->source->name() << " covers " << tree->source->name();
  }
  save("race.png");

  // The win screen: each amount beside its currency's icon, in a colour that stands out from
  // what it stands on; the fragments picked up in the match (one of each kind here) too.
  AllNumberToLoad::ins->numberToJuSe = 1;
  AllNumberToLoad::ins->numberToChuJi = 1;
  AllNumberToLoad::ins->numberToGaoJi = 1;
  ASSERT_TRUE(play([&] { return engine::findByPath(*world, "GameScene/Canvas/Main/WindowUI/UIOverWin/Panel/Collect"); }))
      << "lost: " << (engine::findByPath(*world, "GameScene/Canvas/Main/WindowUI/UIOverLose") != nullptr);
  steps(30);
  const std::string win = "GameScene/Canvas/Main/WindowUI/UIOverWin/Panel";
  expectAmountsWithIcons({{win, "Gold"}, {win, "Wood"}, {win + "/Fragments", "Juse"}, {win + "/Fragments", "ChuJi"},
                          {win + "/Fragments", "GaoJi"}});
  save("win.png");
}

TEST_F(Window, TheLossScreenShowsEachAmountBesideItsCurrencysIcon) {
  testing_support::setSavedLevel(1);
  ASSERT_TRUE(testing_support::enterMatch(*world));
  for (int f = 0; f < 60 * 120 && !engine::findByPath(*world, "GameScene/Canvas/Main/WindowUI/UIOverLose/Panel/Collect");
       ++f)
    world->step();  // a player who does nothing
  steps(30);
  const std::string lose = "GameScene/Canvas/Main/WindowUI/UIOverLose/Panel";
  ASSERT_TRUE(engine::findByPath(*world, lose));
  expectAmountsWithIcons({{lose, "Gold"}, {lose, "Wood"}});
}
