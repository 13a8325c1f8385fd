/*
 * Runs the older start panel: upgrade rows, ad dialog, skin page and two ways into a match. Play
 * and the special-level button both have GameMain load a level config, then call StartOlderMatch()
 * and close the panel only when it returns true. A row buys through buyOlderStartUpgrade(), which
 * works on the levels saved in HuoAllData; when gold is short, the row queues a callback in the
 * dialog, and after the advertisement that callback makes the same purchase without paying. Work
 * delayed by a tween or an advertisement holds an engine::Ref, since its component may be gone by
 * then.
 */
#include "minigame/OlderStart.h"

#include <string>

#include "core/GameMain.h"
#include "core/HuoAllData.h"
#include "core/RewardedAdGate.h"
#include "core/TimeToShowAdd.h"
#include "core/UICanGoShowGuangGao.h"
#include "engine/component_registry.h"
#include "engine/log.h"
#include "engine/template.h"
#include "engine/tween.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "framework/ui_mgr.h"
#include "minigame/LightCanToMeClose.h"
#include "minigame/LoadAllGameJevt.h"
#include "minigame/MatchCommon.h"
#include "minigame/SkinScreens.h"
#include "minigame/SkinStage.h"
#include "minigame/Trees.h"

ENGINE_COMPONENT(UIStart);
ENGINE_COMPONENT(USratSun);
ENGINE_COMPONENT(UIStartButton);
ENGINE_COMPONENT(UIStartButton2);
ENGINE_COMPONENT(UISartToGuangGao);
ENGINE_COMPONENT(UIteshu);

namespace {

constexpr const char* kPlayScreen = "Assets/Resources/UI/UIhandPlayer.prefab";
constexpr const char* kFullLevel = "已满级";

void toast(const char* text) {
  if (UICanGoShowGuangGao::ins) UICanGoShowGuangGao::ins->CanGoShow(text);
}

void setShown(const engine::ObjectRef& o, bool shown) {
  if (engine::GameObject* g = o.get()) g->setActive(shown);
}

engine::Button* buttonOf(const engine::ObjectRef& o) {
  engine::GameObject* g = o.get();
  return g ? g->getComponent<engine::Button>() : nullptr;
}

// Returns the listener's id, or 0 when the object or its button is missing; UIteshu::bind also
// takes 0 as "no listener".
int onClick(const engine::ObjectRef& o, std::function<void()> fn) {
  if (engine::Button* b = buttonOf(o)) return b->onClick().add(std::move(fn));
  return 0;
}

void setInteractable(const engine::ObjectRef& o, bool on) {
  if (engine::Button* b = buttonOf(o)) b->setInteractable(on);
}

void setText(const engine::Ref<engine::Text>& t, const std::string& text) {
  if (engine::Text* x = t.get()) x->setText(text);
}

// What one upgrade row sells.
struct Upgrade {
  int (*show)();
  void (*change)(int);
  const std::vector<int32_t>* prices;
  const std::string* icon;        // props: unlocked icon
  const std::string* lockedIcon;  // props: locked icon
  const char* adKey;
  const char* adValue;
};

// Maps a row to its level getter, level setter and price list. The pointers lead into GameMain's
// config, so fetch an Upgrade when it is needed and don't store it. The ability rows carry null
// icons, so only prop rows may dereference icon and lockedIcon.
std::optional<Upgrade> upgradeOf(bool prop, int tmpMe) {
  if (!GameMain::Ins) return std::nullopt;
  const DaoJuConfig& c = GameMain::Ins->tmpDaoJuConfig;
  if (!prop) {
    switch (tmpMe) {
      case 0: return Upgrade{&HuoAllData::ShowYISULevel, &HuoAllData::ChangeYISULevel, &c.yiSu.TMPLEVEsGard,
                             nullptr, nullptr, "value", "yisu"};
      case 1: return Upgrade{&HuoAllData::ShowKanshuSuDuLevel, &HuoAllData::ChangeKanshuSuDuLevel,
                             &c.kanshupinlv.TMPLEVEsGard, nullptr, nullptr, "value", "kanshusulv"};
      case 2: return Upgrade{&HuoAllData::ShowTreeLevel, &HuoAllData::ChangeTreeLevel, &c.kanshufanwei.TMPLEVEsGard,
                             nullptr, nullptr, "value", "kanshufanwei"};
    }
    return std::nullopt;
  }
  switch (tmpMe) {
    case 0: return Upgrade{&HuoAllData::ShowWuYunLevel, &HuoAllData::ChangeWuYunLevel, &c.WuYun.TMPLEVEsGard,
                           &c.WuYun.TouXiang, &c.WuYun.TouXiangSuo, "prop", "shandian"};
    case 1: return Upgrade{&HuoAllData::ShowYanWuLevel, &HuoAllData::ChangeYanWuLevel, &c.yanwudan.TMPLEVEsGard,
                           &c.yanwudan.TouXiang, &c.yanwudan.TouXiangSuo, "prop", "yanwudan"};
    case 2: return Upgrade{&HuoAllData::ShowDaoLevel, &HuoAllData::ChangeDaoLevel, &c.Dao_D.TMPLEVEsGard,
                           &c.Dao_D.TouXiang, &c.Dao_D.TouXiangSuo, "prop", "Dao"};
    case 3: return Upgrade{&HuoAllData::ShowMuBangLevel, &HuoAllData::ChangeMuBangLevel, &c.mugun.TMPLEVEsGard,
                           &c.mugun.TouXiang, &c.mugun.TouXiangSuo, "prop", "mugun"};
    case 4: return Upgrade{&HuoAllData::ShowBoolLevel, &HuoAllData::ChangeBoolLevel, &c.zhadan.TMPLEVEsGard,
                           &c.zhadan.TouXiang, &c.zhadan.TouXiangSuo, "prop", "zhadan"};
  }
  return std::nullopt;
}

// The index is the level already held: with three prices, level 0 reads the first, which buys
// level 1, and level 3 gives -1 for "no price".
int priceOf(const Upgrade& u, int lv) {
  if (lv < 0 || static_cast<size_t>(lv) >= u.prices->size()) return -1;
  return (*u.prices)[static_cast<size_t>(lv)];
}

}  // namespace

