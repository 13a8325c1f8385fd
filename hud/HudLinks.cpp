/*
 * Fills the function slots of the lower layers' link services with lambdas that forward to the
 * HUD. The lambdas hold no HUD pointer: each looks up the static instance when called, so the
 * links can be set before the HUD exists and keep working if it is replaced. A call that finds no
 * HUD, or finds the wanted part missing, is dropped, and the links that return a value answer
 * false. Assignment replaces whatever a slot held before.
 */
#include "hud/HudLinks.h"

#include "hud/NewUI_DianPuAll.h"
#include "hud/NewUI_TrainCome.h"

#include "core/SaveDataLinks.h"
#include "engine/world.h"
#include "hall/CameraCanGo.h"
#include "hall/HallHud.h"
#include "hud/NewUI_DianPuAll.h"
#include "hud/NewUI_ShowButtonToXuanChuan.h"
#include "hud/NewUI_ShowUpGoText.h"
#include "hud/NewUI_Start.h"
#include "hud/NewUI_TrainCome.h"
#include "hud/NewUI_XiaoTouBloud.h"
#include "hud/HudHooks.h"
#include "hud/NewUI_XinShou.h"
#include "minigame/MatchLinks.h"
#include "engine/ui/text.h"

namespace {

// Returns the address of the HUD's own reference, so the result is valid only as long as the HUD
// is. A value outside the listed enumerators gives null, which the caller treats as no button.
engine::ObjectRef* buttonOf(NewUI_Start& hud, FeatureButton button) {
  switch (button) {
    case FeatureButton::QianDao: return &hud.QianDao;
    case FeatureButton::ChouJiang: return &hud.ChouJiang;
    case FeatureButton::ShuangBei: return &hud.ShuangBei;
    case FeatureButton::Renwu: return &hud.Renwu;
    case FeatureButton::SuiPian: return &hud.SuiPian;
  }
  return nullptr;
}

}  // namespace

void linkHudToSaveData(engine::World& world) {
  auto& links = world.service<SaveDataLinks>();
  links.refreshCounters = [] {
    if (NewUI_Start* hud = NewUI_Start::Ins) hud->ShowUp();
  };
  links.floatingLabel = [](CounterKind kind, int amount) {
    if (NewUI_Start* hud = NewUI_Start::Ins)
      if (NewUI_ShowUpGoText* label = hud->tmpUpText.get()) label->ShowME(static_cast<int>(kind), amount);
  };
  // False both when there is no HUD and when it, or a parent of it, is inactive.
  links.hudShown = [] {
    NewUI_Start* hud = NewUI_Start::Ins;
    return hud && hud->gameObject().activeInHierarchy();
  };
  // This link only ever turns a button on; one already active is left untouched, and nothing here
  // hides it again.
  links.showFeatureButton = [](FeatureButton button) {
    NewUI_Start* hud = NewUI_Start::Ins;
    engine::ObjectRef* ref = hud ? buttonOf(*hud, button) : nullptr;
    if (engine::GameObject* o = ref ? ref->get() : nullptr; o && !o->activeSelf()) o->setActive(true);
  };
}

