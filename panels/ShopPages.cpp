/*
 * Paints a shop's fit-out and staff pages and carries their button presses to the hall's purchase
 * functions. ShowME is the one full repaint: it reads the shop's current row, the saved level, the
 * balances and the job state, and the buy and skip paths end in it whenever something changed. The
 * base class handles the job countdown, the skips and the purchase outcomes, while the two
 * subclasses supply the rows and their own buttons. CanSHow links the repaint with update: it
 * remembers that a job was running at the last look, so that its end can be noticed.
 */
#include "panels/ShopPages.h"

#include "core/GameMain.h"
#include "core/HuoAllData.h"
#include "core/RewardedAdGate.h"
#include "core/config/lookups.h"
#include "engine/component_registry.h"
#include "engine/log.h"
#include "engine/template.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/world.h"
#include "hall/AllRoomMain.h"
#include "hall/HallContext.h"
#include "hall/Shops.h"
#include "panels/PanelServices.h"
#include "panels/ShopFrames.h"

using VURovev::Common::BtnAudioType;

ENGINE_COMPONENT(NewUI_KDianPu);
ENGINE_COMPONENT(NewUI_CDianPu);
ENGINE_COMPONENT(NewUI_C2DianPu);
ENGINE_COMPONENT(NewUI_XDianPu);
ENGINE_COMPONENT(NewUI_TDianPu);
ENGINE_COMPONENT(NewUI_KDianYuan);
ENGINE_COMPONENT(NewUI_CDianYuan);
ENGINE_COMPONENT(NewUI_C2DianYuan);
ENGINE_COMPONENT(NewUI_XDianYuan);
ENGINE_COMPONENT(NewUI_TDainYuan);

namespace panels {

// Frames and pages keep a reference to these rows, so they must live as long as the program. The
// extern declarations in the headers give them external linkage, which a const at namespace scope
// would otherwise lack. The two flags are specialty, then snack.
const ShopPanelTraits kKFCPanel{AllRoomToBuy::RoomToKFCmain, "快餐店", false, false, &AllPeoPleConfig::tmpALLNpcTokfcui};
const ShopPanelTraits kCoffeePanel{AllRoomToBuy::RoomToCoffeeMain, "咖啡店", false, false,
                                   &AllPeoPleConfig::tmpALLNpcToCoffeeUI};
const ShopPanelTraits kChaPuPanel{AllRoomToBuy::RoomToChaPuMain, "茶铺", false, false,
                                  &AllPeoPleConfig::tmpChaPuDianYuanUI};
const ShopPanelTraits kXMDPanel{AllRoomToBuy::RoomToXiaoMaiDian, "小卖部", false, true,
                                &AllPeoPleConfig::tmpXmdDianYuanUI};
const ShopPanelTraits kTeChanPanel{AllRoomToBuy::RoomToTeChanDian, "特产店", true, false,
                                   &AllPeoPleConfig::tmpTeChanDianDianYuanUI};

// Null both without a hall and when the hall's object for this kind is not a ShopRoom. dataOf
// passes that null on, so callers need to test just the ShopData pointer.
ShopRoom* roomOf(const ShopPanelTraits& t) {
  AllRoomMain* hall = AllRoomMain::ins;
  return hall ? dynamic_cast<ShopRoom*>(hall->shopOf(t.kind)) : nullptr;
}

namespace {

Balance balance() { return {HuoAllData::ShowGard(), HuoAllData::ShowWood(), HuoAllData::ShowChePiao()}; }

using hall::levelCap;

ShopData* dataOf(ShopRoom* r) { return r ? r->tmpMyData.get() : nullptr; }

void setText(const engine::Ref<engine::Text>& t, const std::string& s) {
  if (engine::Text* text = t.get()) text->setText(s);
}

void setShown(const engine::ObjectRef& o, bool shown) {
  if (engine::GameObject* obj = o.get()) obj->setActive(shown);
}

// Serves both the shop row and the staff row, which name their cost columns alike. The result is a
// copy, so it keeps the old price after a purchase has moved the row on.
template <class Row>
Costs costsOf(const Row& row) {
  return {row.Gold, row.Wood, row.Ticket};
}

}  // namespace
}  // namespace panels

