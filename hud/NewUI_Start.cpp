/*
 * Keeps the hall's HUD in step with the game by events: awake() subscribes to facts of the save
 * and the hall, and each handler updates the part of the HUD its fact concerns. start() then
 * settles the tutorial and the passenger flow, binds the buttons and turns the music on, so a fact
 * may arrive before the first frame. Presses go through the routers to the overlays. Coin and
 * ticket gains run as icon fly-ins, whose landing pays the amount when the caller asks for it.
 * References are looked up at the moment of use and skipped when empty.
 */
#include "hud/NewUI_Start.h"

#include <fmt/format.h>

#include "core/GameMain.h"
#include "core/HallScreen.h"
#include "core/HuoAllData.h"
#include "core/MiniGameLinks.h"
#include "core/SaveDataFacts.h"
#include "core/SignInDay.h"
#include "engine/camera.h"
#include "engine/component_registry.h"
#include "engine/log.h"
#include "engine/template.h"
#include "engine/tween.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/world.h"
#include "framework/audio_mgr.h"
#include "framework/ui_mgr.h"
#include "hall/AllRoomMain.h"
#include "hall/HallFacts.h"
#include "hall/HallHud.h"
#include "hall/NPCgo_2D.h"
#include "hall/NpcGetOutToShow.h"
#include "hud/NewUI_QianDao.h"
#include "hud/NewUI_DianPuAll.h"
#include "hud/NewUI_ShowButtonToXuanChuan.h"
#include "hud/NewUI_ShowUpGoText.h"
#include "hud/NewUI_TrainCome.h"
#include "hud/NewUI_XiaoTouBloud.h"
#include "hud/PassengerFlow.h"
#include "hud/NewUi_LaChaung.h"
#include "panels/HallPanel.h"
#include "panels/NewUI_TanChuang.h"
#include "panels/PanelCalls.h"
#include "panels/TanChuangFrame.h"
#include "minigame/MatchFacts.h"

NewUI_Start* NewUI_Start::Ins = nullptr;

ENGINE_COMPONENT(NewUI_Start);

using VURovev::Common::AudioMgr;
using VURovev::Common::BtnAudioType;

namespace {

// Step 3 has no path of its own: start() opens the step 2 panel while either of the two is still
// undone.
constexpr const char* kTutorial1 = "Assets/Resources/NewUI/UI_XinShouYindao/XinSHouYinDao1.prefab";
constexpr const char* kTutorial2 = "Assets/Resources/NewUI/UI_XinShouYindao/XinSHouYinDao2.prefab";
constexpr const char* kTutorial4 = "Assets/Resources/NewUI/UI_XinShouYindao/XinSHouYinDao4.prefab";
constexpr const char* kTutorial6 = "Assets/Resources/NewUI/UI_XinShouYindao/XinSHouYinDao6.prefab";
// Also the delay before a gain from CanFlow or CanFlow2 reaches the save, as these pay when the
// icon lands.
constexpr float kFlySeconds = 1.0f;

// An empty reference is skipped, so callers need no check for a widget the template leaves out.
void show(const engine::ObjectRef& o, bool shown) {
  if (engine::GameObject* obj = o.get()) obj->setActive(shown);
}

void setText(const engine::Ref<engine::Text>& t, const std::string& s) {
  if (engine::Text* text = t.get()) text->setText(s);
}

// False both without a UI manager and when the panel could not be created; start() relies on this
// to tell a tutorial that is really on screen from one that is merely due.
bool openPanel(const char* path) {
  if (!GameMain::Ins || !GameMain::Ins->UIMgr) return false;
  return GameMain::Ins->UIMgr->CreateUIByPath(path, true) != nullptr;
}

// Null while there is no hall or no passenger object in it, so callers must test the result.
NpcGetOutToShow* passengers() {
  AllRoomMain* hall = AllRoomMain::ins;
  return hall ? hall->tmpMeShowNPC.get() : nullptr;
}

AudioMgr* audio() { return GameMain::Ins ? GameMain::Ins->AudioMgr.get() : nullptr; }

// Dresses a fly-in copy as its icon: the icon's rectangle, scale, picture and place.
void dressAs(engine::GameObject& copy, const engine::GameObject& icon) {
  // A parked copy is dressed again on every reuse, so it picks up whatever size, picture and
  // colour the icon has by then.
  copy.setLayer(icon.layer());
  auto& rect = engine::RectTransform::ensure(copy);
  if (const engine::RectTransform* from = engine::RectTransform::of(icon)) rect.setSizeDelta(from->sizeDelta());
  copy.transform().setLocalScale(icon.transform().localScale());
  if (const engine::Image* picture = icon.getComponent<engine::Image>()) {
    auto* image = copy.getComponent<engine::Image>();
    if (!image) image = &copy.addComponent<engine::Image>();
    image->setSprite(picture->sprite());
    image->setColor(picture->color());
    // The copy crosses the HUD in flight and must not catch presses meant for the buttons beneath
    // it.
    image->setRaycastTarget(false);
  }
  copy.transform().setPosition(icon.transform().position());
}

}  // namespace