hall::Purchase buyOlderStartUpgrade(bool prop, int id, bool forAd) {
  hall::Purchase p;
  auto u = upgradeOf(prop, id);
  if (!u) return p;
  // Sent ahead of the cap test, so an advertisement watched for a capped row is still reported.
  if (forAd) SendGameEvent("gt_exad_show_end", u->adKey, u->adValue);
  const int lv = u->show();
  p.levelBefore = p.levelAfter = lv;
  // One saved cap limits the abilities and the props alike. It is tested before the price, so a
  // capped row answers AtCap even when gold is short.
  if (lv >= HuoAllData::ShowDaoJu()) {
    p.outcome = hall::Outcome::AtCap;
    return p;
  }
  const int price = priceOf(*u, lv);
  if (!forAd) {
    // A missing price must stop here: -1 would pass the gold comparison, and ChangeGard would then
    // be called with +1 instead of a deduction.
    if (price < 0 || HuoAllData::ShowGard() < price) {
      p.outcome = hall::Outcome::TooPoor;
      return p;
    }
    HuoAllData::ChangeGard(-price, false);
    p.gold = price;
  }
  // An advertisement skips the price test altogether, so it can raise a level that has no price,
  // as long as the cap is not reached.
  u->change(lv + 1);
  // Ability 2 is the chop range. The tree manager holds its own copy of the range, so it is
  // updated along with the saved level; when the list has no entry for the new level, the old
  // range stays.
  if (!prop && id == 2 && AllTreeManager::ins && GameMain::Ins) {
    const auto& ranges = GameMain::Ins->tmpDaoJuConfig.kanshufanwei.TMPLEVEs;
    if (static_cast<size_t>(lv + 1) < ranges.size()) AllTreeManager::ins->TreeAllCanShow = ranges[static_cast<size_t>(lv + 1)];
  }
  // Read back from the save, so the caller gets the level that is really stored.
  p.levelAfter = u->show();
  p.outcome = hall::Outcome::Bought;
  return p;
}

