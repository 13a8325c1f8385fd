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

const ShopPanelTraits kKFCPanel{AllRoomToBuy::RoomToKFCmain, "gt_Lobby_food", "快餐店", false, false,
                                &AllPeoPleConfig::tmpALLNpcTokfcui};
const ShopPanelTraits kCoffeePanel{AllRoomToBuy::RoomToCoffeeMain, "gt_Lobby_coffee", "咖啡店", false, false,
                                   &AllPeoPleConfig::tmpALLNpcToCoffeeUI};
const ShopPanelTraits kChaPuPanel{AllRoomToBuy::RoomToChaPuMain, "gt_Lobby_tea", "茶铺", false, false,
                                  &AllPeoPleConfig::tmpChaPuDianYuanUI};
const ShopPanelTraits kXMDPanel{AllRoomToBuy::RoomToXiaoMaiDian, "gt_Lobby_supermarket", "小卖部", false, true,
                                &AllPeoPleConfig::tmpXmdDianYuanUI};
const ShopPanelTraits kTeChanPanel{AllRoomToBuy::RoomToTeChanDian, "gt_Lobby_specialty", "特产店", true, false,
                                   &AllPeoPleConfig::tmpTeChanDianDianYuanUI};

ShopRoom* roomOf(const ShopPanelTraits& t) {
  AllRoomMain* hall = AllRoomMain::ins;
  return hall ? dynamic_cast<ShopRoom*>(hall->shopOf(t.kind)) : nullptr;
}

namespace {

Balance balance() { return {HuoAllData::ShowGard(), HuoAllData::ShowWood(), HuoAllData::ShowChePiao()}; }

int levelCap() { return hall::config().tmpALLDataTOConfig.GameLevel; }

ShopData* dataOf(ShopRoom* r) { return r ? r->tmpMyData.get() : nullptr; }

void setText(const engine::Ref<engine::Text>& t, const std::string& s) {
  if (engine::Text* text = t.get()) text->setText(s);
}

void setShown(const engine::ObjectRef& o, bool shown) {
  if (engine::GameObject* obj = o.get()) obj->setActive(shown);
}

void pay(int gold, int wood) {
  HuoAllData::ChangeGard(-gold, false);
  HuoAllData::ChangeWood(-wood, false);
}

template <class Row>
Costs costsOf(const Row& row) {
  return {row.Gold, row.Wood, row.Ticket};
}

}  // namespace
}  // namespace panels

// Where one page's timed job lives: its save key and level in the hall traits, the room's
// countdown, and the mode the shop data refreshes with once the member has risen.
struct ShopJobKeys {
  int (*ShopTraits::*seconds)();
  void (*ShopTraits::*setSeconds)(int);
  void (*ShopTraits::*raise)();
  int ShopRoom::*roomSeconds;
  int refreshMode;
};

namespace {
const ShopJobKeys kFitOutJob{&ShopTraits::timer, &ShopTraits::setTimer, &ShopTraits::raise, &ShopRoom::timeToKFC, 1};
const ShopJobKeys kStaffJob{&ShopTraits::staffTimer, &ShopTraits::setStaffTimer, &ShopTraits::raiseStaff,
                            &ShopRoom::timeToKfcPeo, 2};
}  // namespace

using namespace panels;

// --- both pages ---