// The division drops the remainder: 19999 reads "1万" just as 10000 does, so a gain can leave the
// counter's text unchanged. Negative values take the first branch and keep all their digits.
std::string NewUI_Start::CounterText(int value) {
  if (value < 10000) return std::to_string(value);
  return std::to_string(value / 10000) + "万";
}

// The quoted names are the template's own field names. Renaming a member must leave its string
// alone, or the field no longer finds its entry.
void NewUI_Start::readFields(const engine::TemplateFields& f) {
  auto obj = [&](engine::ObjectRef& out, const char* name) { out = f.object(name); };
  auto text = [&](engine::Ref<engine::Text>& out, const char* name) { out = f.component<engine::Text>(name); };
  obj(QianDao, "QianDao");
  obj(ChouJiang, "ChouJiang");
  obj(ShuangBei, "ShuangBei");
  obj(Renwu, "Renwu");
  obj(SuiPian, "SuiPian");
  text(ShowMeTime2, "ShowMeTime2");
  text(ShowMeTime, "ShowMeTime");
  obj(BaoXing, "BaoXing");
  obj(RenWusss, "RenWusss");
  obj(B_ChouJiang, "B_ChouJiang");
  obj(B_QianDao, "B_QianDao");
  obj(B_SuiPian, "B_SuiPian");
  obj(B_BaoXiang, "B_BaoXiang");
  obj(I_BaoXiang, "I_BaoXiang");
  obj(B_RenWu, "B_RenWu");
  obj(HongDianToRenWu, "HongDianToRenWu");
  obj(B_ShouYi, "B_ShouYi");
  obj(B_TuHao, "B_TuHao");
  obj(B_SheZhi, "B_SheZhi");
  obj(B_TieLu, "B_TieLu");
  tmpFToTanChung = f.component<NewUI_TanChuang>("tmpFToTanChung");
  tmpFLaChaung = f.component<NewUi_LaChaung>("tmpFLaChaung");
  tmpFDianPu = f.component<NewUI_DianPuAll>("tmpFDianPu");
  tmpToPlay = f.component<HallPanel>("tmpToPlay");
  tmpBloudX = f.component<NewUI_XiaoTouBloud>("tmpBloudX");
  tmpUpText = f.component<NewUI_ShowUpGoText>("tmpUpText");
  tmpMeSenToXuanChuan = f.component<NewUI_ShowButtonToXuanChuan>("tmpMeSenToXuanChuan");
  obj(TmpMoney, "TmpMoney");
  obj(TmpMoneyShowQian, "TmpMoneyShowQian");
  text(ShowGard, "ShowGard");
  obj(tmpwood, "tmpwood");
  text(ShowWood, "ShowWood");
  obj(TmpChePiao, "TmpChePiao");
  obj(ChePiao, "ChePiao");
  text(ShowChePiao, "ShowChePiao");
  obj(ChouJiangHongDian, "ChouJiangHongDian");
  obj(QianDaoHongDian, "QianDaoHongDian");
  text(ShowZanShi, "ShowZanShi");
  obj(teXiao1, "teXiao1");
  obj(teXiao2, "teXiao2");
  obj(ShowRenWu, "ShowRenWu");
  obj(NewXinShow, "NewXinShow");
  obj(NewXinShow4, "NewXinShow4");
  obj(NewXinShow5, "NewXinShow5");
  obj(NewXinShow6, "NewXinShow6");
  obj(NewXinShow4_1, "NewXinShow4_1");
}