using namespace panels;

// --- both pages ---

void ShopPageBase::readFields(const engine::TemplateFields& f) {
  // May be left out of the template; awake then looks for the frame among the parents.
  tmpMeFather = f.component<ShopFrame>("tmpMeFather");
  if (traits_.specialty) TmptoCangKu = need<engine::Button>(f, *this, "TmptoCangKu", "Tabs/ToCangKu");
  tier.read(f, *this, "UIHand", "Hand", {"One", "Two", "Three"}, {"UI/Shop/Tier1", "UI/Shop/Tier2", "UI/Shop/Tier3"});
  UIHand = tier.image;
  tmpLevel = need<engine::Text>(f, *this, "tmpLevel", "Level");
  // Optional here because the specialty fit-out page has no price; the pages that need it check
  // for it in their own readFields.
  tmpmoney = opt<engine::Text>(f, *this, "tmpmoney", "Money");
  Time = need<engine::Text>(f, *this, "Time", "Skip/Time");
  zuanshi = need<engine::Text>(f, *this, "zuanshi", "Skip/Diamond/Price");
  band.read(f, *this, "");
  costs.read(f, *this, "");
  effects.read(f, *this, "");
  tmpshengji = optObject(f, *this, "tmpshengji", "Buy");
  tmpSHengji2 = optObject(f, *this, "tmpSHengji2", "Skip");
  CanBuy = need<engine::Button>(f, *this, "CanBuy", "Buy/Button");
  CanGuangGao = need<engine::Button>(f, *this, "CanGuangGao", "Skip/Ad");
  ZuanShoGao = need<engine::Button>(f, *this, "ZuanShoGao", "Skip/Diamond");
}

void ShopPageBase::awake() {
  if (!tmpMeFather) tmpMeFather = gameObject().getComponentInParent<ShopFrame>();
  effects.hideArt();
  if (engine::Button* b = TmptoCangKu.get())
    b->onClick().add([this] {
      if (ShopFrame* frame = tmpMeFather.get()) frame->CangKuShow();
    });
  CanBuy->onClick().add([this] { AddLeve(); });
  CanGuangGao->onClick().add([this] { addLevess(); });
  ZuanShoGao->onClick().add([this] { addLevessMone(); });
}

// CanSHow still true with no seconds left means the job ended since the last repaint without this
// page having skipped it. The ad guard is also advanced here, by the frame's time.
void ShopPageBase::update() {
  ad_.poll(world().clock().deltaTime);
  const int left = jobSeconds();
  setText(Time, std::to_string(left));
  if (CanSHow && left == 0) jobEndedByRoom();
}

void ShopPageBase::showJobGroups(bool running) {
  setShown(tmpshengji, !running);
  setShown(tmpSHengji2, running);
}

int ShopPageBase::jobSeconds() const { return hall::shopJobSeconds(traits_.kind, side_); }

// CanSHow is set from the same reading that picks the group. With 90 seconds left the skip group
// and its diamond price show; with 0 the buy group shows and the price text is left alone.
bool ShopPageBase::showJobState() {
  CanSHow = jobSeconds() != 0;
  showJobGroups(CanSHow);
  if (CanSHow) setText(zuanshi, std::to_string(hall::shopSkipPrice(traits_.kind, side_)));
  return CanSHow;
}

Shortage ShopPageBase::markCosts(const Costs& need, const Balance& have) {
  const Shortage s = shortageOf(need, have);
  costs.show(need, s);
  ButtonShow = s.buttonShow;
  return s;
}

// A locked purchase leaves the page untouched, and one at the cap repaints the marks without
// shaking them. `need` must be the cost from before the purchase, since it is what the refused
// press was measured against.
void ShopPageBase::showBuy(const hall::Purchase& p, const Costs& need) {
  switch (p.outcome) {
    case hall::Outcome::Locked: return;
    case hall::Outcome::TooPoor: costs.shake(markCosts(need, balance())); return;
    case hall::Outcome::AtCap: markCosts(need, balance()); return;
    case hall::Outcome::Bought: break;
  }
  // A started job has not raised the level yet; its effect waits for the skip or for the room to
  // end it.
  if (!p.jobStarted) ShwoTeXiao(true);
  ShowME();
}