void linkHudToHall(engine::World& world) {
  auto& links = world.service<HallHudLinks>();
  // Takes a pointer to a member, so one helper serves several of the HUD's object fields. It is a
  // local, so the links below capture it by copy and can outlive this function.
  auto show = [](engine::ObjectRef NewUI_Start::*field, bool shown) {
    if (NewUI_Start* hud = NewUI_Start::Ins)
      if (engine::GameObject* o = (hud->*field).get()) o->setActive(shown);
  };
  links.showWealthyButton = [show](bool shown) { show(&NewUI_Start::B_TuHao, shown); };
  links.showGiftBoxButton = [show](bool shown) {
    show(&NewUI_Start::B_BaoXiang, shown);
    show(&NewUI_Start::I_BaoXiang, shown);
    // This object is the counterpart of the two above: it is visible exactly while they are
    // hidden.
    show(&NewUI_Start::BaoXing, !shown);
  };
  links.giftBoxCountdown = [](const std::string& text) {
    if (NewUI_Start* hud = NewUI_Start::Ins) hud->StaryShows(text);
  };
  links.doubleIncomeCountdown = [](const std::string& text) {
    if (NewUI_Start* hud = NewUI_Start::Ins) hud->StaryShows2(text);
  };
  links.attachThiefBar = [](NPCgo_2D& thief) {
    if (NewUI_Start* hud = NewUI_Start::Ins)
      if (NewUI_XiaoTouBloud* bar = hud->tmpBloudX.get()) bar->ShowMe(thief);
  };
  links.showThiefBar = [](bool shown) {
    if (NewUI_Start* hud = NewUI_Start::Ins)
      if (NewUI_XiaoTouBloud* bar = hud->tmpBloudX.get()) bar->CANsHOW(shown);
  };
  // Three things must exist before the text is written: the HUD, its promotion button and that
  // button's text. If one is missing, this update is lost and the text waits for the next call.
  links.promotionTime = [](const std::string& text) {
    if (NewUI_Start* hud = NewUI_Start::Ins)
      if (NewUI_ShowButtonToXuanChuan* button = hud->tmpMeSenToXuanChuan.get())
        if (engine::Text* t = button->ShowTime.get()) t->setText(text);
  };
  links.promotionReady = [] {
    if (NewUI_Start* hud = NewUI_Start::Ins)
      if (NewUI_ShowButtonToXuanChuan* button = hud->tmpMeSenToXuanChuan.get()) button->ChangeMeDiate();
  };
  links.routeTap = [](AllDFianji tag, engine::GameObject* tapped) {
    if (NewUI_Start* hud = NewUI_Start::Ins)
      if (NewUI_DianPuAll* router = hud->tmpFDianPu.get()) router->GetrOut(tag, tapped);
  };
  // The result tells the hall whether a HUD was there to take the fly-in. It does not say that the
  // animation ran or finished.
  links.flyGold = [](engine::Vec3 from, int amount, bool quiet) {
    NewUI_Start* hud = NewUI_Start::Ins;
    if (hud) hud->CanFlow(from, amount, 0, quiet);
    return hud != nullptr;
  };
  links.flyTickets = [](engine::Vec3 from, int amount, bool quiet) {
    NewUI_Start* hud = NewUI_Start::Ins;
    if (hud) hud->CanFlow2(from, amount, quiet);
    return hud != nullptr;
  };
  links.trainStaying = [] {
    if (NewUI_Start* hud = NewUI_Start::Ins) hud->IsTrainStay = true;
  };
  // Needs both instances: the banner is skipped without a HUD even if the banner object itself
  // exists.
  links.trainBanner = [](const ItemGKYangCHneg& city) {
    if (NewUI_Start::Ins && NewUI_TrainCome::ins) NewUI_TrainCome::ins->CnaShowMe(city);
  };
}

void linkHudToMatch(engine::World& world) {
  auto& links = world.service<minigame::MatchLinks>();
  // Switches the whole HUD object, so hudShown answers false while a match has it hidden.
  links.showHallHud = [](bool shown) {
    if (NewUI_Start::Ins) NewUI_Start::Ins->gameObject().setActive(shown);
  };
  // The level panel locked the hall camera on its way into the match; the end screen frees it.
  links.hallCameraLocked = [] { return CameraCanGo::ins && CameraCanGo::ins->state() == -1; };
}

// Each tutorial step registers its own instance, so a hook has an effect only while that step's
// panel exists. The sixth step's hook sits in the hall's link service, not in HudHooks, because
// the tap comes from the hall. HudHooks' signInDue is not set here.
void linkHudToTutorial(engine::World& world) {
  auto& hooks = world.service<HudHooks>();
  hooks.ticketHallOpened = [] {
    if (NewUI_XinShow5* step = NewUI_XinShow5::ins) step->CANnEXT();
  };
  hooks.promotionPressed = [] {
    if (NewUI_XinShow4* step = NewUI_XinShow4::ins) step->CanShowAgain();
  };
  world.service<HallHudLinks>().tutorialSixTapped = [] {
    if (NewUI_XinShow6* step = NewUI_XinShow6::ins) step->ShowCLOSEPlayer();
  };
}