void ShopPageBase::readFields(const engine::TemplateFields& f) {
  tmpMeFather = f.component<ShopFrame>("tmpMeFather");
  if (traits_.specialty) TmptoCangKu = need<engine::Button>(f, *this, "TmptoCangKu", "Tabs/ToCangKu");
  tier.read(f, *this, "UIHand", "Hand", {"One", "Two", "Three"}, {"UI/Shop/Tier1", "UI/Shop/Tier2", "UI/Shop/Tier3"});
  UIHand = tier.image;
  tmpLevel = need<engine::Text>(f, *this, "tmpLevel", "Level");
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

int ShopPageBase::jobSeconds() const {
  const ShopTraits* h = hall::shopTraits(traits_.kind);
  return h ? (h->*job_.seconds)() : 0;
}

bool ShopPageBase::showJobState() {
  CanSHow = jobSeconds() != 0;
  showJobGroups(CanSHow);
  if (CanSHow) setText(zuanshi, std::to_string(diamondPrice()));
  return CanSHow;
}

Shortage ShopPageBase::markCosts(const Costs& need, const Balance& have) {
  const Shortage s = shortageOf(need, have);
  costs.show(need, s);
  ButtonShow = s.buttonShow;
  return s;
}

bool ShopPageBase::affordsNow(const Costs& need) {
  const Shortage s = markCosts(need, balance());
  if (!s.any()) return true;
  costs.shake(s);
  return false;
}

void ShopPageBase::startJob(ShopRoom& r, int seconds, int gold, int wood) {
  CanSHow = true;
  showJobGroups(true);
  (r.traits().*job_.setSeconds)(seconds);
  r.*job_.roomSeconds = seconds;
  pay(gold, wood);
}

void ShopPageBase::raiseNow(ShopRoom& r, ShopData& d, int gold, int wood) {
  (r.traits().*job_.raise)();
  pay(gold, wood);
  d.StartMe(job_.refreshMode);
  ShwoTeXiao(true);
}

void ShopPageBase::finishJob() {
  ShopRoom* r = room();
  ShopData* d = dataOf(r);
  if (!d) return;
  // The room may have finished the job while the ad played: then there is nothing to raise.
  if (jobSeconds() == 0) {
    ShowME();
    return;
  }
  r->*job_.roomSeconds = 0;
  (r->traits().*job_.setSeconds)(0);
  (r->traits().*job_.raise)();
  d->StartMe(job_.refreshMode);
  ShowME();
  ShwoTeXiao(false);
}

void ShopPageBase::jobEndedByRoom() {
  ShwoTeXiao(false);
  CanSHow = false;
  if (ShopData* d = dataOf(room())) d->StartMe(job_.refreshMode);
  ShowME();
}

void ShopPageBase::addLevess() {
  buttonSound(BtnAudioType::Normal);
  if (jobSeconds() == 0) return;
  // One request at a time: a second press while the first ad is out would replace its reward.
  if (!ad_.begin()) return;
  engine::Ref<ShopPageBase> self(this);
  RewardedAdRequest request;
  request.featureKey = adFeatureKey();
  RequestRewardedAd(request, [self] {
    if (ShopPageBase* page = self.get()) {
      page->ad_.done();
      page->finishJob();
    }
  });
}

void ShopPageBase::addLevessMone() {
  buttonSound(BtnAudioType::Normal);
  if (jobSeconds() == 0) {
    ShowME();
    return;
  }
  const int price = diamondPrice();
  if (HuoAllData::ShowZuanShi() < price) {
    toast("钻石不足");
    return;
  }
  HuoAllData::ChangeZuanShi(-price, false);
  finishJob();
}

// --- the fit-out page ---

ShopFitOutPage::ShopFitOutPage(const ShopPanelTraits& t) : ShopPageBase(t, kFitOutJob) {}

void ShopFitOutPage::readFields(const engine::TemplateFields& f) {
  ShopPageBase::readFields(f);
  TmptoDianYuan = need<engine::Button>(f, *this, "TmptoDianYuan", "Tabs/ToDianYuan");
  tmpRongLiang = opt<engine::Text>(f, *this, "tmpRongLiang", "RongLiang");
  tmpTe = opt<engine::Text>(f, *this, "tmpTe", "Te");
  if (!traits_.specialty)
    ChangeXiaoChi.read(f, *this, "ChangeXiaoChi", "Hand2", {"OneXiaoChi", "TwoXiaoChi", "ThreeXiaoChi"},
                       {"UI/Shop/Front1", "UI/Shop/Front2", "UI/Shop/Front3"});
  if (traits_.specialty ? !(tmpRongLiang && tmpTe) : !tmpmoney)
    f.fail(traits_.specialty ? "tmpRongLiang" : "tmpmoney", "the page's figures are missing");
}

void ShopFitOutPage::awake() {
  ShopPageBase::awake();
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

int ShopFitOutPage::diamondPrice() const {
  ShopData* d = dataOf(room());
  return d ? d->tmpDianPuData.Diamond : 0;
}

void ShopFitOutPage::ShowME() {
  ShopRoom* r = room();
  ShopData* d = dataOf(r);
  if (!d) return;
  const ShopRow& row = d->tmpDianPuData;
  const ShopTraits& h = r->traits();
  const int saved = h.level();
  ButtonShow = 0;
  CanBuy->setInteractable(true);
  StartHand(saved);
  setText(tmpLevel, std::to_string(row.Level));
  if (traits_.specialty) {
    const ItemToTC* tc = config::facilityRow(hall::config().tmpShowTeChanDian.dataArray, saved);
    setText(tmpRongLiang, std::to_string(tc ? tc->Inventory : 0));
    setText(tmpTe, percentText(tc ? tc->PricePercentage : 0));
  } else {
    setText(tmpmoney, std::to_string(row.Price));
  }
  band.show(levelBand(row.Level, Bands::Shop, levelCap(), traits_.noun));
  markCosts(costsOf(row), balance());
  showJobState();
  if (saved >= levelCap()) CanBuy->gameObject().setActive(false);
}

void ShopFitOutPage::AddLeve() {
  if (!traits_.snack) buttonSound(BtnAudioType::Normal);
  ShopRoom* r = room();
  ShopData* d = dataOf(r);
  if (!d || jobSeconds() != 0) return;
  const ShopRow row = d->tmpDianPuData;
  const ShopTraits& h = r->traits();
  // The marks are decided again: gold that arrived while the page was open counts.
  if (!affordsNow(costsOf(row))) return;
  if (traits_.snack) buttonSound(BtnAudioType::Normal);
  const int saved = h.level();
  analytics(traits_.event, "lev", std::to_string(saved));
  if (saved >= levelCap()) return;
  if (row.figure == 1) {
    startJob(*r, row.DecorateTime, row.Gold, row.Wood);
    r->AllPeoPleOut();
    r->TimeToGoRoom();
    setShown(r->ShowIng, true);
    setShown(r->ShowIng2, false);
  } else {
    raiseNow(*r, *d, row.Gold, row.Wood);
  }
  ShowME();
}

// --- the staff page ---

ShopStaffPage::ShopStaffPage(const ShopPanelTraits& t) : ShopPageBase(t, kStaffJob) {}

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

void ShopStaffPage::StartHand(int L) {
  tier.show(shopTier(L));
  UIHandUp.show(shopTier(L));
}

int ShopStaffPage::diamondPrice() const {
  ShopData* d = dataOf(room());
  return d ? d->tmpPeoData.Diamond : 0;
}

void ShopStaffPage::ShowME() {
  ShopRoom* r = room();
  ShopData* d = dataOf(r);
  if (!d) return;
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
  const bool running = showJobState();
  if (staff >= 1) {
    setShown(tmpMEAddPeo, false);
    closePreview();
  } else {
    if (!running) {
      // The hire takes the training's place until the first clerk is hired.
      setShown(tmpMEAddPeo, true);
      setShown(tmpshengji, false);
      if (GameMain::Ins && GameMain::Ins->tmpNPCConfig) showPreview((*GameMain::Ins->tmpNPCConfig).*traits_.preview);
    } else {
      setShown(tmpMEAddPeo, false);
      closePreview();
    }
    const bool affordable = have.gold >= row.Gold && have.wood >= row.Wood;
    tmpMEAddPeoButton->setInteractable(affordable);
    if (engine::Text* hint = tmpSHow.get()) hint->gameObject().setActive(!affordable);
    setText(tmpMoney2, std::to_string(row.Gold));
    setText(hireWood, std::to_string(row.Wood));
  }
  if (staff >= levelCap()) CanBuy->gameObject().setActive(false);
}

void ShopStaffPage::AddLeve() {
  buttonSound(BtnAudioType::Normal);
  ShopRoom* r = room();
  ShopData* d = dataOf(r);
  if (!d || jobSeconds() != 0) return;
  const StaffRow row = d->tmpPeoData;
  if (!affordsNow(costsOf(row))) return;
  if (r->traits().staffLevel() >= levelCap()) return;
  if (row.figure == 1) {
    startJob(*r, row.TrainingTime, row.Gold, row.Wood);
    r->AllPeoPleOut();
    r->TimeToGoPeo();
  } else {
    raiseNow(*r, *d, row.Gold, row.Wood);
  }
  ShowME();
}

void ShopStaffPage::AddLeve2() {
  buttonSound(BtnAudioType::Normal);
  ShopRoom* r = room();
  ShopData* d = dataOf(r);
  if (!d) return;
  const StaffRow row = d->tmpPeoData;
  const ShopTraits& h = r->traits();
  if (h.staffLevel() >= levelCap() || row.figure != 1) return;
  if (jobSeconds() != 0) return;  // already hiring
  // The hire tests its cost at the press too: a balance spent since the refresh counts.
  if (HuoAllData::ShowGard() < row.Gold || HuoAllData::ShowWood() < row.Wood) {
    ShowME();
    return;
  }
  if (traits_.snack && HuoAllData::ShowXinShou(6) == 0) {
    HuoAllData::ChangeXinShou(6, 1);
    hideTutorialMask(6);
  }
  engine::log::info("小人展示");
  startJob(*r, row.TrainingTime, row.Gold, row.Wood);
  setShown(tmpMEAddPeo, false);
  closePreview();
  r->TimeToGoPeo();
  ShowME();
}