// ShowME goes first: it clears CanSHow once the job is gone, so the next update does not take the
// skip for a job ended by the room and play the effect a second time.
void ShopPageBase::showSkip(const hall::Purchase& p) {
  ShowME();
  if (p.bought()) ShwoTeXiao(false);
}

// StartMe comes before ShowME, which paints from that data's rows. CanSHow is cleared by hand
// because ShowME returns early without shop data, and update would then play the effect again
// every frame.
void ShopPageBase::jobEndedByRoom() {
  ShwoTeXiao(false);
  CanSHow = false;
  if (ShopData* d = dataOf(room())) d->StartMe(side_ == hall::ShopSide::FitOut ? 1 : 2);
  ShowME();
}

void ShopPageBase::addLevess() {
  buttonSound(BtnAudioType::Normal);
  if (jobSeconds() == 0) return;
  // One request at a time: a second press while the first ad is out would replace its reward.
  if (!ad_.begin()) return;
  // The page can be destroyed while the ad is out. The callback then finds the reference empty and
  // skips nothing.
  engine::Ref<ShopPageBase> self(this);
  RewardedAdRequest request;
  request.featureKey = adFeatureKey();
  RequestRewardedAd(request, [self] {
    if (ShopPageBase* page = self.get()) {
      page->ad_.done();
      page->showSkip(hall::skipShopJobByAd(page->traits_.kind, page->side_));
    }
  });
}

void ShopPageBase::addLevessMone() {
  buttonSound(BtnAudioType::Normal);
  // Too few diamonds is the one outcome that leaves the page as it was. Any other goes through
  // showSkip, which repaints and plays the effect just for a bought skip.
  const hall::Purchase p = hall::skipShopJobByDiamonds(traits_.kind, side_);
  if (p.outcome == hall::Outcome::TooPoor) {
    toast("钻石不足");
    return;
  }
  showSkip(p);
}

// --- the fit-out page ---

ShopFitOutPage::ShopFitOutPage(const ShopPanelTraits& t) : ShopPageBase(t, hall::ShopSide::FitOut) {}

void ShopFitOutPage::readFields(const engine::TemplateFields& f) {
  ShopPageBase::readFields(f);
  TmptoDianYuan = need<engine::Button>(f, *this, "TmptoDianYuan", "Tabs/ToDianYuan");
  tmpRongLiang = opt<engine::Text>(f, *this, "tmpRongLiang", "RongLiang");
  tmpTe = opt<engine::Text>(f, *this, "tmpTe", "Te");
  if (!traits_.specialty)
    ChangeXiaoChi.read(f, *this, "ChangeXiaoChi", "Hand2", {"OneXiaoChi", "TwoXiaoChi", "ThreeXiaoChi"},
                       {"UI/Shop/Front1", "UI/Shop/Front2", "UI/Shop/Front3"});
  // The specialty page must have both its capacity and its price share, the other pages their
  // price. Whichever of the specialty pair is absent, the failure is reported under tmpRongLiang.
  if (traits_.specialty ? !(tmpRongLiang && tmpTe) : !tmpmoney)
    f.fail(traits_.specialty ? "tmpRongLiang" : "tmpmoney", "the page's figures are missing");
}

void ShopFitOutPage::awake() {
  ShopPageBase::awake();
  // Goes through the frame rather than straight to the staff page, because the frame holds the
  // level check and hides the other tabs.
  TmptoDianYuan->onClick().add([this] {
    if (ShopFrame* frame = tmpMeFather.get()) frame->DianYuanShow();
  });
}

void ShopFitOutPage::StartHand(int L) {
  tier.show(shopTier(L));
  ChangeShowXiaoChi(L);
}

void ShopFitOutPage::ChangeShowXiaoChi(int L) {
  if (!traits_.specialty) ChangeXiaoChi.show(shopTier(L));
}