void NewUI_Start::awake() {
  Ins = this;
  subscribe();
  // The code below only switches buttons on, so all five must start hidden whatever the template
  // says.
  for (const engine::ObjectRef* b : {&QianDao, &ChouJiang, &ShuangBei, &Renwu, &SuiPian}) show(*b, false);
  setText(ShowMeTime, "");
  setText(ShowMeTime2, "");
  // With 12 tickets, double income and tasks appear while the other three stay hidden. Thresholds
  // passed later arrive through featureUnlocked, not through this test.
  int tickets = HuoAllData::ShowChePiao();
  if (tickets > 24) {
    show(QianDao, true);
    show(ChouJiang, true);
  }
  if (tickets > 9) show(ShuangBei, true);
  if (tickets > 0) show(Renwu, true);
  if (tickets > 14) show(SuiPian, true);
}

void NewUI_Start::ShowChouJiangDot() { show(ChouJiangHongDian, HuoAllData::ShowChouJiangNumber() > 0); }

// Null when the router or its sign-in slot is empty, or when the slot holds another class. Callers
// treat null as a HUD without a sign-in pop-up.
NewUI_QianDao* NewUI_Start::signInPopup() const {
  NewUI_TanChuang* popups = tmpFToTanChung.get();
  return popups ? dynamic_cast<NewUI_QianDao*>(popups->tmpQianDao.get()) : nullptr;
}

void NewUI_Start::ShowQianDaoDot() {
  // The sign-in pop-up's day test decides the red dot; a HUD without the pop-up shows it only
  // before the first sign-in.
  if (NewUI_QianDao* signIn = signInPopup())
    show(QianDaoHongDian, signIn->due());
  else
    show(QianDaoHongDian, HuoAllData::ShowQDLevel() <= 0);
}

void NewUI_Start::start() {
  IsTrainStay = false;
  ShowChouJiangDot();
  ShowQianDaoDot();
  // Tested apart from the chain below: this step hangs on two levels in the save, not on the
  // earlier steps. Its panel can open beside another tutorial panel, and its result does not enter
  // the flow decision.
  if (HuoAllData::ShowXinShou(6) == -1 && HuoAllData::ShowXMDPuLevel() == 1 && HuoAllData::ShowXMDPeoLevel() == 0)
    openPanel(kTutorial6);
  // At most one step is picked, the earliest one due. With steps 1 and 2 at 1 and step 3 at -1,
  // the shared kTutorial2 is chosen. Step 1 is due for any value but 1, the later ones at -1
  // alone.
  const char* step = nullptr;
  if (HuoAllData::ShowXinShou(1) != 1)
    step = kTutorial1;
  else if (HuoAllData::ShowXinShou(2) == -1 || HuoAllData::ShowXinShou(3) == -1)
    step = kTutorial2;
  else if (HuoAllData::ShowXinShou(4) == -1)
    step = kTutorial4;
  // The second argument is true only if a step was due and its panel opened. A panel that could
  // not be created therefore counts as no tutorial.
  decidePassengerFlow(FlowMoment::HudFirstFrame, step && openPanel(step));
  if (auto& lighting = world().service<MiniGameLinks>().lightingPreset) lighting(kHallLighting);
  panels::hallCamera(true);
  // The look without a gift-box visitor, the same three settings giftBoxVisitorWaiting applies for
  // false.
  show(B_BaoXiang, false);
  show(I_BaoXiang, false);
  show(BaoXing, true);
  bindButtons();
  ShowUp();
  OnPlay();
}

