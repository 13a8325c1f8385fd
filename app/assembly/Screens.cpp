/*
 * Builds a catalogue of named screens, each with two closures: one writes balances and levels into
 * a save, the other plays a list of acts against a running world. Building the catalogue touches
 * nothing in the game; prepareSave runs the first closure on a built first launch, and open runs
 * the second on the next launch. Acts go through Player or straight to objects of the hall and the
 * HUD, and each is followed by a wait that steps the world, so that what it opened is there for
 * the next. The first reason returned ends the sequence.
 */
#include "app/assembly/Screens.h"

#include <fmt/core.h>

#include "core/HuoAllData.h"
#include "engine/camera.h"
#include "engine/object.h"
#include "engine/ui/ui_testing.h"
#include "engine/world.h"
#include "hall/AllRoomMain.h"
#include "hall/CameraCanGo.h"
#include "hall/DianJIMain.h"
#include "hall/NpcGetOutToShow.h"
#include "core/GameMain.h"
#include "hud/NewUI_Start.h"
#include "panels/NewUI_TanChuang.h"

namespace screens {

namespace {

using H = HuoAllData;
constexpr std::string_view kHud = "GameScene/Canvas/Main/WindowUI/UIStrot/";

// The Change calls take a difference, so each is given the wanted amount less what is held: with
// 800 gold held, a wanted 12000 passes 11200.
void balances(int gold, int wood, int tickets, int diamonds) {
  H::ChangeGard(gold - H::ShowGard(), true);
  H::ChangeWood(wood - H::ShowWood(), true);
  H::ChangeChePiao(tickets - H::ShowChePiao(), true);
  H::ChangeZuanShi(diamonds - H::ShowZuanShi(), true);
}

// Moves a level up call by call and never down: a target at or below the present level changes
// nothing. The limit of 64 calls ends the loop if change stops having an effect.
void raise(int (*show)(), void (*change)(), int level) {
  for (int guard = 0; show() < level && guard < 64; ++guard) change();
}

// A player some way into the game: every feature button shown, money to spend, two shops open.
void midGame() {
  balances(12000, 300, 30, 20);
  raise(H::ShowKFCLevel, H::ChangeKFCLevel, 5);
  raise(H::ShowXMDPuLevel, H::ChangeXMDLevel, 3);
}

// A sequence of presses and waits; the first press that fails ends it with its reason.
struct Act {
  // The kind decides which of the fields below is read; seconds applies to every kind, as the wait
  // after the act.
  enum Kind { Press, Tap, Wait, Popup, Call } kind;
  std::string path;
  double seconds = 0;
  AllDFianji tap = AllDFianji::钱;
  ALLTanChuang popup = ALLTanChuang::收益;
  std::function<void()> call{};
};
Act press(std::string p, double settle = 0.6) { return {Act::Press, std::move(p), settle}; }
Act tap(AllDFianji id, double settle = 1.0) { return {Act::Tap, {}, settle, id}; }
Act wait(double s) { return {Act::Wait, {}, s}; }
// The router opens the pop-up as the hall asks for it (a visitor tapped, the speed-up bar empty).
Act popup(ALLTanChuang id, double settle = 0.8) { return {Act::Popup, {}, settle, AllDFianji::钱, id}; }
// What the hall does by itself or for a watched ad (a special visitor arriving, a reward granted).
Act hall(std::function<void()> f, double settle) { return {Act::Call, {}, settle, AllDFianji::钱, ALLTanChuang::收益, std::move(f)}; }

// The acts move into the closure, which only reads them, so the same sequence can be played again.
// An empty result means that no act gave a reason.
std::function<std::string(Player&)> play(std::vector<Act> acts) {
  return [acts = std::move(acts)](Player& p) -> std::string {
    for (const Act& a : acts) {
      std::string why;
      switch (a.kind) {
        case Act::Press: why = p.press(a.path); break;
        case Act::Tap: why = p.tapHall(a.tap); break;
        case Act::Popup:
          if (!NewUI_Start::Ins || !NewUI_Start::Ins->tmpFToTanChung.get()) return "no pop-up router";
          NewUI_Start::Ins->tmpFToTanChung->GetrOut(a.popup, nullptr, false);
          break;
        case Act::Call:
          a.call();
          break;
        case Act::Wait: break;
      }
      if (!why.empty()) return why;
      // Reached only when the act gave no reason; for a Wait this is all that happens. The time
      // lets a drawer or panel come up before the next press looks for its button.
      p.wait(a.seconds);
    }
    return {};
  };
}

Screen screen(std::string name, std::string what, std::string root, std::function<void()> prepare, std::vector<Act> acts) {
  return {std::move(name), std::move(what), std::move(root), std::move(prepare), play(std::move(acts))};
}

struct ShopKind {
  const char* key;    // in screen names
  const char* node;   // under DianPuAll
  AllDFianji tap;
  // This and raise must belong to the same shop: paired wrongly, the raising loop would watch one
  // shop's level while it changed another's, and would run on to its limit of 64 calls.
  int (*level)();
  void (*raise)();
};
const ShopKind kShops[] = {
    {"kfc", "KFC", AllDFianji::KFC, H::ShowKFCLevel, H::ChangeKFCLevel},
    {"snack", "XiaoMaiDian", AllDFianji::小卖店, H::ShowXMDPuLevel, H::ChangeXMDLevel},
    {"coffee", "Coffee", AllDFianji::星巴克, H::ShowCoffeeLevel, H::ChangeCoffeeLevel},
    {"tea", "ChaPu", AllDFianji::茶铺, H::ShowChaPuLevel, H::ChangeChaPuLevel},
    {"specialty", "TeChanDian", AllDFianji::特产, H::ShowTeChanDianLevel, H::ChangeTeChanDianLevel},
};

std::vector<Screen> makeAll() {
  std::vector<Screen> s;
  auto add = [&](Screen x) { s.push_back(std::move(x)); };
  add(screen("hall", "the station hall with the HUD, some way into the game", "", midGame, {wait(3)}));
  add(screen("hall-countdowns", "the HUD's countdowns: double income running and a gift-box visitor waiting", "",
             midGame,
             {hall(
                  [] {
                    NpcGetOutToShow* flow = AllRoomMain::ins ? AllRoomMain::ins->tmpMeShowNPC.get() : nullptr;
                    if (!flow) return;  // a hall without its passenger flow shows no countdowns
                    flow->CanGoDoubeToGetShow();  // the double-income ad's reward
                    // Index 2 exists only from three rows up, hence the size test. The act's own 1
                    // second and the wait of 45 follow, so the screen is reached 46 seconds later.
                    if (GameMain::Ins && GameMain::Ins->tmpShowGG.dataArray.size() > 2)
                      GameMain::Ins->tmpShowGG.dataArray[2].intervaltime = 1;  // the next visitor at once
                    flow->GetOutLiHe();
                  },
                  1),
              wait(45)}));
  // Nothing is raised here, so the shop and facility levels stay as the first launch left them.
  add(screen("hall-new", "the hall just after the tutorial: nothing built yet", "", [] { balances(800, 40, 30, 0); }, {wait(3)}));

  // The HUD's pop-ups and drawers.
  add(screen("sign-in", "the seven-day sign-in, three days signed", "TanChuang/QianDao",
             [] {
               midGame();
               // Each turn marks the day and then moves the sign-in level on, so days 1, 2 and 3
               // end up marked with 1 and the level has moved three times.
               for (int day = 1; day <= 3; ++day) {
                 H::ChangeQDData(day, 1);
                 H::ChangeQDLevel();
               }
             },
             {press("Right/QianDao")}));
  add(screen("sign-in-missed", "the sign-in with a missed day", "TanChuang/QianDao",
             [] {
               midGame();
               H::ChangeQDData(1, 1);
               H::ChangeQDLevel();
               // Day 2 gets -1, the missed mark, where day 1 got 1; the level still moves on after
               // it.
               H::ChangeQDData(2, -1);
               H::ChangeQDLevel();
             },
             {press("Right/QianDao")}));
  add(screen("lottery", "the lottery's three bowls", "TanChuang/ChouJiang", midGame, {press("Right/ChouJiang")}));
  // The waits matter as much as the order: the pop-up gets 0.5 seconds before its button is
  // pressed, and 2.1 more pass before the second bowl, which must be able to take a press by then.
  add(screen("lottery-prize", "a lottery prize drawn from the second bowl", "TanChuang/ChouJiang", midGame,
             {press("Right/ChouJiang", 0.5), press("TanChuang/ChouJiang/MEShow/GoChouJinag", 2.1),
              press("TanChuang/ChouJiang/MEShow/Wan2", 1.4)}));
  add(screen("gift-box", "the gift-box visitor's prize", "TanChuang/LiHe", midGame, {popup(ALLTanChuang::礼盒乘客, 2.0)}));
  add(screen("double-income", "the double-income offer", "TanChuang/ShouYi", midGame, {press("Right/ShuangBei")}));
  add(screen("settings", "the settings' sound switches", "TanChuang/SheZhi", midGame, {press("Right/B_SheZhi")}));
  add(screen("speed-up", "the speed-up refill offer", "TanChuang/JiaSu", midGame, {popup(ALLTanChuang::补充加速)}));
  add(screen("wealthy-visitor", "the wealthy visitor's offer", "TanChuang/TuHao", midGame, {popup(ALLTanChuang::土豪乘客)}));
  add(screen("promotion", "the station promotion's offer", "TanChuang/CheZhan", midGame, {popup(ALLTanChuang::车站宣传)}));
  add(screen("tasks", "the task drawer on its main tasks", "RenWuPanel", midGame, {press("Right/Renwu", 1.0)}));
  add(screen("tasks-achievements", "the task drawer's achievements", "RenWuPanel", midGame,
             {press("Right/Renwu", 1.0), press("RenWuPanel/Up/ShowChengJiu")}));
  add(screen("tasks-daily", "the task drawer's daily tasks", "RenWuPanel", midGame,
             {press("Right/Renwu", 1.0), press("RenWuPanel/Up/ShowRiChang")}));
  add(screen("fragments", "the fragment drawer's character upgrades", "SuiPianPanel", midGame, {press("Left/SuiPian", 1.0)}));
  add(screen("fragments-basic", "the fragment drawer's basic props", "SuiPianPanel", midGame,
             {press("Left/SuiPian", 1.0), press("SuiPianPanel/Up/ShowJiChuDaoJu")}));
  add(screen("fragments-advanced", "the fragment drawer's advanced props", "SuiPianPanel", midGame,
             {press("Left/SuiPian", 1.0), press("SuiPianPanel/Up/ShowGaoJiDaoJu")}));
  add(screen("level-panel", "the level panel's city map", "ToPlay", midGame, {press("Left/B_TieLu", 1.0)}));
  add(screen("city-card", "a city's card on the level panel", "ToPlay", midGame,
             {press("Left/B_TieLu", 1.0), press("ToPlay/ToShow/Window/Map/Cities/City1/CityButton")}));

  // The facility panels, by a tap in the hall.
  add(screen("security", "the security check's upgrade panel", "DianPuAll/AnJian", midGame, {tap(AllDFianji::安检)}));
  add(screen("ticket-hall", "the ticket hall's upgrade panel", "DianPuAll/GouPiaoTing", midGame, {tap(AllDFianji::购票厅)}));
  add(screen("atm", "the ATM's upgrade panel", "DianPuAll/ATM", midGame, {tap(AllDFianji::ATM)}));
  add(screen("cash-out", "the ATM's cash-out", "DianPuAll/ATM2", midGame, {tap(AllDFianji::ATM弹窗)}));
  add(screen("gate", "the ticket gate's panel", "DianPuAll/JianPiaoTing", midGame, {tap(AllDFianji::检票厅)}));

  // The shops: unbuilt, open, building (a timed step running), at the cap; the staff page.
  for (const ShopKind& k : kShops) {
    const std::string root = std::string("DianPuAll/") + k.node;
    const std::string page = root + "/Panel/";
    add(screen(fmt::format("shop-{}", k.key), fmt::format("the {} shop's fit-out page, open at level 3 or above", k.key), root,
               [k] {
                 midGame();
                 // midGame has already put the fast-food shop at 5, where it stays, and the snack
                 // shop at 3; this call matters for the other three.
                 raise(k.level, k.raise, 3);
               },
               {tap(k.tap)}));
    add(screen(fmt::format("staff-{}", k.key), fmt::format("the {} shop's staff page", k.key), root,
               [k] {
                 midGame();
                 raise(k.level, k.raise, 3);
               },
               {tap(k.tap), press(page + "DianPu/Tabs/ToDianYuan")}));
  }
  const std::string kfc = "DianPuAll/KFC";
  add(screen("shop-kfc-unbuilt", "the fast-food shop before it is built", kfc,
             [] {
               // midGame would take the shop to level 5 and raise cannot lower it again, so only
               // the balances are set here.
               balances(12000, 300, 30, 20);
             },
             {tap(AllDFianji::KFC)}));
  add(screen("shop-kfc-building", "the fast-food shop while a timed step runs", kfc,
             [] {
               // midGame leaves 30 tickets, too few for this step, so the balances are set again
               // afterwards, with 400.
               midGame();
               raise(H::ShowKFCLevel, H::ChangeKFCLevel, 5);
               // The step from level 5 asks for 160 tickets besides gold and wood.
               balances(12000, 300, 400, 20);
             },
             {tap(AllDFianji::KFC), press(kfc + "/Panel/DianPu/Buy/Button", 1.0)}));
  add(screen("shop-kfc-capped", "the fast-food shop at its last level", kfc,
             [] {
               midGame();
               // From midGame's level 5 this takes 25 calls at one level each, within the limit of
               // 64 in raise.
               raise(H::ShowKFCLevel, H::ChangeKFCLevel, 30);
             },
             {tap(AllDFianji::KFC)}));
  add(screen("staff-kfc-short", "the staff page with too little wood for the hire", kfc,
             [] {
               midGame();
               // Run after midGame, which sets 300 wood, this passes -295 and leaves 5; before it,
               // the 300 would come back.
               H::ChangeWood(5 - H::ShowWood(), true);
             },
             {tap(AllDFianji::KFC), press(kfc + "/Panel/DianPu/Tabs/ToDianYuan")}));
  add(screen("warehouse", "the specialty shop's warehouse", "DianPuAll/TeChanDian",
             [] {
               midGame();
               raise(H::ShowTeChanDianLevel, H::ChangeTeChanDianLevel, 3);
             },
             {tap(AllDFianji::特产), press("DianPuAll/TeChanDian/Panel/DianPu/Tabs/ToCangKu")}));

  // A race, from the level panel's Play.
  const std::vector<Act> toRace = {press("Left/B_TieLu", 1.0), press("ToPlay/ToShow/Window/ToPlay", 1.0)};
  auto race = [&](const char* name, const char* what, double more) {
    // Each race works on its own copy, so toRace stays two presses long. The 1 second after the
    // Play press comes before the extra wait: race-countdown is reached 4 seconds after that
    // press, race-playing 14.
    std::vector<Act> acts = toRace;
    acts.push_back(wait(more));
    add(screen(name, what, "", midGame, acts));
  };
  race("race-loading", "the loading screen into the first race", 0);
  race("race-countdown", "the race's countdown", 3.0);
  race("race-playing", "the race under way, ten seconds in", 13.0);
  return s;
}

}  // namespace

// "Right/QianDao" becomes "GameScene/Canvas/Main/WindowUI/UIStrot/Right/QianDao". The root lies
// two levels deeper than the one PressScript adds, so relative paths for the one do not work for
// the other.
std::string pathOf(std::string_view path) {
  if (path.rfind("GameScene/", 0) == 0) return std::string(path);
  return std::string(kHud) + std::string(path);
}

std::string Player::press(std::string_view path) {
  std::string why;
  if (engine::pressButton(world_, pathOf(path), &why)) return {};
  return fmt::format("{}: {}", path, why);
}

std::string Player::tapHall(AllDFianji id) {
  if (!AllRoomMain::ins) return "no hall";
  engine::GameObject* target = nullptr;
  // Objects that are not active are passed over; if several active ones share the id, the last one
  // visited is taken.
  for (DianJIMain* d : AllRoomMain::ins->gameObject().getComponentsInChildren<DianJIMain>())
    if (d->tmpMetTag == id && d->gameObject().activeInHierarchy()) target = &d->gameObject();
  if (!target) return "no tappable hall object with that id";
  engine::Camera* cam = engine::Camera::main(world_);
  if (!cam || !CameraCanGo::ins) return "no hall camera";
  const engine::Vec3 p = cam->worldToScreenPoint(target->transform().position());
  const auto& screen = world_.screen();
  // A click needs a point on the screen, so an object outside the view is handed to the camera
  // instead. Neither way reports back: an empty result says only that the tap was sent.
  if (p.x >= 0 && p.y >= 0 && p.x <= screen.width && p.y <= screen.height)
    engine::clickAt(world_, {p.x, p.y});
  else
    CameraCanGo::ins->AddTan(id, target);
  return {};
}

void Player::wait(double seconds) {
  // The added 0.5 rounds to the nearest frame: with a step of 0.02, 0.6 seconds give 30 frames
  // even if the division comes out just under. Zero seconds run no frame.
  const int frames = static_cast<int>(seconds / world_.clock().fixedStep + 0.5);
  for (int i = 0; i < frames; ++i) step_();
}

const std::vector<Screen>& all() {
  // Built on the first call and not changed afterwards, so the pointers that find gives out stay
  // valid while the program runs; main keeps one across both launches.
  static const std::vector<Screen> screens = makeAll();
  return screens;
}

// Matches the whole name exactly. Null means that the name is unknown, which is how the option
// parser turns down a bad --screen.
const Screen* find(std::string_view name) {
  for (const Screen& s : all())
    if (s.name == name) return &s;
  return nullptr;
}

// Call it once the first launch's scene is built, since that launch writes the defaults which
// these calls then change. The screen's own closure comes last, so it has the final say over the
// save.
void prepareSave(const Screen& screen) {
  HuoAllData::ChangeManHua();
  for (int step = 1; step <= 7; ++step) HuoAllData::ChangeXinShou(step, 1);
  if (screen.prepare) screen.prepare();
}

}  // namespace screens
