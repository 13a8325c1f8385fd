/*
 * The window is moved between two positions, and whatever must follow a move is handed to
 * moveWindow as a callback. ShowMe prepares the page and enables the buttons once the window has
 * arrived; CloseMe and Closess send it away and finish their work afterwards. Closess checks the
 * level and the tickets before anything moves, then CanGoNext swaps the hall for the match.
 * playTaken_ covers one opening: ShowMe clears it and an accepted press sets it.
 */
#include "hud/NewUI_ToPlay.h"

#include <string>

#include "core/GameMain.h"
#include "core/HuoAllData.h"
#include "core/UICanGoShowGuangGao.h"
#include "engine/component_registry.h"
#include "engine/template.h"
#include "engine/tween.h"
#include "engine/ui/button.h"
#include "engine/ui/hole_mask.h"
#include "engine/ui/rect_transform.h"
#include "engine/world.h"
#include "framework/ui_mgr.h"
#include "hud/NewUI_CanShowDiTuNumber.h"
#include "hud/NewUI_Loading.h"
#include "hud/NewUI_Start.h"
#include "hud/NewUI_XinShou.h"
#include "hud/PassengerFlow.h"
#include "hall/AllRoomMain.h"
#include "hall/NpcGetOutToShow.h"
#include "minigame/LightCanToMeClose.h"
#include "minigame/LoadAllGameJevt.h"
#include "panels/PanelCalls.h"

ENGINE_COMPONENT(NewUI_ToPlay);

using VURovev::Common::BtnAudioType;

namespace {

engine::Button* buttonOf(const engine::ObjectRef& o) {
  engine::GameObject* obj = o.get();
  return obj ? obj->getComponent<engine::Button>() : nullptr;
}

// If either object is gone, or the mask has no HoleMask, the hole keeps its previous target.
void pointMask(const engine::ObjectRef& mask, const engine::ObjectRef& at) {
  engine::GameObject* m = mask.get();
  engine::GameObject* a = at.get();
  engine::HoleMask* hole = m ? m->getComponent<engine::HoleMask>() : nullptr;
  if (hole && a) hole->setTarget(engine::RectTransform::of(*a));
}

void hide(const engine::ObjectRef& o) {
  if (engine::GameObject* obj = o.get()) obj->setActive(false);
}

}  // namespace

void NewUI_ToPlay::readFields(const engine::TemplateFields& f) {
  ToShow = f.object("ToShow");
  ToPlay = f.object("ToPlay");
  ToBick = f.object("ToBick");
  ShowImage = f.object("ShowImage");
  tmpMeSun = f.component<NewUI_CanShowDiTuNumber>("tmpMeSun");
}

void NewUI_ToPlay::start() {
  engine::Ref<NewUI_ToPlay> self(this);
  if (engine::Button* b = buttonOf(ToPlay))
    b->onClick().add([self] {
      if (NewUI_ToPlay* me = self.get()) me->Closess();
    });
  if (engine::Button* b = buttonOf(ToBick))
    b->onClick().add([self] {
      if (NewUI_ToPlay* me = self.get()) me->CloseMe();
    });
  // Both buttons stay dead until ShowMe's move has completed.
  setButtons(false);
  if (NewUI_CanShowDiTuNumber* map = tmpMeSun.get()) {
    map->setOnScreen(IsOpen());
    map->NewStartMe();
  }
}

bool NewUI_ToPlay::IsOpen() const {
  engine::GameObject* w = ToShow.get();
  // Halfway is the dividing line, -3000 / 2 = -1500, so y 0 counts as open and y -3000 as closed
  // without comparing floats for equality.
  return gameObject().activeInHierarchy() && w && w->transform().localPosition().y > kAwayY / 2;
}

void NewUI_ToPlay::setButtons(bool on) {
  for (const engine::ObjectRef* o : {&ToPlay, &ToBick})
    if (engine::Button* b = buttonOf(*o)) b->setInteractable(on);
}

void NewUI_ToPlay::moveWindow(float y, std::function<void()> done) {
  engine::GameObject* w = ToShow.get();
  if (!w) {
    // Without a window the follow-up still runs, so opening, closing and starting a match do not
    // stall.
    if (done) done();
    return;
  }
  engine::Vec3 to = w->transform().localPosition();
  to.y = y;
  // Opening takes the whole position from tmpQ, which also resets x and z; leaving changes only y.
  if (y == 0) to = tmpQ;
  // The map is told where the window is going, not where it is now.
  if (NewUI_CanShowDiTuNumber* map = tmpMeSun.get()) map->setOnScreen(to.y > kAwayY / 2);
  engine::Ref<NewUI_ToPlay> self(this);
  // The callbacks passed in capture a raw this, so they may run only while self still resolves.
  engine::tween::localMove(*w, to, 0.0f).onComplete([self, done = std::move(done)] {
    if (self.get() && done) done();
  });
}