// --- Starting a match from the older screens ---

bool StartOlderMatch() {
  GameMain* root = GameMain::Ins;
  if (!root || !root->tmpLevelConfig || !LoadAllGameJevt::ins) {
    engine::log::warning("older start: no level to start");
    return false;
  }
  // A copy, so the values used after the build do not depend on what the calls in between do to
  // the held config.
  const LeveConfig level = *root->tmpLevelConfig;
  root->CameraChange(2);
  // Lighting, play screen and countdown come after the build, so a failed build leaves none of
  // them behind.
  if (!LoadAllGameJevt::ins->LoadLeveSences(level.tmpOneToLeve)) return false;  // logged; back in the hall
  applyLightingPreset(root->world(), level.tmpchangjingID);
  if (root->UIMgr) root->UIMgr->CreateUIByPath(kPlayScreen, true);
  if (TimeToGo::ins) TimeToGo::ins->CanGoShowTime();
  return true;
}

// --- The start panel ---

void UIStart::readFields(const engine::TemplateFields& f) {
  CanShowPlaying = f.object("CanShowPlaying");
  ShengJi = f.object("ShengJi");
  tmpShengjiImage = f.object("tmpShengjiImage");
  tmpShengjiImageSen = f.object("tmpShengjiImageSen");
  f.read("tmpOne", tmpOne);
  f.read("tmpTwo", tmpTwo);
  PiFu = f.object("PiFu");
  PifuI = f.object("PifuI");
  PifuISen = f.object("PifuISen");
  PifuISen2 = f.object("PifuISen2");
  PifuISen3 = f.object("PifuISen3");
}

// Both pages begin at scale 0 so that the tweens in ShowShengJI() and ShowPiFu() have something to
// grow from.
void UIStart::start() {
  if (auto* o = tmpShengjiImageSen.get()) o->transform().setLocalScale({0, 0, 0});
  if (auto* o = PifuISen.get()) o->transform().setLocalScale({0, 0, 0});
  onClick(CanShowPlaying, [this] { GoPlaying(); });
  onClick(PiFu, [this] { ShowPiFu(); });
  onClick(ShengJi, [this] { ShowShengJI(); });
}

void UIStart::GoPlaying() {
  // Play starts the level the player is on, as the hall's level entry would.
  if (HuoAllData::ShowLeves() == -1) return;  // every level is won
  // Blocks a second press during the 0.35 s delay, which would queue a second match start. The
  // button is enabled again only if the start fails; otherwise the panel closes.
  setInteractable(CanShowPlaying, false);
  engine::Ref<UIStart> self = this;
  engine::tween::delayedCall(&gameObject(), 0.35f, [self] {
    UIStart* me = self.get();
    if (!me) return;  // the panel closed before the delay ran
    // The config must be loaded first, because StartOlderMatch() builds whatever level GameMain
    // holds.
    if (GameMain::Ins) GameMain::Ins->LoadAwakeConfig(HuoAllData::ShowLeves());
    if (StartOlderMatch()) {
      me->Close();
    } else {
      setInteractable(me->CanShowPlaying, true);
    }
  });
}

// The button shows its pressed sprite and ignores clicks for 0.3 s, slightly longer than the
// page's 0.25 s growth.
void UIStart::ShowShengJI() {
  setInteractable(ShengJi, false);
  if (engine::GameObject* b = ShengJi.get())
    if (auto* image = b->getComponent<engine::Image>()) image->setSprite(tmpTwo);
  setShown(tmpShengjiImage, true);
  if (auto* o = tmpShengjiImageSen.get()) engine::tween::scale(*o, 1.0f, 0.25f);
  engine::Ref<UIStart> self = this;
  engine::tween::delayedCall(&gameObject(), 0.3f, [self] {
    UIStart* me = self.get();
    if (!me) return;  // the panel closed before the delay ran
    if (engine::GameObject* b = me->ShengJi.get())
      if (auto* image = b->getComponent<engine::Image>()) image->setSprite(me->tmpOne);
    setInteractable(me->ShengJi, true);
  });
}

