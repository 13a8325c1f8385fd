#include "support/new_player.h"

#include <sqlite3.h>

#include <algorithm>
#include <optional>

#include "core/GameMain.h"
#include "core/HuoAllData.h"
#include "engine/camera.h"
#include "engine/physics.h"
#include "engine/render/draw_list.h"
#include "engine/scene_registry.h"
#include "engine/ui/event_system.h"
#include "engine/ui/ui_testing.h"
#include "framework/ui_mgr.h"
#include "hall/AllRoomMain.h"
#include "hall/DianJIMain.h"
#include "hall/NpcGetOutToShow.h"
#include "hall/OutMoney.h"
#include "minigame/EndScreens.h"
#include "minigame/LoadAllGameJevt.h"
#include "support/scripted_player.h"

namespace testing_support {

namespace {

constexpr const char* kMain = "GameScene/Canvas/Main/";
constexpr const char* kHud = "WindowUI/UIStrot/";
constexpr const char* kNext = "SpeakImage/ShowNext";
constexpr const char* kStepFourNext = "SpeakImage/ExcelPanel";

std::string stepRoot(int step) { return "DisplayUI/XinSHouYinDao" + std::to_string(step); }
std::string hud(const std::string& p) { return kHud + p; }

// The tickets the next level asks for, from its row of the level table (the level panel shows it).
int ticketsForNextLevel() {
  GameMain* gm = GameMain::Ins;
  const int level = HuoAllData::ShowLeves();
  if (!gm || level < 1 || static_cast<size_t>(level) > gm->tmpShowGKJinDu.dataArray.size()) return 1 << 30;
  return gm->tmpShowGKJinDu.dataArray[static_cast<size_t>(level - 1)].Ticket;
}

}  // namespace

// --- the game ---

NewPlayerGame::NewPlayerGame(const std::filesystem::path& dir) : dataDir(dir) {
  std::filesystem::create_directories(dataDir);
  prefs = engine::PrefsStore::open(dataDir / "prefs.sqlite");
}

NewPlayerGame::~NewPlayerGame() { quit(); }

void NewPlayerGame::launch() {
  quit();
  engine::WorldOptions options;
  options.sources = clock.sources();
  world = std::make_unique<engine::World>(options);
  world->screen() = {1080, 1920};
  world->setPrefs(prefs.get());
  world->setAssets(&assets);
  GameMain::timeSite = "none";
  // The game's own scene, as the station program builds it.
  engine::SceneRegistry::get()->build(*world);
  step();
}

void NewPlayerGame::quit() {
  world.reset();
  GameMain::timeSite.clear();
}

void NewPlayerGame::step(int frames) {
  for (int i = 0; i < frames; ++i) {
    clock.advance(world->clock().fixedStep);
    world->step();
  }
}

bool NewPlayerGame::copySave(const std::filesystem::path& toDir) {
  if (!prefs || !prefs->commit()) return false;
  std::filesystem::create_directories(toDir);
  // SQLite's online backup: a consistent copy of the store, its write-ahead log included.
  sqlite3* from = nullptr;
  sqlite3* to = nullptr;
  bool ok = sqlite3_open_v2(prefs->file().c_str(), &from, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
            sqlite3_open((toDir / "prefs.sqlite").c_str(), &to) == SQLITE_OK;
  if (ok) {
    sqlite3_backup* b = sqlite3_backup_init(to, "main", from, "main");
    ok = b && sqlite3_backup_step(b, -1) == SQLITE_DONE;
    if (b) sqlite3_backup_finish(b);
  }
  sqlite3_close(from);
  sqlite3_close(to);
  return ok;
}

// --- the player ---

Pace personPace() {
  Pace p;
  p.reactSeconds = 0.3;
  p.readSecondsPerChar = 0.06;
  p.letGoShare = 1.0 / 3.0;
  p.loseFirstRace = true;
  p.watchPointers = true;
  p.seed = 31;
  return p;
}

NewPlayer::NewPlayer(NewPlayerGame& game, Pace pace) : game_(game), pace_(pace), rng_(pace.seed) {}

void NewPlayer::react(double extraSeconds) {
  if (pace_.reactSeconds > 0 || extraSeconds > 0) {
    // A person takes between one and two reaction times, and reads what it reads.
    std::uniform_real_distribution<double> jitter(0, pace_.reactSeconds);
    const double wait = pace_.reactSeconds + jitter(rng_) + extraSeconds;
    const double from = lastAction_ < 0 ? game_.world->time() : lastAction_;
    while (game_.world->time() < from + wait) frame();
  }
  const double now = game_.world->time();
  if (lastAction_ >= 0 && (actions_ == 1 || now - lastAction_ < quickest_)) quickest_ = now - lastAction_;
  lastAction_ = now;
  ++actions_;
}

void NewPlayer::frames(int n) {
  for (int i = 0; i < n; ++i) frame();
}

void NewPlayer::frame() {
  game_.step();
  if (pace_.watchPointers && game_.world->frame() % 15 == 0) watchPointers();
}

namespace {
// The pointers and hands of the step panels, and the HUD masks with the step each belongs to.
constexpr const char* kStepPointers[] = {"OneHand", "TwoHand", "OneShowPeo", "OneShowPeo2", "OneShowPeo3",
                                         "ShowADDSSS", "ShowADDSSS2", "HandOne", "CANgO"};
struct MaskOwner {
  const char* name;
  int step;
};
constexpr MaskOwner kMasks[] = {{"NewXinShow", 2}, {"NewXinShow4", 4}, {"NewXinShow4_1", 4}, {"NewXinShow5", 5}, {"NewXinShow6", 6}};

// The step a drawn object points for, and the pointer's name; 0 when it is no tutorial pointer.
int pointerStep(const engine::GameObject* o, std::string& name) {
  const engine::GameObject* pointer = nullptr;
  for (const engine::GameObject* p = o; p; p = p->parent()) {
    for (const MaskOwner& m : kMasks)
      if (p->name() == m.name) {
        name = m.name;
        return m.step;
      }
    for (const char* n : kStepPointers)
      if (p->name() == n) pointer = p;
    const std::string& panel = p->name();
    if (pointer && panel.rfind("XinSHouYinDao", 0) == 0 && panel.size() == 14) {
      name = pointer->name();
      return panel[13] - '0';
    }
  }
  return 0;
}
}  // namespace

void NewPlayer::watchPointers() {
  static engine::render::DrawListBuilder builder;
  static engine::render::DrawList list;
  builder.build(*game_.world, list);
  ++framesWatched_;
  for (const engine::render::DrawCmd& cmd : list.cmds) {
    std::string name;
    const int step = cmd.source ? pointerStep(cmd.source, name) : 0;
    if (step == 0 || HuoAllData::ShowXinShou(step) == 0) continue;
    // Step 1's hands belong to its five seconds of hand-over to step 2.
    if (step == 1 && HuoAllData::ShowXinShou(2) == -1) continue;
    const std::string fault = "step " + std::to_string(step) + " pointer " + name;
    bool known = false;
    for (const std::string& f : pointerFaults_) known = known || f.rfind(fault + " ", 0) == 0;
    if (!known) pointerFaults_.push_back(fault + " at minute " + std::to_string(game_.minutes()));
  }
}

const char* milestoneName(Milestone m) {
  switch (m) {
    case Milestone::ComicSeen: return "comic seen";
    case Milestone::StepOne: return "tutorial step 1 (greeting)";
    case Milestone::StepTwo: return "tutorial step 2 (the railway)";
    case Milestone::StepThree: return "tutorial step 3 (the race's controls)";
    case Milestone::FirstRaceWon: return "first race won";
    case Milestone::BackInTheHall: return "end screen back to the hall";
    case Milestone::StepFour: return "tutorial step 4 (promotion, next race)";
    case Milestone::StepFive: return "tutorial step 5 (ticket hall upgraded)";
    case Milestone::FirstShopBuilt: return "first shop built (snack shop)";
    case Milestone::StepSix: return "tutorial step 6 (first clerk hired)";
    case Milestone::HourPlayed: return "an hour played";
  }
  return "?";
}

void NewPlayer::reach(Milestone m) {
  Reached r{m, game_.minutes()};
  reached_.push_back(r);
  if (onMilestone_) onMilestone_(r);
}

bool NewPlayer::press(const std::string& path) {
  react();
  std::string why;
  const bool ok = engine::pressButton(*game_.world, kMain + path, &why);
  if (!ok) stuck_ = "could not press " + path + ": " + why;
  frame();
  return ok;
}

bool NewPlayer::pressWhenReady(const std::string& path, double seconds) {
  // A panel that slides in takes its presses once it is in place: try again every tenth of a
  // second, as a finger would.
  const double until = game_.world->time() + seconds;
  react();
  while (true) {
    std::string why;
    if (engine::findByPath(*game_.world, kMain + path) &&
        engine::pressButton(*game_.world, kMain + path, &why)) {
      frame();
      return true;
    }
    if (game_.world->time() >= until) {
      stuck_ = "could not press " + path + ": " + why;
      return false;
    }
    for (int i = 0; i < 6; ++i) frame();
  }
}

bool NewPlayer::shown(const std::string& path) const {
  engine::GameObject* o = engine::findByPath(*game_.world, kMain + path);
  return o && o->activeInHierarchy();
}

bool NewPlayer::stepOpen(int step) const { return shown(stepRoot(step)); }

bool NewPlayer::hudShown() const { return shown("WindowUI/UIStrot"); }

// A short still click at a screen point, through the input as a finger makes it.
namespace {
void click(NewPlayerGame& g, engine::Vec2 at) {
  engine::Input& in = g.world->input();
  in.setMousePosition(at);
  in.pressMouse(0);
  g.step();
  in.releaseMouse(0);
  g.step();
}

// Where the hall camera shows a hall point, when it is on screen and no interface takes the tap.
std::optional<engine::Vec2> hallPoint(engine::World& world, engine::Vec3 at) {
  engine::Camera* cam = engine::Camera::main(world);
  if (!cam) return std::nullopt;
  const engine::Vec3 p = cam->worldToScreenPoint(at);
  if (p.x < 1 || p.y < 1 || p.x > world.screen().width - 1 || p.y > world.screen().height - 1) return std::nullopt;
  const auto* events = world.findService<engine::EventSystem>();
  if (events && events->enabled() && events->topmostAt({p.x, p.y})) return std::nullopt;
  return engine::Vec2{p.x, p.y};
}
}  // namespace

bool NewPlayer::tapHall(int tapId) {
  AllRoomMain* hall = AllRoomMain::ins;
  if (!hall) return false;
  engine::GameObject* target = nullptr;
  for (DianJIMain* d : hall->gameObject().getComponentsInChildren<DianJIMain>())
    if (static_cast<int>(d->tmpMetTag) == tapId && d->gameObject().activeInHierarchy()) target = &d->gameObject();
  if (!target) {
    stuck_ = "no hall object " + std::to_string(tapId) + " to tap";
    return false;
  }
  engine::World& w = *game_.world;
  const engine::Vec2 centre{w.screen().width * 0.5f, w.screen().height * 0.5f};
  for (int attempt = 0; attempt < 8; ++attempt) {
    react();
    if (auto at = hallPoint(w, target->transform().position())) {
      click(game_, *at);
      return true;
    }
    // Out of view (or under a button): drag the hall so that it comes towards the middle.
    engine::Camera* cam = engine::Camera::main(w);
    if (!cam) break;
    const engine::Vec3 p = cam->worldToScreenPoint(target->transform().position());
    engine::Vec2 move = centre - engine::Vec2{p.x, p.y};
    const float most = w.screen().width * 0.4f;
    if (const float len = move.length(); len > most) move = move * (most / len);
    const engine::Vec2 from = centre - move * 0.5f;
    engine::Input& in = w.input();
    in.setMousePosition(from);
    in.pressMouse(0);
    game_.step();
    for (int i = 1; i <= 15; ++i) {
      in.setMousePosition(from + move * (static_cast<float>(i) / 15.0f));
      game_.step();
    }
    in.releaseMouse(0);
    for (int i = 0; i < 20; ++i) frame();  // the camera eases after the finger
  }
  stuck_ = "hall object " + std::to_string(tapId) + " is not where a finger can tap it";
  return false;
}

void NewPlayer::tapCoins() {
  NpcGetOutToShow* flow = AllRoomMain::ins ? AllRoomMain::ins->tmpMeShowNPC.get() : nullptr;
  if (!flow || !hudShown() || (LoadAllGameJevt::ins && LoadAllGameJevt::ins->matchBuilt())) return;
  // Only coins the hall lets a finger take: after step 4, and not while step 5 or 6 points
  // elsewhere.
  if (HuoAllData::ShowXinShou(4) != 1 || HuoAllData::ShowXinShou(5) == 0 || HuoAllData::ShowXinShou(6) == 0) return;
  // A person's finger is not quicker than its reactions.
  if (pace_.reactSeconds > 0 && lastAction_ >= 0 && game_.world->time() - lastAction_ < 2 * pace_.reactSeconds) return;
  const std::vector<engine::Ref<OutMoney>> coins = flow->tmpAllMoney;
  for (const auto& ref : coins) {
    OutMoney* c = ref.get();
    if (!c || c->collected() || !c->landed()) continue;
    auto at = hallPoint(*game_.world, c->transform().position());
    if (!at) continue;
    // The coin must be what the finger lands on (the camera's ray hits it first), not a shop or
    // a passenger in front of it.
    engine::Camera* cam = engine::Camera::main(*game_.world);
    auto hit = game_.world->service<engine::Physics>().raycast(cam->screenPointToRay(*at));
    bool onTheCoin = false;
    for (engine::Transform* t = hit && hit->gameObject() ? &hit->gameObject()->transform() : nullptr; t; t = t->parent())
      if (t == &c->transform()) onTheCoin = true;
    if (!onTheCoin) continue;
    {
      react();
      click(game_, *at);
      if (ref.get() == nullptr || ref->collected()) ++coins_;
      return;  // one tap at a time, as a finger does
    }
  }
}

bool NewPlayer::waitFor(const std::function<bool()>& test, double seconds, const std::string& what, bool collect) {
  const double until = std::min(game_.world->time() + seconds, limit_ * 60);
  while (!test()) {
    if (game_.world->time() >= until) {
      std::string states;
      for (int step = 1; step <= 7; ++step) states += std::to_string(HuoAllData::ShowXinShou(step)) + (step < 7 ? "," : "");
      stuck_ = "waited in vain for " + what + " (minute " + std::to_string(game_.minutes()) + "; tutorial steps " +
               states + ")";
      return false;
    }
    if (collect) tapCoins();
    frame();
  }
  return true;
}

bool NewPlayer::pressStep(int step, const char* button, int times) {
  // A player reads the bubble before pressing on.
  const std::string text = std::string(kMain) + stepRoot(step) + "/SpeakImage/ShowSpeak";
  auto saysSomething = [&] {
    engine::GameObject* o = engine::findByPath(*game_.world, text);
    return o && o->activeInHierarchy() && !engine::textAt(*game_.world, text).value_or("").empty();
  };
  if (!waitFor(saysSomething, 5, "step " + std::to_string(step) + "'s bubble", false)) return false;
  for (int i = 0; i < times; ++i) {
    if (!waitFor([&] { return shown(stepRoot(step) + "/" + button); }, 5, "step " + std::to_string(step) + "'s button", false))
      return false;
    if (pace_.readSecondsPerChar > 0) {
      // Reading the line on the bubble (its characters, not its bytes) before the press.
      const std::string line = engine::textAt(*game_.world, text).value_or("");
      const auto chars = std::count_if(line.begin(), line.end(), [](char c) { return (c & 0xC0) != 0x80; });
      react(static_cast<double>(chars) * pace_.readSecondsPerChar);
    }
    if (!press(stepRoot(step) + "/" + button)) return false;
  }
  return true;
}

bool NewPlayer::raceToTheEnd(bool& won) {
  // A race once begun is played to its end screen, even past the hour.
  const double hour = limit_;
  limit_ = std::max(limit_, game_.minutes() + 15);
  struct Restore {
    double& limit;
    double value;
    ~Restore() { limit = value; }
  } restore{limit_, hour};
  // A person made to lose its first race stands watching it.
  const bool watching = pace_.loseFirstRace && !racedOnce_;
  racedOnce_ = true;
  ScriptedPlayer thumb(*game_.world, watching);
  auto* panels = GameMain::Ins ? GameMain::Ins->UIMgr.get() : nullptr;
  const double until = std::min(game_.world->time() + 600, limit_ * 60);
  while (game_.world->time() < until) {
    // The race's tutorial talks before the countdown.
    if (stepOpen(3)) {
      if (!pressStep(3, kNext, 4)) return false;
      reach(Milestone::StepThree);
    }
    if (pace_.reactSeconds <= 0) {
      thumb.act();
    } else if (game_.world->time() - lastAction_ >= pace_.reactSeconds) {
      // A decision every reaction time or so: now and then the thumb lets go instead.
      std::uniform_real_distribution<double> chance(0, 1);
      if (chance(rng_) < 0.3) {
        react();
        ++decisions_;
        if (chance(rng_) < pace_.letGoShare) {
          thumb.letGo();
          ++letGo_;
        } else {
          thumb.act();
        }
      }
    }
    frame();
    if (panels && panels->GetUIByPath(UIOver::kPath)) {
      won = true;
      break;
    }
    if (panels && panels->GetUIByPath(UIOverLose::kPath)) {
      won = false;
      break;
    }
  }
  game_.world->input().releaseMouse(0);
  frame();
  if (!won && races_ == 0 && !firstRaceWon_) firstRaceLost_ = true;
  if (won && !firstRaceWon_) {
    firstRaceWon_ = true;
    reach(Milestone::FirstRaceWon);
  }
  const char* collect = won ? "WindowUI/UIOverWin/Panel/Collect" : "WindowUI/UIOverLose/Panel/Collect";
  if (!waitFor([&] { return shown(collect); }, 10, "the end screen", false)) return false;
  if (!pressWhenReady(collect)) return false;
  return waitFor([&] { return hudShown(); }, 5, "the hall HUD after the race", false);
}

void NewPlayer::stayInTheHall(double seconds) {
  const double hour = limit_;
  limit_ = std::max(limit_, game_.minutes() + seconds / 60 + 1);
  waitFor([] { return false; }, seconds, "nothing");
  stuck_.clear();
  limit_ = hour;
}

bool NewPlayer::play(double maxMinutes, const std::function<void(const Reached&)>& onMilestone, int stopAt) {
  limit_ = maxMinutes;
  onMilestone_ = onMilestone;
  auto done = [&](Milestone m) { return static_cast<int>(m) >= stopAt; };
  game_.launch();

  // The comic: each press shows a panel, then turns the page; the last page opens the hall.
  while (!hudShown()) {
    bool pressed = false;
    for (int page = 1; page <= 4 && !pressed; ++page) {
      const std::string tap = "WindowUI/UI_ManHua/Page" + std::to_string(page) + "/Tap";
      if (shown(tap)) pressed = press(tap);
    }
    if (!pressed && !waitFor([&] { return hudShown(); }, 1, "the comic or the hall", false)) return false;
  }
  reach(Milestone::ComicSeen);
  if (done(Milestone::ComicSeen)) return true;

  // Step 1: two presses; step 2 comes five seconds later.
  if (!waitFor([&] { return stepOpen(1); }, 5, "tutorial step 1", false) || !pressStep(1, kNext, 2)) return false;
  reach(Milestone::StepOne);
  if (done(Milestone::StepOne)) return true;
  if (!waitFor([&] { return stepOpen(2); }, 10, "tutorial step 2", false) || !pressStep(2, kNext, 2)) return false;

  // The railway button under the mask's hole, then Play: the first race.
  if (!press(hud("Left/B_TieLu"))) return false;
  if (!waitFor([&] { return shown(hud("ToPlay/ToShow/Window/ToPlay")); }, 2, "the level panel", false)) return false;
  frames(2);
  if (!pressWhenReady(hud("ToPlay/ToShow/Window/ToPlay"))) return false;
  reach(Milestone::StepTwo);
  if (done(Milestone::StepTwo)) return true;
  bool won = false;
  if (!raceToTheEnd(won)) return false;
  // Won or lost, the end screen leads back to the hall and step 4.
  ++races_;
  if (won) ++wins_;
  reach(Milestone::BackInTheHall);
  if (done(Milestone::BackInTheHall)) return true;

  // Step 4: three lines, the promotion button, two lines, the railway, and Play once the tickets
  // for the next level are in.
  if (!waitFor([&] { return stepOpen(4); }, 5, "tutorial step 4", false) || !pressStep(4, kStepFourNext, 3)) return false;
  if (!press(hud("XuanChuan/CanGoShow")) || !pressStep(4, kStepFourNext, 2)) return false;
  if (!press(hud("Left/B_TieLu"))) return false;
  if (!waitFor([&] { return HuoAllData::ShowChePiao() >= ticketsForNextLevel(); }, 600, "the tickets for level 2", false))
    return false;
  frames(2);
  if (!pressWhenReady(hud("ToPlay/ToShow/Window/ToPlay"))) return false;
  reach(Milestone::StepFour);
  if (done(Milestone::StepFour)) return true;
  if (!raceToTheEnd(won)) return false;
  ++races_;
  if (won) ++wins_;

  // Step 5 comes with a ticket once the ticket hall's upgrade is affordable; more races pay the
  // wood it asks for.
  const auto ticketHall = GameMain::Ins->tmpShowPiaoConfig.dataArray.at(0);
  while (!stepOpen(5)) {
    const int needed = ticketsForNextLevel();
    if (HuoAllData::ShowWood() < ticketHall.Wood && HuoAllData::ShowChePiao() >= needed && HuoAllData::ShowLeves() > 0) {
      if (!press(hud("Left/B_TieLu"))) return false;
      frames(2);
      if (!pressWhenReady(hud("ToPlay/ToShow/Window/ToPlay")) || !raceToTheEnd(won)) return false;
      ++races_;
      if (won) ++wins_;
      continue;
    }
    auto raceForWood = [&] { return HuoAllData::ShowWood() < ticketHall.Wood && HuoAllData::ShowChePiao() >= needed; };
    if (!waitFor([&] { return stepOpen(5) || raceForWood(); }, 60, "tutorial step 5")) {
      if (game_.minutes() >= limit_) return false;
      stuck_.clear();
    }
  }
  if (!pressStep(5, kNext, 1) || !tapHall(static_cast<int>(AllDFianji::购票厅))) return false;
  if (!pressStep(5, kNext, 3)) return false;
  if (!waitFor([&] { return shown(hud("NewXinShow5")); }, 2, "the ticket hall's highlight", false)) return false;
  if (!pressWhenReady(hud("DianPuAll/GouPiaoTing/Panel/Buy"))) return false;
  frames(30);
  if (!pressWhenReady(hud("DianPuAll/GouPiaoTing/Panel/Close"))) return false;
  frames(60);  // the panel slides away and the hall camera is free again
  reach(Milestone::StepFive);
  if (done(Milestone::StepFive)) return true;

  // The snack shop, built once its fit-out and its first clerk are both affordable (the costs its
  // two pages show).
  GameMain* gm = GameMain::Ins;
  const int shopCost = gm->tmpShowXiaoMaiDian.dataArray.at(0).Gold + gm->tmpShowXiaoMaiDianPeo.dataArray.at(0).Gold;
  if (!waitFor([&] { return HuoAllData::ShowGard() >= shopCost; }, 3600, "gold for the snack shop")) return false;
  if (!tapHall(static_cast<int>(AllDFianji::小卖店))) return false;
  const std::string shop = hud("DianPuAll/XiaoMaiDian/Panel/");
  if (!waitFor([&] { return shown(shop + "DianPu/Buy/Button"); }, 3, "the snack shop's panel", false)) return false;
  frames(30);  // the panel slides in
  if (!pressWhenReady(shop + "DianPu/Buy/Button")) return false;
  reach(Milestone::FirstShopBuilt);
  if (done(Milestone::FirstShopBuilt)) return true;

  // Step 6: three lines, the snack shop tapped, then the staff tab and the hire under the hole.
  if (!waitFor([&] { return stepOpen(6); }, 5, "tutorial step 6", false) || !pressStep(6, kNext, 3)) return false;
  frames(30);  // the hall camera takes taps again
  if (!tapHall(static_cast<int>(AllDFianji::小卖店))) return false;
  if (!waitFor([&] { return shown(hud("NewXinShow6")); }, 3, "the staff highlight", false)) return false;
  frames(30);
  if (!pressWhenReady(shop + "DianPu/Tabs/ToDianYuan") || !pressWhenReady(shop + "DianYuan/Hire/Button")) return false;
  reach(Milestone::StepSix);
  frames(30);
  if (!pressWhenReady(shop + "Close")) return false;
  if (done(Milestone::StepSix)) return true;

  // The rest of the hour: coins collected as they land, and a race whenever the tickets allow.
  while (game_.minutes() < limit_) {
    const int needed = ticketsForNextLevel();
    // No race is begun in the last minutes: it would run past the hour.
    auto canRace = [&] {
      return HuoAllData::ShowLeves() > 0 && HuoAllData::ShowChePiao() >= needed && game_.minutes() < limit_ - 3;
    };
    if (canRace()) {
      if (!pressWhenReady(hud("Left/B_TieLu"))) return false;
      frames(2);
      if (!pressWhenReady(hud("ToPlay/ToShow/Window/ToPlay")) || !raceToTheEnd(won)) return false;
      ++races_;
      if (won) ++wins_;
      continue;
    }
    waitFor(canRace, 30, "tickets");
    stuck_.clear();
  }
  reach(Milestone::HourPlayed);
  return true;
}

}  // namespace testing_support