void NewUI_ToPlay::ShowMe() {
  panels::hallCamera(false);
  if (NewUI_CanShowDiTuNumber* map = tmpMeSun.get()) map->NewStartMe();
  bool allPlayed = HuoAllData::ShowLeves() == -1;
  if (engine::GameObject* play = ToPlay.get()) play->setActive(!allPlayed);
  if (allPlayed)
    if (engine::Button* b = buttonOf(ToPlay)) b->setInteractable(false);
  if (NewUI_Start* hud = NewUI_Start::Ins) {
    // A saved step value of 0 means the step is running; -1 is not started and 1 is ended.
    if (HuoAllData::ShowXinShou(2) == 0) pointMask(hud->NewXinShow, ShowImage);
    if (HuoAllData::ShowXinShou(4) == 0) pointMask(hud->NewXinShow4_1, ShowImage);
  }
  tmpQ = {0, 0, 0};
  playTaken_ = false;
  moveWindow(0, [this, allPlayed] {
    // This enables both buttons, so Play has to be switched off again afterwards when no level is
    // left.
    setButtons(true);
    if (allPlayed)
      if (engine::Button* b = buttonOf(ToPlay)) b->setInteractable(false);
  });
}

void NewUI_ToPlay::CloseMe() {
  panels::buttonSound(BtnAudioType::Close);
  panels::showHudEffects();
  moveWindow(kAwayY, [this] {
    panels::hallCamera(true);
    setButtons(false);
  });
}

void NewUI_ToPlay::Closess() {
  // The window leaves over a frame while the buttons stay live; a second press in between would
  // build a second match on top of the first.
  if (playTaken_) return;
  panels::buttonSound(BtnAudioType::Normal);
  GameMain* gm = GameMain::Ins;
  int level = HuoAllData::ShowLeves();
  const auto* rows = gm ? &gm->tmpShowGKJinDu.dataArray : nullptr;
  // Levels count from 1 and rows from 0: level 3 reads row 2. The check also turns away -1 before
  // it can become an index.
  if (!rows || level < 1 || static_cast<size_t>(level) > rows->size()) return;
  // Exactly enough is enough: a row asking for 5 tickets lets a player with 5 in. A refusal leaves
  // playTaken_ false, so Play can be pressed again.
  if (HuoAllData::ShowChePiao() < (*rows)[static_cast<size_t>(level - 1)].Ticket) {
    if (UICanGoShowGuangGao::ins) UICanGoShowGuangGao::ins->CanGoShow(kNoTickets);
    return;
  }
  playTaken_ = true;
  moveWindow(kAwayY, [this] {
    NewUI_Start* hud = NewUI_Start::Ins;
    if (HuoAllData::ShowXinShou(2) == 0) {
      HuoAllData::ChangeXinShou(2, 1);
      if (hud) hide(hud->NewXinShow);
    }
    if (HuoAllData::ShowXinShou(4) == 0) {
      // Ending step 4 starts the hall's passenger flow; its panel does that as it closes.
      if (NewUI_XinShow4* step = NewUI_XinShow4::ins) {
        step->CloseMe();
      } else {
        decidePassengerFlow(FlowMoment::StepFourEnded);
      }
      if (hud) hide(hud->NewXinShow4_1);
    }
    CanGoNext();
  });
}

void NewUI_ToPlay::CanGoNext() {
  GameMain* gm = GameMain::Ins;
  LoadAllGameJevt* match = LoadAllGameJevt::ins;
  // Everything the switch needs is checked before the camera changes, so an early return leaves
  // the hall view as it was.
  if (!gm || !gm->tmpLevelConfig || !match) return;
  gm->CameraChange(2);
  // A level that cannot be built puts the player back in the hall by itself.
  if (!match->LoadLeveSences(gm->tmpLevelConfig->tmpOneToLeve)) return;
  // Lighting, loading screen and hiding the HUD wait for a successful build, so a failed one
  // leaves the HUD showing.
  applyLightingPreset(world(), gm->tmpLevelConfig->tmpchangjingID);
  if (gm->UIMgr) gm->UIMgr->CreateUIByPath(NewUI_Loading::kPath, true);
  if (NewUI_Start* hud = NewUI_Start::Ins) hud->gameObject().setActive(false);
}