// Opens the shop on the character tab: the stage, the camera and the visible page are all set to
// skins::kCharacter together, and the other two pages are hidden in case one was left open. The
// skin button stays off for 0.3 s, until the page has finished growing.
void UIStart::ShowPiFu() {
  openSkinStage(world());
  if (LoadShowPeople::ins) LoadShowPeople::ins->LoadOnChangePeoPLe(HuoAllData::ShowPlayerID());
  setInteractable(PiFu, false);
  if (ShowCamera::ins) ShowCamera::ins->ChangeTmpMe(skins::kCharacter);
  setShown(PifuI, true);
  setShown(PifuISen2, false);
  setShown(PifuISen3, false);
  if (engine::GameObject* page = PifuISen.get()) {
    page->setActive(true);
    engine::tween::scale(*page, 1.0f, 0.25f);
    if (auto* tab = page->getComponent<UIPiFuJuSe>()) {
      tab->IDPlayer = 0;  // a tab is entered with no slot picked
      if (engine::Text* t = tab->OneTosHOWtEXT.get()) t->setText("");
      tab->CanShowNeWsButton();
    }
  }
  if (LoadShowPeople::ins) LoadShowPeople::ins->ShowChangJing(skins::kCharacter);
  if (ShowCamera::ins) ShowCamera::ins->CanShowCamera(true);
  engine::Ref<UIStart> self = this;
  engine::tween::delayedCall(&gameObject(), 0.3f, [self] {
    if (UIStart* me = self.get()) setInteractable(me->PiFu, true);
  });
}

// --- The upgrade sub-panel ---

void USratSun::readFields(const engine::TemplateFields& f) {
  f.read("ShowButtonHui", ShowButtonHui);
  f.read("ShowDianji", ShowDianji);
  f.read("ShowButtonHui2", ShowButtonHui2);
  f.read("ShowDianji2", ShowDianji2);
  f.read("ShowbeijingOne", ShowbeijingOne);
  f.read("ShowbeijingTwo", ShowbeijingTwo);
  OnesToShuXing = f.object("OnesToShuXing");
  TwosDaoJu = f.object("TwosDaoJu");
  tmpCanShows = f.object("tmpCanShows");
  CloseMe = f.object("CloseMe");
  ShuXingToDaoJu = f.object("ShuXingToDaoJu");
  DaoJuToShuXing = f.object("DaoJuToShuXing");
}

void USratSun::start() {
  setShown(tmpCanShows, false);
  onClick(CloseMe, [this] { CloseMess(); });
  onClick(ShuXingToDaoJu, [this] { ChangeShuXingToDaoJu(); });
  onClick(DaoJuToShuXing, [this] { ChangeDaoJuToShuXing(); });
}

// Null when the dialog object or its component is missing; KanUp() then offers nothing for a
// purchase that is short of gold.
UISartToGuangGao* USratSun::dialog() const {
  engine::GameObject* o = tmpCanShows.get();
  return o ? o->getComponent<UISartToGuangGao>() : nullptr;
}

// Besides hiding the panel, this puts the abilities page back as the active one, so the next
// opening does not begin on the props page.
void USratSun::CloseMess() {
  if (auto* o = OnesToShuXing.get()) o->transform().setLocalScale({0, 0, 0});
  setShown(TwosDaoJu, false);
  setShown(OnesToShuXing, true);
  gameObject().setActive(false);
}

void USratSun::ChangeShuXingToDaoJu() {
  setShown(TwosDaoJu, true);
  setShown(OnesToShuXing, false);
}

void USratSun::ChangeDaoJuToShuXing() {
  setShown(OnesToShuXing, true);
  setShown(TwosDaoJu, false);
}

// --- An upgrade row ---

void UIStartButton::readFields(const engine::TemplateFields& f) {
  f.read("TmpMe", TmpMe);
  if (auto* o = f.object("TextLeve")) TextLeve = o->getComponent<engine::Text>();
  if (auto* o = f.object("Gord")) Gord = o->getComponent<engine::Text>();
  tmpMeFather = f.object("tmpMeFather");
  CanShows = f.object("CanShows");
  CanShowsButton = f.object("CanShowsButton");
  TouXinag = f.object("TouXinag");
  BeiJing = f.object("BeiJing");
}