// Level text, band, price and costs come from the loaded row; the pictures, the specialty figures
// and the cap test come from the saved level.
void ShopFitOutPage::ShowME() {
  ShopRoom* r = room();
  ShopData* d = dataOf(r);
  if (!d) return engine::log::missing(gameObject(), "its shop's data (ShopData)", "the page shows nothing");
  const ShopRow& row = d->tmpDianPuData;
  const ShopTraits& h = r->traits();
  const int saved = h.level();
  ButtonShow = 0;
  CanBuy->setInteractable(true);
  StartHand(saved);
  setText(tmpLevel, std::to_string(row.Level));
  if (traits_.specialty) {
    // Without a row for the saved level, capacity and share both show as 0.
    const ItemToTC* tc = config::facilityRow(hall::config().tmpShowTeChanDian.dataArray, saved);
    setText(tmpRongLiang, std::to_string(tc ? tc->Inventory : 0));
    setText(tmpTe, percentText(tc ? tc->PricePercentage : 0));
  } else {
    setText(tmpmoney, std::to_string(row.Price));
  }
  band.show(levelBand(row.Level, Bands::Shop, levelCap(), traits_.noun));
  markCosts(costsOf(row), balance());
  showJobState();
  // Hides the button itself, not its group, so it stays hidden when showJobState switches the
  // groups on a later repaint.
  if (saved >= levelCap()) CanBuy->gameObject().setActive(false);
}

// Every shop but the snack shop clicks at once, even when the purchase is then refused. The cost
// is copied before fitOutShop runs, so showBuy marks the price the player saw.
void ShopFitOutPage::AddLeve() {
  if (!traits_.snack) buttonSound(BtnAudioType::Normal);
  ShopData* d = dataOf(room());
  if (!d) return engine::log::missing(gameObject(), "its shop's data (ShopData)", "nothing is bought");
  // The marks are decided again: gold that arrived while the page was open counts.
  const Costs need = costsOf(d->tmpDianPuData);
  const hall::Purchase p = hall::fitOutShop(traits_.kind);
  // The snack shop's buy clicks only once its costs are met.
  if (traits_.snack && (p.bought() || p.outcome == hall::Outcome::AtCap)) buttonSound(BtnAudioType::Normal);
  showBuy(p, need);
}

// --- the staff page ---

ShopStaffPage::ShopStaffPage(const ShopPanelTraits& t) : ShopPageBase(t, hall::ShopSide::Staff) {}

void ShopStaffPage::readFields(const engine::TemplateFields& f) {
  ShopPageBase::readFields(f);
  TmptoDianPu = need<engine::Button>(f, *this, "TmptoDianPu", "Tabs/ToDianPu");
  tmpMEAddPeo = optObject(f, *this, "tmpMEAddPeo", "Hire");
  tmpMEAddPeoButton = need<engine::Button>(f, *this, "tmpMEAddPeoButton", "Hire/Button");
  tmpSHow = opt<engine::Text>(f, *this, "tmpSHow", "Hire/Short");
  tmpMoney2 = need<engine::Text>(f, *this, "tmpMoney2", "Hire/Gold");
  hireWood = opt<engine::Text>(f, *this, "hireWood", "Hire/Wood");
  tmpSpeed = need<engine::Text>(f, *this, "tmpSpeed", "Speed");
  UIHandUp.read(f, *this, "UIHandUp", "Medal", {"Tong", "Yin", "Jin"},
                {"UI/Staff/Bronze", "UI/Staff/Silver", "UI/Staff/Gold"});
  if (!tmpmoney) f.fail("tmpmoney", "the staff page shows the tip");
  if (!tmpMEAddPeo) f.fail("tmpMEAddPeo", "the staff page needs its hire group");
}

void ShopStaffPage::awake() {
  ShopPageBase::awake();
  TmptoDianPu->onClick().add([this] {
    if (ShopFrame* frame = tmpMeFather.get()) frame->DianPuShow();
  });
  tmpMEAddPeoButton->onClick().add([this] { AddLeve2(); });
}