void NewUI_Start::bindButtons() {
  // Handlers keep a reference instead of a plain pointer and look the HUD up at each press, so a
  // press after the HUD is gone does nothing.
  engine::Ref<NewUI_Start> self(this);
  auto bind = [&](const engine::ObjectRef& o, std::function<void(NewUI_Start&)> act) {
    engine::GameObject* obj = o.get();
    engine::Button* b = obj ? obj->getComponent<engine::Button>() : nullptr;
    // Reports the gap at start-up, naming the object when it exists but lacks a Button, and the
    // HUD itself when the field is empty. The other buttons are still bound.
    if (!b)
      return obj ? engine::log::missing(*obj, "component Button", "pressing it does nothing")
                 : engine::log::missing(gameObject(), "a button it binds (a field left empty)", "that button does nothing");
    b->onClick().add([self, act = std::move(act)] {
      if (NewUI_Start* me = self.get()) act(*me);
    });
  };
  // The third parameter is the visitor the pop-up deals with; pop-ups that concern no visitor pass
  // null.
  auto popup = [](NewUI_Start& me, ALLTanChuang id, NPCgo_2D* who) {
    if (NewUI_TanChuang* router = me.tmpFToTanChung.get()) router->GetrOut(id, who, false);
  };
  auto drawer = [](NewUI_Start& me, ALLLaChuang id) {
    if (NewUi_LaChaung* router = me.tmpFLaChaung.get()) router->GetrOut(id);
  };
  bind(B_QianDao, [popup](NewUI_Start& me) {
    panels::buttonSound(BtnAudioType::Normal);
    popup(me, ALLTanChuang::签到, nullptr);
  });
  bind(B_ShouYi, [popup](NewUI_Start& me) {
    panels::buttonSound(BtnAudioType::Normal);
    popup(me, ALLTanChuang::收益, nullptr);
  });
  bind(B_SuiPian, [drawer](NewUI_Start& me) { drawer(me, ALLLaChuang::碎片); });
  bind(B_RenWu, [drawer](NewUI_Start& me) { drawer(me, ALLLaChuang::任务); });
  bind(B_TieLu, [](NewUI_Start& me) {
    // The effects go before the panel opens. Closing an overlay is what normally brings them back,
    // which is why the branch without a panel has to restore them itself.
    me.CloseMyTeXiao();
    panels::buttonSound(BtnAudioType::Normal);
    if (HallPanel* level = me.tmpToPlay.get()) {
      level->gameObject().setActive(true);
      level->ShowME();
    } else {
      me.OpenTeXiao();  // nothing opened, so nothing would close and bring them back
    }
  });
  bind(B_SheZhi, [popup](NewUI_Start& me) { popup(me, ALLTanChuang::设置, nullptr); });
  // The visitor is looked up at the press, not at binding, because the hall's passengers change
  // while the HUD stays.
  bind(B_BaoXiang, [popup](NewUI_Start& me) {
    NpcGetOutToShow* flow = passengers();
    popup(me, ALLTanChuang::礼盒乘客, flow ? flow->tmpLiHeNpc.get() : nullptr);
  });
  // The button hides itself after a press, so one visitor cannot be opened twice from here. It
  // returns when the hall next reports a wealthy visitor waiting.
  bind(B_TuHao, [popup](NewUI_Start& me) {
    NpcGetOutToShow* flow = passengers();
    popup(me, ALLTanChuang::土豪乘客, flow ? flow->tmpTuHao.get() : nullptr);
    show(me.B_TuHao, false);
  });
  bind(B_ChouJiang, [popup](NewUI_Start& me) { popup(me, ALLTanChuang::抽奖, nullptr); });
}