USratSun* UIStartButton::father() const {
  engine::GameObject* o = tmpMeFather.get();
  return o ? o->getComponent<USratSun>() : nullptr;
}

// Read from the save on each call, so it also reflects a level bought elsewhere. An unknown row
// counts as level 0.
int UIStartButton::level() const {
  auto u = upgradeOf(prop_, TmpMe);
  return u ? u->show() : 0;
}

int UIStartButton::cap() const { return HuoAllData::ShowDaoJu(); }

int UIStartButton::priceAt(int lv) const {
  auto u = upgradeOf(prop_, TmpMe);
  return u ? priceOf(*u, lv) : -1;
}

void UIStartButton::setSprite(const engine::ObjectRef& o, const std::string& sprite) {
  if (engine::GameObject* g = o.get())
    if (auto* image = g->getComponent<engine::Image>()) image->setSprite(sprite);
}

void UIStartButton::setButtonSprite(const std::string& sprite) { setSprite(CanShowsButton, sprite); }

// tmpMeMoNey keeps the raw -1 behind the "MAX" text, and update() reads that negative value as
// "cannot be bought".
void UIStartButton::showPrice(int lv) {
  int p = priceAt(lv);
  tmpMeMoNey = p;
  setText(Gord, p < 0 ? "MAX" : std::to_string(p));
}

void UIStartButton::start() {
  CanShowMeRead(TmpMe);
  CanShowChange = true;
}

// Points the row at an upgrade and redraws it. It may run more than once, so bound_ guards the
// click listener; a second listener would make one press buy two levels.
void UIStartButton::CanShowMeRead(int tmpMe) {
  TmpMe = tmpMe;
  int lv = level();
  setText(TextLeve, "LV." + std::to_string(lv));
  showPrice(lv);
  if (!bound_) {
    onClick(CanShows, [this] { KanUp(); });
    bound_ = true;
  }
  if (prop_) {
    tmpQs = lv;
    // Only the locked look is applied here. A prop that is already above level 0 keeps the sprites
    // it has.
    if (lv == 0) {
      USratSun* f = father();
      auto u = upgradeOf(true, TmpMe);
      if (f) setButtonSprite(f->ShowButtonHui);
      if (u) setSprite(TouXinag, *u->lockedIcon);
      if (f) setSprite(BeiJing, f->ShowbeijingTwo);
    }
  }
  if (lv >= cap()) {
    toast(kFullLevel);
    setText(Gord, "MAX");
  }
}

// Tries to buy the next level with gold, then shows the outcome: a raise goes to showRaised(), a
// capped row shows "MAX", and a shortage of gold opens the ad dialog.
void UIStartButton::KanUp() {
  // Stops update() from painting over the pressed sprite; showRaised() turns the refresh back on
  // after its quarter second.
  CanShowChange = false;
  USratSun* f = father();
  const hall::Purchase p = buyOlderStartUpgrade(prop_, TmpMe, false);
  switch (p.outcome) {
    case hall::Outcome::Bought: showRaised(p.levelBefore); return;
    case hall::Outcome::AtCap:
      if (prop_ && f) {
        setButtonSprite(f->ShowButtonHui);
        setSprite(BeiJing, f->ShowbeijingTwo);
      }
      toast(kFullLevel);
      setText(Gord, "MAX");
      return;
    case hall::Outcome::TooPoor:
    case hall::Outcome::Locked: break;
  }
  // Short of gold: the dialog offers the level for an advertisement.
  if (UISartToGuangGao* d = f ? f->dialog() : nullptr) {
    engine::Ref<UIStartButton> self = this;
    // The reward is queued here and runs only if watch() gets its advertisement callback; closing
    // the dialog throws it away. The weak reference covers a row that is destroyed in the
    // meantime.
    d->tmpActToShows.push_back([self] {
      if (UIStartButton* me = self.get()) me->rewardLevel();
    });
    d->gameObject().setActive(true);
  }
}