// Both pictures follow the staff level, so the tier and the medal change together.
void ShopStaffPage::StartHand(int L) {
  tier.show(shopTier(L));
  UIHandUp.show(shopTier(L));
}

// At staff level 0 the page is in one of two states: hire group and preview while no job runs, or
// the skip group alone while one does. From level 1 the hire group and preview are gone and
// training takes their place.
void ShopStaffPage::ShowME() {
  ShopRoom* r = room();
  ShopData* d = dataOf(r);
  if (!d) return engine::log::missing(gameObject(), "its shop's data (ShopData)", "the page shows nothing");
  const StaffRow& row = d->tmpPeoData;
  const ShopTraits& h = r->traits();
  const int staff = h.staffLevel();
  ButtonShow = 0;
  CanBuy->setInteractable(true);
  StartHand(staff);
  setText(tmpLevel, std::to_string(row.Level));
  setText(tmpmoney, std::to_string(row.ATipGold));
  setText(tmpSpeed, generalFormat(row.Speed));
  band.show(levelBand(row.Level, Bands::Shop, levelCap(), "店员", traits_.snack));
  // Training pays the row's wood as well as its gold, so both are tested.
  const Balance have = balance();
  markCosts(costsOf(row), have);
  // Must run before the hire branch: it turns the buy group on when no job runs, and that branch
  // turns it off again.
  const bool running = showJobState();
  if (staff >= 1) {
    setShown(tmpMEAddPeo, false);
    closePreview();
  } else {
    if (!running) {
      // The hire takes the training's place until the first clerk is hired.
      setShown(tmpMEAddPeo, true);
      setShown(tmpshengji, false);
      // The trait is a pointer to a member of the people config, so each shop picks its own clerk
      // template. Without a loaded config the hire still works, just with no model.
      if (GameMain::Ins && GameMain::Ins->tmpNPCConfig) showPreview((*GameMain::Ins->tmpNPCConfig).*traits_.preview);
    } else {
      setShown(tmpMEAddPeo, false);
      closePreview();
    }
    // Having exactly the price is enough. With 100 gold and 5 wood against a price of 100 and 6,
    // the wood fails, so the hire button goes dead and the shortage hint appears.
    const bool affordable = have.gold >= row.Gold && have.wood >= row.Wood;
    tmpMEAddPeoButton->setInteractable(affordable);
    if (engine::Text* hint = tmpSHow.get()) hint->gameObject().setActive(!affordable);
    setText(tmpMoney2, std::to_string(row.Gold));
    setText(hireWood, std::to_string(row.Wood));
  }
  if (staff >= levelCap()) CanBuy->gameObject().setActive(false);
}

// Training shares showBuy with the fit-out, so refusals, job starts and immediate levels look the
// same on both pages.
void ShopStaffPage::AddLeve() {
  buttonSound(BtnAudioType::Normal);
  ShopData* d = dataOf(room());
  if (!d) return engine::log::missing(gameObject(), "its shop's data (ShopData)", "no one is hired");
  const Costs need = costsOf(d->tmpPeoData);
  showBuy(hall::trainStaff(traits_.kind), need);
}

// The first hire does not pass through showBuy: it plays no level effect and shakes no costs.
// Outcomes other than bought or too poor leave the page as it was.
void ShopStaffPage::AddLeve2() {
  buttonSound(BtnAudioType::Normal);
  const hall::Purchase p = hall::hireStaff(traits_.kind);
  // A hire refused for its cost shows the page of this moment: a balance spent since counts.
  if (p.outcome == hall::Outcome::TooPoor) ShowME();
  if (!p.bought()) return;
  // The step is marked done after a successful hire, so a refused press keeps the tutorial
  // waiting. Once the flag is 1, neither this nor the frame's staff tab touches the mask again.
  if (traits_.snack && HuoAllData::ShowXinShou(6) == 0) {
    HuoAllData::ChangeXinShou(6, 1);
    hideTutorialMask(6);
  }
  engine::log::info("小人展示");
  // Hidden by hand before the repaint, since ShowME returns early without shop data and would
  // leave the hire group and the model up.
  setShown(tmpMEAddPeo, false);
  closePreview();
  ShowME();
}
