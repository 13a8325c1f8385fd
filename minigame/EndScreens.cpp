/*
 * Runs the win and loss screens: each shows the payout row, credits it once on the button, then
 * tears the match down and returns to the hall. The payout has to come before GoNext, because
 * payoutRow follows the level currently held and GoNext may change it. An ordinary win also moves
 * the player's level on, while a loss leaves it alone. Both screens share returnToHall and
 * freeHall for the way back.
 */
#include "minigame/EndScreens.h"

#include "core/EventConst.h"
#include "core/GameMain.h"
#include "core/HuoAllData.h"
#include "core/MiniGameLinks.h"
#include "core/RewardedAdGate.h"
#include "core/config/config_load.h"
#include "core/config/lookups.h"
#include "engine/component_registry.h"
#include "engine/template.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/world.h"
#include "framework/event_dispatch.h"
#include "framework/ui_mgr.h"
#include "hall/AllRoomMain.h"
#include "hall/CameraCanGo.h"
#include "hall/HallFacts.h"
#include "minigame/LightCanToMeClose.h"
#include "minigame/LoadAllGameJevt.h"
#include "minigame/MatchCommon.h"
#include "minigame/MatchFacts.h"

ENGINE_COMPONENT(UIOver);
ENGINE_COMPONENT(UIOverLose);

namespace {
constexpr const char* kTutorialStep4 = "Assets/Resources/NewUI/UI_XinShouYindao/XinSHouYinDao4.prefab";
constexpr const char* kSpecialPrize = "Config/SpecialLevelPrize";
void setText(engine::Text* t, int value) {
  if (t) t->setText(std::to_string(value));
}
void show(engine::Component* c, bool on) {
  if (c) c->gameObject().setActive(on);
}
}  // namespace

namespace minigame {

bool playingSpecialLevel() { return GameMain::Ins && GameMain::Ins->levelAssetIndex == kSpecialLevel; }

// The special level's prize is loaded again on every call into one static slot, so a row from an
// earlier call is no longer valid: use it at once and do not keep it. Without GameMain or the
// prize the result is null, and the screens then show and pay no figures.
const ItemGKDiaoLuo* payoutRow() {
  if (!GameMain::Ins) return nullptr;
  if (playingSpecialLevel()) {
    static std::optional<ItemGKDiaoLuo> prize;
    prize.reset();
    if (GameMain::Ins->Assets) prize = config::tryLoad<ItemGKDiaoLuo>(*GameMain::Ins->Assets, kSpecialPrize);
    return prize ? &*prize : nullptr;
  }
  return config::perLevelRow(GameMain::Ins->tmpShowGKDiaoLUo.dataArray, HuoAllData::ShowLeves());
}

void returnToHall(bool) {
  engine::World* w = engine::World::current();
  // Out of the special level, the level the player is on is held again.
  if (playingSpecialLevel()) GameMain::Ins->LoadAwakeConfig(HuoAllData::ShowLeves());
  if (GameMain::Ins) GameMain::Ins->CameraChange(1);
  if (!w) return;  // the world is already gone (the program is closing)
  applyLightingPreset(*w, kHallLighting);
  w->service<MatchFacts>().backInHall.publish();
}

void freeHall(bool offerTutorial) {
  engine::World* w = engine::World::current();
  // While ShowXinShou(4) is -1 the tutorial step opens instead, and the function returns with the
  // hall camera still locked.
  if (offerTutorial && HuoAllData::ShowXinShou(4) == -1) {
    if (GameMain::Ins && GameMain::Ins->UIMgr) GameMain::Ins->UIMgr->CreateUIByPath(kTutorialStep4, true);
    return;
  }
  if (!w) return;  // the world is already gone (the program is closing)
  // The level panel locked the hall camera on its way into the match; the end screen frees it.
  if (CameraCanGo::ins && CameraCanGo::ins->state() == -1)
    EventDispatchSync::EventDispatch::Dispatch<bool>(EventConst::tmpCameraCanGo, true);
}

}  // namespace minigame

// --- win ---

void UIOver::readFields(const engine::TemplateFields& f) {
  CanShowMe = f.component<engine::Button>("CanShowMe");
  OneShow = f.component<engine::Image>("OneShow");
  TwoShow = f.component<engine::Image>("TwoShow");
  ShowMoney = f.component<engine::Text>("ShowMoney");
  ShowWood = f.component<engine::Text>("ShowWood");
  GaoJi = f.component<engine::Text>("GaoJi");
  ChuJi = f.component<engine::Text>("ChuJi");
  Juse = f.component<engine::Text>("Juse");
}

void UIOver::start() {
  HuoAllData::ChangeRenwu19_33(19, 0);
  ShowME();
}