void UIStartButton::rewardLevel() {
  // The level is read again now, not remembered from the press. With level 3 and a cap of 4, two
  // queued rewards give level 4 and then AtCap.
  const hall::Purchase p = buyOlderStartUpgrade(prop_, TmpMe, true);
  if (p.outcome == hall::Outcome::Locked)
    return engine::log::missing(gameObject(), "the upgrade row of this button", "no level is given");
  // A reward queued twice for one row, or one arriving after the row was capped, stops at the cap.
  if (!p.bought()) {
    setText(Gord, "MAX");
    CanShowChange = true;
    return;
  }
  // The level before the purchase is passed on, because showRaised() adds the one itself.
  showRaised(p.levelBefore);
}

// Raising from 2 writes "LV.3" and the price at index 3, or "MAX" if the list ends before it. The
// buy button is disabled meanwhile, so each press is shown before the next one can be made.
void UIStartButton::showRaised(int from) {
  USratSun* f = father();
  setInteractable(CanShows, false);
  // A prop leaving level 0 still wears its locked look, so it gets the pressed sprite that goes
  // with the grey button.
  if (f) setButtonSprite(prop_ && from == 0 ? f->ShowButtonHui2 : f->ShowDianji2);
  setText(TextLeve, "LV." + std::to_string(from + 1));
  showPrice(from + 1);
  engine::Ref<UIStartButton> self = this;
  // Worked out before the delay, since the saved level is no longer 0 by the time the tween fires.
  bool unlocked = prop_ && from == 0;
  engine::tween::delayedCall(&gameObject(), 0.25f, [self, unlocked] {
    UIStartButton* me = self.get();
    if (!me) return;  // the panel closed before the delay ran
    USratSun* f = me->father();
    if (f) me->setButtonSprite(f->ShowDianji);
    setInteractable(me->CanShows, true);
    me->CanShowChange = true;
    if (unlocked) {
      if (auto u = upgradeOf(true, me->TmpMe)) me->setSprite(me->TouXinag, *u->icon);
      if (f) me->setSprite(me->BeiJing, f->ShowbeijingOne);
    }
  });
}

// Keeps the buy button in step with the gold, which can change outside this row. With a price of
// 80, 50 gold shows the grey sprite and 80 the normal one, unless the level is at the cap.
void UIStartButton::update() {
  if (!CanShowChange) return;
  // Without this, a prop row set up at level 0 would lose its locked button sprite as soon as the
  // gold covered the price.
  if (prop_ && tmpQs <= 0) return;
  USratSun* f = father();
  if (!f)
    return engine::log::missing(gameObject(), "its upgrade page (USratSun, field tmpMeFather)",
                                "the buy button does not follow the gold");
  int gold = HuoAllData::ShowGard();
  if (tmpMeMoNey < 0 || gold < tmpMeMoNey)
    setButtonSprite(f->ShowButtonHui);
  else
    setButtonSprite(level() < cap() ? f->ShowDianji : f->ShowButtonHui);
}

// --- The ad dialog ---

void UISartToGuangGao::readFields(const engine::TemplateFields& f) {
  CanShowGuanGGao = f.object("CanShowGuanGGao");
  Close = f.object("Close");
}

void UISartToGuangGao::start() {
  onClick(Close, [this] { closeDialog(); });
  onClick(CanShowGuanGGao, [this] { watch(); });
}

// Dropping the queue matters: a reward left in it would be paid out by an advertisement watched
// later for another row.
void UISartToGuangGao::closeDialog() {
  tmpActToShows.clear();
  gameObject().setActive(false);
}

void UISartToGuangGao::watch() {
  // The queue is emptied before the request, so rewards added while the advertisement runs belong
  // to the next one. The callback owns its own copy and does not need the dialog to exist.
  std::vector<std::function<void()>> rewards = std::move(tmpActToShows);
  tmpActToShows.clear();
  RewardedAdRequest request;  // the rows report their own reward
  request.reportButtonClick = false;
  request.noNetworkToast = true;
  RequestRewardedAd(request, [rewards] {
    for (const auto& r : rewards)
      if (r) r();
  });
  // Only hides the dialog; the rewards already belong to the request's callback.
  gameObject().setActive(false);
}