void NewUI_Start::subscribe() {
  // Called from awake(), before start() has drawn anything; handlers must not assume that the
  // buttons are bound or the counters filled.
  engine::Ref<NewUI_Start> self(this);
  // Each subscription calls the HUD only while it exists; onDestroy leaves them all.
  auto with = [self](auto act) {
    // Takes whatever arguments the fact sends and passes them on after the HUD, so one wrapper
    // serves facts of different shapes.
    return [self, act](auto&&... args) {
      if (NewUI_Start* me = self.get()) act(*me, args...);
    };
  };

  auto& save = world().service<SaveDataFacts>();
  facts_.add(save.balanceChanged, with([](NewUI_Start& me, CounterKind kind, int delta, bool quiet) {
    // Spending, quiet gains and fragments get no label, yet the counters are redrawn for them too.
    // The cast relies on CounterKind having the numbers ShowME expects: 0 gold, 1 wood, 2
    // diamonds, 3 tickets.
    if (delta > 0 && !quiet && kind != CounterKind::Fragments)
      if (NewUI_ShowUpGoText* label = me.tmpUpText.get()) label->ShowME(static_cast<int>(kind), delta);
    me.ShowUp();
  }));
  facts_.add(save.featureUnlocked, with([](NewUI_Start& me, FeatureButton button) {
    const engine::ObjectRef* ref = nullptr;
    switch (button) {
      case FeatureButton::QianDao: ref = &me.QianDao; break;
      case FeatureButton::ChouJiang: ref = &me.ChouJiang; break;
      case FeatureButton::ShuangBei: ref = &me.ShuangBei; break;
      case FeatureButton::Renwu: ref = &me.Renwu; break;
      case FeatureButton::SuiPian: ref = &me.SuiPian; break;
    }
    // Unlocking only ever shows a button. A value outside the switch leaves the reference null and
    // changes nothing.
    if (engine::GameObject* o = ref ? ref->get() : nullptr; o && !o->activeSelf()) o->setActive(true);
  }));
  facts_.add(save.drawsChanged, with([](NewUI_Start& me) { me.ShowChouJiangDot(); }));
  // A sign-in day that turns during the run is tested again once the sign-in pop-up is closed,
  // so its cells do not change under the player.
  signInDay_.emplace(
      world(),
      [self] {
        NewUI_Start* me = self.get();
        if (!me) return;
        // The pop-up must test the day before the dot is drawn, because ShowQianDaoDot() reads its
        // due(). In the reverse order the dot would show the previous day's answer.
        if (NewUI_QianDao* signIn = me->signInPopup()) signIn->DayTestAgain();
        me->ShowQianDaoDot();
      },
      [self] {
        // Tells the redraw whether it may run now: it waits while the pop-up is shown, and a HUD
        // without one never holds it back.
        NewUI_Start* me = self.get();
        NewUI_QianDao* signIn = me ? me->signInPopup() : nullptr;
        return !signIn || !signIn->IsShown();
      });
  // Must follow the emplace above, since the handler uses signInDay_ without testing it.
  facts_.add(world().service<SignInDay>().changed, with([](NewUI_Start& me) { me.signInDay_->due(); }));

  // For coins and tickets from the hall `credit` is false, so a missing icon costs the picture and
  // not the amount.
  auto& hall = world().service<HallFacts>();
  // The hall credits its coins when their flight ends; the HUD flies their icons.
  facts_.add(hall.coinCollected, with([](NewUI_Start& me, engine::Vec3 from, int amount, bool quiet) {
    if (engine::GameObject* icon = me.TmpMoney.get())
      me.fly(*icon, me.TmpMoneyShowQian.get(), from, false, amount, quiet, false, false);
  }));
  facts_.add(hall.ticketCollected, with([](NewUI_Start& me, engine::Vec3 from, int amount, bool quiet) {
    if (engine::GameObject* icon = me.TmpChePiao.get())
      me.fly(*icon, me.ChePiao.get(), from, false, amount, quiet, true, false);
  }));
  facts_.add(hall.trainComing, with([](NewUI_Start& me) { me.IsTrainStay = true; }));
  // The banner is found through its own static instance, so this handler needs no HUD and is added
  // without the wrapper.
  facts_.add(hall.trainArrived, [](const ItemGKYangCHneg& city) {
    if (NewUI_TrainCome* banner = NewUI_TrainCome::ins) banner->CnaShowMe(city);
  });

  // The special visitors' buttons and countdowns, the thief's bar and the promotion button.
  facts_.add(hall.wealthyVisitorWaiting, with([](NewUI_Start& me, bool waiting) { show(me.B_TuHao, waiting); }));
  // The button and I_BaoXiang swap with the idle art: exactly one of the two looks is on at a
  // time.
  facts_.add(hall.giftBoxVisitorWaiting, with([](NewUI_Start& me, bool waiting) {
    show(me.B_BaoXiang, waiting);
    show(me.I_BaoXiang, waiting);
    show(me.BaoXing, !waiting);
  }));
  // A wait that is over clears its text.
  auto seconds = [](int left) { return left < 0 ? std::string() : std::to_string(left) + "s"; };
  // A count of 12 reads "12s" and 0 still reads "0s"; a negative count gives the empty text.
  facts_.add(hall.giftBoxWait, with([seconds](NewUI_Start& me, int left) { me.StaryShows(seconds(left)); }));
  facts_.add(hall.doubleIncomeLeft, with([seconds](NewUI_Start& me, int left) { me.StaryShows2(seconds(left)); }));
  facts_.add(hall.thiefCame, with([](NewUI_Start& me, NPCgo_2D& thief) {
    if (NewUI_XiaoTouBloud* bar = me.tmpBloudX.get()) bar->ShowMe(thief);
  }));
  facts_.add(hall.thiefTappable, with([](NewUI_Start& me, bool tappable) {
    if (NewUI_XiaoTouBloud* bar = me.tmpBloudX.get()) bar->CANsHOW(tappable);
  }));
  // `left` is a float printed without rounding, so 4.5 reads "4.5s".
  facts_.add(hall.promotionCooling, with([](NewUI_Start& me, float left) {
    if (NewUI_ShowButtonToXuanChuan* button = me.tmpMeSenToXuanChuan.get())
      if (engine::Text* t = button->ShowTime.get()) t->setText(fmt::format("{}s", left));
  }));
  facts_.add(hall.promotionReady, with([](NewUI_Start& me) {
    if (NewUI_ShowButtonToXuanChuan* button = me.tmpMeSenToXuanChuan.get()) button->ChangeMeDiate();
  }));

  // Hidden for a match (by the level panel), shown again when the player is back in the hall.
  facts_.add(world().service<minigame::MatchFacts>().backInHall,
             with([](NewUI_Start& me) { me.gameObject().setActive(true); }));
}

