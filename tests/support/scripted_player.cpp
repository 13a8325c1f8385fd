/*
 * Plays a race through the mouse input and supplies the calls that set one up and close it.
 * playMatch calls act before each step; act picks one thing to do from the match, the trees and
 * the track as they stand, and hands it to hold or release. Those two keep pressing_ in line with
 * the mouse button, and the player carries no other plan from frame to frame. A level has to be
 * built by enterMatch first; until the match has started, act only lets go.
 */
#include "support/scripted_player.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/GameMain.h"
#include "core/HuoAllData.h"
#include "engine/assets.h"
#include "engine/ui/ui_testing.h"
#include "engine/world.h"
#include "framework/ui_mgr.h"
#include "minigame/LightCanToMeClose.h"
#include "minigame/EndScreens.h"
#include "minigame/LoadAllGameJevt.h"
#include "minigame/PlayScreen.h"
#include "minigame/Player.h"
#include "minigame/Rival.h"
#include "minigame/Track.h"
#include "minigame/Trees.h"

namespace testing_support {

void setSavedLevel(int level) {
  int now = HuoAllData::ShowLeves();
  // The change calls are given a difference, not the level: from 4 to 7 passes 3. A reading of -1
  // counts as 0, so there 7 passes 7.
  HuoAllData::ChangeLeve(level - (now == -1 ? 0 : now));
  int shown = HuoAllData::ShowLevess();
  HuoAllData::ChangeLeves(level - (shown == -1 ? 0 : shown));
  if (GameMain::Ins) GameMain::Ins->LoadAwakeConfig(HuoAllData::ShowLeves());
  if (AllNumberToLoad::ins) AllNumberToLoad::ins->CanLoad();
  if (AllNumberToLoadAI::ins) AllNumberToLoadAI::ins->CanShowAgain();
}

void setAbilities(int speed, int range, int interval) {
  HuoAllData::ChangeYISULevel(speed);
  HuoAllData::ChangeTreeLevel(range);
  HuoAllData::ChangeKanshuSuDuLevel(interval);
}

std::vector<int> plannedAbilities(engine::World& world, int level) {
  std::vector<int> out{0, 0, 0};
  if (!world.assets()) return out;
  auto plan = world.assets()->json("Config/AbilityPlan");
  if (!plan || !plan->contains("levels")) return out;
  const auto& rows = (*plan)["levels"];
  // Levels count from 1 and rows from 0; a level outside the table gets three zeros.
  if (level < 1 || static_cast<size_t>(level) > rows.size()) return out;
  return rows[static_cast<size_t>(level - 1)].get<std::vector<int>>();
}

bool enterMatch(engine::World& world) {
  GameMain* gm = GameMain::Ins;
  if (!gm || !gm->tmpLevelConfig || !LoadAllGameJevt::ins) return false;
  gm->CameraChange(2);
  if (!LoadAllGameJevt::ins->LoadLeveSences(gm->tmpLevelConfig->tmpOneToLeve)) return false;
  applyLightingPreset(world, gm->tmpLevelConfig->tmpchangjingID);
  gm->UIMgr->CreateUIByPath(UIRockerPlay::kPath, true);
  if (TimeToGo::ins) TimeToGo::ins->CanGoShowTime();
  return true;
}

// A thumb's place on the lower half of the screen, clear of the buttons.
engine::Vec2 ScriptedPlayer::centre() const {
  return {world_.screen().width * 0.5f, world_.screen().height * 0.3f};
}

// The first call only puts the thumb down at the centre and ignores the direction; the drag starts
// with the next call, so a press and a move never fall in one frame.
void ScriptedPlayer::hold(engine::Vec3 toward) {
  engine::Input& in = world_.input();
  if (!pressing_) {
    in.setMousePosition(centre());
    in.pressMouse(0);
    pressing_ = true;
    return;
  }
  engine::Vec2 d{toward.x, toward.z};
  if (d.length() < 1e-4f) return;
  // A thumb holds a direction rather than following every frame: steps of 5 degrees.
  float step = 5.0f * engine::kDeg2Rad;
  float a = std::round(std::atan2(d.y, d.x) / step) * step;
  // The drag is 150 long whatever the distance to the target. A heading of 16.7 degrees rounds to
  // 15, which puts the thumb about 145 right of the centre and 39 above it.
  in.setMousePosition(centre() + engine::Vec2{std::cos(a), std::sin(a)} * 150.0f);
}

void ScriptedPlayer::release() {
  if (!pressing_) return;
  world_.input().setMousePosition(centre());
  world_.input().releaseMouse(0);
  pressing_ = false;
}

void ScriptedPlayer::act() {
  if (idle_) return;
  LoadAllGameJevt* match = LoadAllGameJevt::ins;
  CeShiPlay* me = match ? match->tmpCshOW.get() : nullptr;
  if (!match || !match->matchStarted() || !me || !AllCanShowWood::ins || !AllTreeManager::ins) {
    release();
    return;
  }
  const LeveConfig* L = match->level();
  int finish = L ? L->tmpplayerZhenMuID : 0;
  engine::Vec3 here = me->transform().position();

  // The planks still missing up to the finish, lowest first.
  std::vector<WoodMainBase*> missing;
  for (auto& ref : AllCanShowWood::ins->allWoodCanGo)
    if (WoodMainBase* s = ref.get(); s && !s->plankShown() && s->slotId() <= finish) missing.push_back(s);
  std::sort(missing.begin(), missing.end(), [](auto* a, auto* b) { return a->slotId() < b->slotId(); });
  if (missing.empty()) {
    release();
    return;
  }

  AIGoScript* rival = match->tmpCshOWAI.get();
  NewTreeData* best = nullptr;
  float bestD = std::numeric_limits<float>::max();
  for (auto& ref : AllTreeManager::ins->alltree) {
    NewTreeData* t = ref.get();
    // The tree the rival is after is left out, so the two do not go for the same one.
    if (!t || t->CanCanMe || (rival && rival->tmpCanShow.get() == t)) continue;
    float d = engine::distance(here, t->transform().position());
    if (d < bestD) bestD = d, best = t;
  }

  int wood = me->carriedWood();
  // With batch 12 and 5 planks missing, 5 pieces are enough to set off. With no free tree left,
  // whatever it carries is laid instead of waiting for a full load.
  int want = std::min(static_cast<int>(missing.size()), batch);
  if (wood > 0 && (wood >= want || !best)) {
    hold(missing.front()->transform().position() - here);
    return;
  }
  if (!me->tmpALLCanDis.empty()) {  // chopping: stand still until the trees fall
    release();
    return;
  }
  if (!best) {
    release();
    return;
  }
  float range = AllTreeManager::ins->TreeAllCanShow;
  // Stops a quarter of a unit inside the chop range, so it does not stand right on the edge.
  if (bestD <= range - 0.25f) {
    // Letting go of the stick starts the chop; standing still, a tap does it.
    if (pressing_)
      release();
    else
      hold({});
    return;
  }
  hold(best->transform().position() - here);
}

MatchResult playMatch(engine::World& world, const std::function<void()>& step, bool idle, double maxSeconds) {
  MatchResult r;
  ScriptedPlayer player(world, idle);
  // The time limit becomes a count of frames: 10 seconds at a step of 0.25 gives 40.
  int limit = static_cast<int>(maxSeconds / world.clock().fixedStep);
  for (int f = 0; f < limit; ++f) {
    player.act();
    step();
    ++r.frames;
    // The end screens are panels of the panel manager, looked up by path as it does.
    VURovev::UI::UIMgr* panels = GameMain::Ins ? GameMain::Ins->UIMgr.get() : nullptr;
    if (panels && panels->GetUIByPath(UIOver::kPath)) {
      r.won = true;
      break;
    }
    if (panels && panels->GetUIByPath(UIOverLose::kPath)) {
      r.lost = true;
      break;
    }
  }
  // The loop can end in the middle of a drag, so the button is let go here for whatever the test
  // does next.
  world.input().releaseMouse(0);
  if (LoadAllGameJevt::ins) r.log = LoadAllGameJevt::ins->matchLog();
  return r;
}

bool collectEndScreen(engine::World& world) {
  for (const char* path : {"GameScene/Canvas/Main/WindowUI/UIOverWin/Panel/Collect",
                           "GameScene/Canvas/Main/WindowUI/UIOverLose/Panel/Collect"})
    if (engine::findByPath(world, path)) return engine::pressButton(world, path);
  return false;
}

}  // namespace testing_support