// --- The special-level button ---

void UIteshu::readFields(const engine::TemplateFields& f) {
  if (auto* o = f.object("tmpQmE")) tmpQmE = o->getComponent<UIStart>();
  if (auto* o = f.object("tmpCanShowTime")) tmpCanShowTime = o->getComponent<engine::Text>();
  CanShows = f.object("CanShows");
  Suo = f.object("Suo");
  GuangGAO = f.object("GuangGAO");
}

// Swaps what a click on the special-level button does. The old listener goes first, otherwise one
// click would run both the free path and the advertisement path.
void UIteshu::bind(bool timeOk) {
  engine::Button* b = buttonOf(CanShows);
  if (!b)
    return engine::log::missing(gameObject(), "button \"CanShows\"", "the special level cannot be started from it");
  if (listener_) b->onClick().remove(listener_);
  listener_ = b->onClick().add([this, timeOk] { timeOk ? TimeOk() : GuangGaoPlay(); });
  boundToTimeOk_ = timeOk;
}

// Begins on the advertisement path; update() switches to the free one when the countdown allows
// it.
void UIteshu::start() {
  CanShowME = Playersss = cANsHOWme = false;
  bind(false);
}

void UIteshu::update() {
  if (TimeToShowAdd::ins) {
    setText(tmpCanShowTime, TimeToShowAdd::ins->tmpMe);
    // Playersss makes the unlock happen once instead of in each frame while tmpQ stays true.
    // GuangGaoPlay() and TimeOk() clear it when they start the level, so a tmpQ that is still true
    // unlocks the button again.
    if (TimeToShowAdd::ins->tmpQ && !Playersss) CanShowME = true;
  }
  if (CanShowME) {
    engine::log::info("CanShowssad");
    CanShowME = false;
    Playersss = true;
    bind(true);
    setShown(GuangGAO, false);
    setShown(Suo, false);
  }
}

// Takes two presses when advertisements are on: the first requests one, whose callback sets
// cANsHOWme, and the next press finds that flag and starts the level. With advertisements off, or
// without a GameMain, the first press goes straight on.
void UIteshu::GuangGaoPlay() {
  bool adsOn = GameMain::Ins && GameMain::Ins->GuangGaoKaiGuan;
  if (!adsOn || cANsHOWme) {
    if (engine::Text* t = tmpCanShowTime.get()) t->gameObject().setActive(true);
    // Uses up the watched advertisement, so the next start asks for another. With advertisements
    // off nothing was spent, and the flag is left as it was.
    if (adsOn) cANsHOWme = false;
    CanShowME = Playersss = false;
    setShown(GuangGAO, true);
    setShown(Suo, true);
    bind(false);
    GoPaying();
    return;
  }
  engine::Ref<UIteshu> self = this;
  RewardedAdRequest request;
  request.reportButtonClick = false;
  request.noNetworkToast = true;
  RequestRewardedAd(request, [self] {
    if (UIteshu* me = self.get()) me->CanPlayingGoHOW();
  });
}

// Records the watched advertisement and clears the lock, badge and countdown text. The level
// itself waits for the next press.
void UIteshu::CanPlayingGoHOW() {
  cANsHOWme = true;
  setShown(GuangGAO, false);
  setShown(Suo, false);
  if (engine::Text* t = tmpCanShowTime.get()) t->gameObject().setActive(false);
}

// Locks the button again before starting, so this free start does not leave the button on the free
// path.
void UIteshu::TimeOk() {
  CanShowME = Playersss = false;
  setShown(GuangGAO, true);
  setShown(Suo, true);
  bind(false);
  GoPaying();
}

void UIteshu::GoPaying() {
  GameMain* root = GameMain::Ins;
  if (!root)
    return engine::log::missing(gameObject(), "the composition root (GameMain)", "the special level does not start");
  // Replaces the level config held by GameMain, which StartOlderMatch() reads next.
  root->LoadAwakeTeConfig(minigame::kSpecialLevel);
  if (!StartOlderMatch()) return;
  if (UIStart* panel = tmpQmE.get()) panel->Close();
}