void NewUI_Start::onEnable() { world().service<HallScreen>().hudShown = true; }

void NewUI_Start::onDisable() { world().service<HallScreen>().hudShown = false; }

void NewUI_Start::onDestroy() {
  // A newer HUD may have taken Ins in its awake() before this one is destroyed; its entry must
  // stay.
  if (Ins == this) Ins = nullptr;
  // Subscriptions go first: the sign-in day handler uses signInDay_ unchecked and must not be
  // called once that is empty.
  facts_.leaveAll();
  signInDay_.reset();
}

// Reads the balances from the save each time and keeps no copy, so calling it too often is
// harmless and calling it late still shows the current values.
void NewUI_Start::ShowUp() {
  setText(ShowGard, CounterText(HuoAllData::ShowGard()));
  setText(ShowWood, CounterText(HuoAllData::ShowWood()));
  setText(ShowZanShi, CounterText(HuoAllData::ShowZuanShi()));
  setText(ShowChePiao, CounterText(HuoAllData::ShowChePiao()));
}

// Without a main camera the element stays where it is.
void NewUI_Start::SetUIPoint(engine::Vec3 worldPoint, engine::GameObject& element) {
  if (engine::Camera* camera = engine::Camera::main(element.world())) SetUIPoint(worldPoint, element, *camera);
}