void UIOver::ShowME() {
  AllNumberToLoad* n = AllNumberToLoad::ins;
  // True only when n is set, so the block below reads it unchecked. It also picks the panel: of
  // OneShow and TwoShow one is switched on and the other off.
  bool fragments = n && (n->numberToChuJi > 0 || n->numberToGaoJi > 0 || n->numberToJuSe > 0);
  if (fragments) {
    setText(GaoJi.get(), n->numberToGaoJi);
    setText(ChuJi.get(), n->numberToChuJi);
    setText(Juse.get(), n->numberToJuSe);
  }
  show(OneShow.get(), fragments);
  show(TwoShow.get(), !fragments);
  if (const ItemGKDiaoLuo* R = minigame::payoutRow()) {
    setText(ShowMoney.get(), R->WinGold);
    setText(ShowWood.get(), R->WinWood);
  }
  // The click handler may outlive the screen, so it holds a reference it can test rather than
  // `this`.
  engine::Ref<UIOver> me(this);
  if (engine::Button* b = CanShowMe.get())
    b->onClick().add([me] {
      if (UIOver* s = me.get()) s->CanShowAddWin();
    });
}

void UIOver::CanShowAddWin() {
  if (paid_) return;  // one payout per screen, however often the button is hit
  // Set before paying and leaving, so a second click that arrives during GoNext is turned away
  // too.
  paid_ = true;
  if (const ItemGKDiaoLuo* R = minigame::payoutRow()) {
    HuoAllData::ChangeWood(R->WinWood, false);
    HuoAllData::ChangeGard(R->WinGold, false);
  }
  // Runs even without a payout row, so a missing row does not keep the player on this screen.
  GoNext();
}

void UIOver::GoNext() {
  if (LoadAllGameJevt::ins) LoadAllGameJevt::ins->TearDownMatch(true);
  if (AllNumberToLoad::ins) AllNumberToLoad::ins->CanGoNextData();
  if (AllNumberToLoadAI::ins) AllNumberToLoadAI::ins->CanGoNextData();
  // A win of the special level is not a win of the level the player is on: the saved level stays
  // and that level's asset is held again.
  if (!minigame::playingSpecialLevel()) {
    HuoAllData::ChangeLeve(1);
    HuoAllData::ChangeLeves(1);
  }
  if (GameMain::Ins) GameMain::Ins->LoadAwakeConfig(HuoAllData::ShowLeves());
  // These run only once the new level's config is held, while CanGoNextData ran before the level
  // moved; keep the two halves apart.
  if (AllNumberToLoad::ins) AllNumberToLoad::ins->CanLoad();
  if (AllNumberToLoadAI::ins) AllNumberToLoadAI::ins->CanShowAgain();
  minigame::returnToHall(true);
  // Only a win does this, and only while TotalTime is not 0; the routine is stopped before
  // promotionReady is published.
  if (AllRoomMain* hall = AllRoomMain::ins; hall && hall->TotalTime != 0) {
    hall->TotalTime = -3;
    hall->stopRoutine(hall->TMPcANpLAYING);
    hall::publish(&HallFacts::promotionReady);
  }
  SendGameEvent("gt_end_play", "lev", std::to_string(HuoAllData::ShowLeves()));
  minigame::freeHall(true);
  if (!IsClose) Close();
}

// --- loss ---

void UIOverLose::readFields(const engine::TemplateFields& f) {
  ShowWood = f.component<engine::Text>("ShowWood");
  ShowGold = f.component<engine::Text>("ShowGold");
  CanShowMe = f.component<engine::Button>("CanShowMe");
}

void UIOverLose::start() {
  engine::Ref<UIOverLose> me(this);
  if (engine::Button* b = CanShowMe.get())
    b->onClick().add([me] {
      if (UIOverLose* s = me.get()) s->CanShowAddWin();
    });
  if (const ItemGKDiaoLuo* R = minigame::payoutRow()) {
    setText(ShowWood.get(), R->LostWood);
    setText(ShowGold.get(), R->LostGold);
  }
}

void UIOverLose::CanShowAddWin() {
  if (paid_) return;
  paid_ = true;
  if (const ItemGKDiaoLuo* R = minigame::payoutRow()) {
    HuoAllData::ChangeWood(R->LostWood, false);
    HuoAllData::ChangeGard(R->LostGold, false);
  }
  GoNext();
}

// Unlike a win, this makes no level call and no config reload: an ordinary level stays held for
// another try, and returnToHall swaps out the special one.
void UIOverLose::GoNext() {
  if (LoadAllGameJevt::ins) LoadAllGameJevt::ins->TearDownMatch(false);
  if (AllNumberToLoad::ins) {
    AllNumberToLoad::ins->CanGoNextData();
    AllNumberToLoad::ins->CanLoad();
  }
  if (AllNumberToLoadAI::ins) {
    AllNumberToLoadAI::ins->CanGoNextData();
    AllNumberToLoadAI::ins->CanShowAgain();
  }
  minigame::returnToHall(true);
  // A loss does not change the saved level, so both events carry it, even when the special level
  // was the one played.
  std::string lev = std::to_string(HuoAllData::ShowLeves());
  SendGameEvent("gt_end_play", "lev", lev);
  SendGameEvent("gt_fail", "lev", lev);
  minigame::freeHall(true);
  if (!IsClose) Close();
}