// Goes from the hall to the screen through the camera, then from the screen onto the plane of the
// element's parent. An element without a parent rectangle has no such plane and is not moved.
void NewUI_Start::SetUIPoint(engine::Vec3 worldPoint, engine::GameObject& element, const engine::Camera& camera) {
  engine::RectTransform* rect = engine::RectTransform::of(element);
  engine::RectTransform* parent = rect ? rect->parentRect() : nullptr;
  if (!parent) return;
  engine::Vec3 screen = camera.worldToScreenPoint(worldPoint);
  // Written as a negation so that a depth of 0 and a NaN are turned away along with negative
  // depths.
  if (!(screen.z > 0)) return;  // behind the camera: no point of the screen
  std::optional<engine::Vec3> onPlane = parent->screenToWorld({screen.x, screen.y});
  if (!onPlane) return;  // the screen point does not meet the parent's plane
  engine::Vec3 at = *onPlane;
  // Only x and y follow the hall point; the element keeps its own depth in the interface.
  at.z = element.transform().position().z;
  element.transform().setPosition(at);
}

void NewUI_Start::fly(engine::GameObject& icon, engine::GameObject* target, engine::Vec3 from, bool interfacePoint,
                      int amount, bool quiet, bool tickets, bool credit) {
  // The copy comes back standing on the icon. If SetUIPoint() cannot convert the start point, the
  // flight begins there.
  engine::GameObject& copy = flyCopy(icon);
  if (interfacePoint)
    copy.transform().setPosition(from);
  else
    SetUIPoint(from, copy);
  copy.setActive(true);
  // Without a target the copy stays in place for the full second, and the landing with its payment
  // still happens.
  engine::Vec3 to = target ? target->transform().position() : copy.transform().position();
  engine::ObjectRef flying(&copy);
  auto land = [flying, amount, quiet, tickets, credit] {
    // Payment comes before any look at the copy, so the amount is credited even if the copy has
    // been destroyed.
    if (credit && tickets)
      HuoAllData::ChangeChePiao(amount, quiet);
    else if (credit)
      HuoAllData::ChangeGard(amount, quiet);
    // A copy that landed waits for the next fly-in of its icon.
    if (engine::GameObject* o = flying.get()) {
      // The HUD is found as the copy's parent instead of being captured, so the flight holds no
      // pointer to a HUD that may be gone.
      NewUI_Start* hud = o->parent() ? o->parent()->getComponent<NewUI_Start>() : nullptr;
      if (hud)
        hud->park(*o);
      else
        o->world().destroy(o);
    }
  };
  // The icon belongs to the HUD; the payment must not be lost if the icon goes first.
  engine::tween::move(copy, to, kFlySeconds).onComplete(land);
}

engine::GameObject& NewUI_Start::flyCopy(const engine::GameObject& icon) {
  engine::GameObject* copy = nullptr;
  // Matches by name, which flyCopy() takes from the icon, so coins and tickets keep separate
  // copies. Icons still in flight hang on the HUD and not on the holder; overlapping gains
  // therefore get a copy each.
  if (engine::GameObject* holder = parked_.get())
    for (engine::GameObject* c : holder->children())
      if (c->name() == icon.name()) {
        copy = c;
        break;
      }
  if (copy)
    copy->setParent(&gameObject(), false);
  else
    copy = &world().createObjectNamed(icon.name(), &gameObject());
  dressAs(*copy, icon);
  return *copy;
}

// The holder is made at the first landing and kept inactive, which hides parked copies without
// switching them off one by one.
void NewUI_Start::park(engine::GameObject& copy) {
  engine::GameObject* holder = parked_.get();
  if (!holder) {
    holder = &world().createObject("FlyIcons", &gameObject());
    holder->setActive(false);
    parked_ = engine::ObjectRef(holder);
  }
  copy.setParent(holder, false);
}

void NewUI_Start::CanFlow(engine::Vec3 tmpMe, int tmpQ, int tmpQSSS, bool CANgoShwoNumber) {
  // With no icon to fly, the gold is paid at once; waiting for a landing that never comes would
  // lose it.
  engine::GameObject* icon = TmpMoney.get();
  if (!icon) {
    HuoAllData::ChangeGard(tmpQ, CANgoShwoNumber);
    return;
  }
  fly(*icon, TmpMoneyShowQian.get(), tmpMe, tmpQSSS == 1, tmpQ, CANgoShwoNumber, false, true);
}

// Tickets have no interface-point form: `tmpMe` always goes through the camera. As with gold, a
// missing icon means immediate payment.
void NewUI_Start::CanFlow2(engine::Vec3 tmpMe, int tmpQ, bool canFlows) {
  engine::GameObject* icon = TmpChePiao.get();
  if (!icon) {
    HuoAllData::ChangeChePiao(tmpQ, canFlows);
    return;
  }
  fly(*icon, ChePiao.get(), tmpMe, false, tmpQ, canFlows, true, true);
}

// Each overlay is asked whether it is open and then closed through its own method, so its closing
// steps run, and one already closed is not closed a second time.
void NewUI_Start::AllCloseTan() {
  if (NewUI_TanChuang* router = tmpFToTanChung.get())
    for (TanChuangFrame* popup : router->all())
      if (popup->IsShown()) popup->GetDown();
  if (NewUi_LaChaung* drawers = tmpFLaChaung.get())
    for (HallPanel* drawer : {drawers->tmpSuiPian.get(), drawers->tmpRenwu.get()})
      if (drawer && drawer->IsOpen()) drawer->CloseME();
  if (HallPanel* level = tmpToPlay.get(); level && level->IsOpen()) level->CloseME();
  if (NewUI_DianPuAll* router = tmpFDianPu.get())
    for (HallPanel* panel : router->all())
      if (panel->IsOpen()) panel->CloseME();
}

void NewUI_Start::OpenTeXiao() {
  show(teXiao1, true);
  show(teXiao2, true);
}

void NewUI_Start::CloseMyTeXiao() {
  show(teXiao1, false);
  show(teXiao2, false);
}

// One visible effect is enough, so the answer stays right for a template that has just one of
// them.
bool NewUI_Start::TeXiaoShown() const {
  engine::GameObject* a = teXiao1.get();
  engine::GameObject* b = teXiao2.get();
  return (a && a->activeSelf()) || (b && b->activeSelf());
}

void NewUI_Start::StaryShows(const std::string& tmpShowMESS) { setText(ShowMeTime, tmpShowMESS); }

void NewUI_Start::StaryShows2(const std::string& tmpShowMESS) { setText(ShowMeTime2, tmpShowMESS); }

void NewUI_Start::OnPlay() {
  // Set even when there is no audio manager: the flag records that music is wanted, not that it is
  // playing.
  AudioCanPlay = true;
  if (AudioMgr* a = audio()) {
    a->Play(kMusic, true, AudioMgr::PlayType::NoLimit, AudioMgr::AudioType::back);
    a->Play(kHallSound, true, AudioMgr::PlayType::NoLimit, AudioMgr::AudioType::back);
  }
}

void NewUI_Start::OnClose() {
  AudioCanPlay = false;
  if (AudioMgr* a = audio()) {
    a->Stop(kMusic, 1.0f);
    a->Stop(kHallSound, 1.0f);
  }
}

void NewUI_Start::CanShowRenWu() {
  // Overlays are closed first so that the prompt appears on a clear hall.
  AllCloseTan();
  show(ShowRenWu, true);
}
