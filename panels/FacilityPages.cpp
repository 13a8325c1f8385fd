#include "panels/FacilityPages.h"

#include "core/HuoAllData.h"
#include "core/config/config_set.h"
#include "engine/component_registry.h"
#include "engine/template.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "hall/ATMData.h"
#include "hall/AllRoomMain.h"
#include "hall/HallContext.h"
#include "hall/JInZhanRoom.h"
#include "hall/RoomToShouPiao.h"
#include "panels/PanelServices.h"

using VURovev::Common::BtnAudioType;
using namespace panels;

ENGINE_COMPONENT(NewUI_AnJian);
ENGINE_COMPONENT(NewUI_GouPiaoTing);
ENGINE_COMPONENT(NewUI_ATM);

namespace {

void setText(const engine::Ref<engine::Text>& t, const std::string& s) {
  if (engine::Text* text = t.get()) text->setText(s);
}

AnJianData* securityData() {
  AllRoomMain* h = AllRoomMain::ins;
  JInZhanRoom* room = h ? h->tmpJinZhan.get() : nullptr;
  return room ? room->tmpMeData.get() : nullptr;
}

ShouPiaoData* officeData() {
  AllRoomMain* h = AllRoomMain::ins;
  RoomToShouPiao* room = h ? h->tmpShowPiaoMain.get() : nullptr;
  return room ? room->tmpMeData.get() : nullptr;
}

ATMData* atm() {
  AllRoomMain* h = AllRoomMain::ins;
  return h ? h->tmpATM.get() : nullptr;
}

}  // namespace

// --- the shared page ---

void FacilityPage::readFields(const engine::TemplateFields& f) {
  FacilityPanel::readFields(f);
  tier.read(f, *this, "UIHand", "Panel/Hand", {"One", "Two", "Three"},
            {std::string("UI/Facility/") + look() + "1", std::string("UI/Facility/") + look() + "2",
             std::string("UI/Facility/") + look() + "3"});
  tmpDianPu = optObject(f, *this, "tmpDianPu", "Panel/View");
  tmpLevel = need<engine::Text>(f, *this, "tmpLevel", "Panel/Level");
  band.read(f, *this, "Panel/");
  costs.read(f, *this, "Panel/");
  effects.read(f, *this, "Panel/");
  CanBuy = need<engine::Button>(f, *this, "CanBuy", "Panel/Buy");
}

void FacilityPage::awake() {
  FacilityPanel::awake();
  effects.hideArt();
  CanBuy->onClick().add([this] { AddLeve(); });
  StartHand(savedLevel());
}

void FacilityPage::onSlideIn() {
  StartMeData();
  DianPuShow();
}

void FacilityPage::DianPuShow() {
  if (engine::GameObject* view = tmpDianPu.get()) view->setActive(true);
}

void FacilityPage::StartHand(int L) { tier.show(tierOf(L, firstTierTop(), 19)); }

void FacilityPage::StartMeData() {
  Row row;
  if (!currentRow(row)) return;
  ButtonShow = 0;
  CanBuy->setInteractable(true);
  setText(tmpLevel, std::to_string(row.level));
  showFigures();
  band.show(levelBand(row.level, Bands::Facility, hall::config().tmpALLDataTOConfig.GameLevel, noun()));
  const Costs need{row.gold, row.wood, row.tickets};
  const Shortage s =
      shortageOf(need, {HuoAllData::ShowGard(), HuoAllData::ShowWood(), HuoAllData::ShowChePiao()});
  costs.show(need, s);
  ButtonShow = s.buttonShow;
  if (savedLevel() >= hall::config().tmpALLDataTOConfig.GameLevel) CanBuy->gameObject().setActive(false);
}

void FacilityPage::AddLeve() {
  beforeBuy();
  buttonSound(BtnAudioType::Normal);
  Row row;
  if (!currentRow(row)) return;
  // The marks are decided again: gold that arrived while the panel was open counts.
  const Costs need{row.gold, row.wood, row.tickets};
  const Shortage s =
      shortageOf(need, {HuoAllData::ShowGard(), HuoAllData::ShowWood(), HuoAllData::ShowChePiao()});
  costs.show(need, s);
  ButtonShow = s.buttonShow;
  if (s.any()) {
    costs.shake(s);
    return;
  }
  const int before = savedLevel();
  analytics(event(), "lev", std::to_string(before));
  if (before >= hall::config().tmpALLDataTOConfig.GameLevel) return;
  raiseLevel();
  HuoAllData::ChangeGard(-row.gold, false);
  HuoAllData::ChangeWood(-row.wood, false);
  refreshHall();
  const int now = savedLevel();
  StartHand(now);
  StartMeData();
  ShwoTeXiao(!(now == 1 || now == 10 || now == 20));
}

// --- the security check ---

void NewUI_AnJian::readFields(const engine::TemplateFields& f) {
  FacilityPage::readFields(f);
  tmpSpeed = need<engine::Text>(f, *this, "tmpSpeed", "Panel/Speed");
}

bool NewUI_AnJian::currentRow(Row& out) const {
  AnJianData* d = securityData();
  if (!d) return false;
  const Item& r = d->tmpAnJianData;
  out = {r.Level, r.Gold, r.Wood, r.Ticket};
  return true;
}

void NewUI_AnJian::showFigures() {
  if (AnJianData* d = securityData()) setText(tmpSpeed, generalFormat(d->tmpAnJianData.Speed) + "S");
}

int NewUI_AnJian::savedLevel() const { return HuoAllData::ShowAnJianLevel(); }
void NewUI_AnJian::raiseLevel() { HuoAllData::ChangeAnJianLevel(); }
void NewUI_AnJian::refreshHall() {
  if (AnJianData* d = securityData()) d->StartMe();
}

// --- the ticket hall ---

void NewUI_GouPiaoTing::readFields(const engine::TemplateFields& f) {
  FacilityPage::readFields(f);
  tmpChuangkou1 = need<engine::Text>(f, *this, "tmpChuangkou1", "Panel/Window1");
  tmpChuangkou2 = need<engine::Text>(f, *this, "tmpChuangkou2", "Panel/Window2");
  tmpChuangkou3 = need<engine::Text>(f, *this, "tmpChuangkou3", "Panel/Window3");
  tmpBuyMoney = need<engine::Text>(f, *this, "tmpBuyMoney", "Panel/BuyMoney");
}

bool NewUI_GouPiaoTing::currentRow(Row& out) const {
  ShouPiaoData* d = officeData();
  if (!d) return false;
  const ItemToShouPiao& r = d->tmpShouPiaoData;
  out = {r.Level, r.Gold, r.Wood, r.Ticket};
  return true;
}

void NewUI_GouPiaoTing::showFigures() {
  ShouPiaoData* d = officeData();
  if (!d) return;
  setText(tmpBuyMoney, std::to_string(d->tmpShouPiaoData.Price));
  const auto labels = windowLabels(d->tmpShouPiaoData.Speed);
  setText(tmpChuangkou1, labels[0]);
  setText(tmpChuangkou2, labels[1]);
  setText(tmpChuangkou3, labels[2]);
}

int NewUI_GouPiaoTing::savedLevel() const { return HuoAllData::ShowShouPiaoLevel(); }
void NewUI_GouPiaoTing::raiseLevel() { HuoAllData::ChangeShouPiaoLevel(); }
void NewUI_GouPiaoTing::refreshHall() {
  if (ShouPiaoData* d = officeData()) d->StartMe();
}

void NewUI_GouPiaoTing::beforeBuy() {
  if (HuoAllData::ShowXinShou(5) == 0) {
    HuoAllData::ChangeXinShou(5, 1);
    hideTutorialMask(5);
  }
}

// --- the ATM ---

void NewUI_ATM::readFields(const engine::TemplateFields& f) {
  FacilityPage::readFields(f);
  tmpSpeed = need<engine::Text>(f, *this, "tmpSpeed", "Panel/Speed");
  tmpUpDoon = need<engine::Text>(f, *this, "tmpUpDoon", "Panel/UpDoon");
}

bool NewUI_ATM::currentRow(Row& out) const {
  ATMData* d = atm();
  if (!d || !d->hasRow) return false;
  const ItemToATM& r = d->tmpATMData;
  out = {r.Level, r.Gold, r.Wood, r.Ticket};
  return true;
}

void NewUI_ATM::showFigures() {
  ATMData* d = atm();
  if (!d) return;
  setText(tmpUpDoon, std::to_string(d->tmpATMData.Ceiling));
  setText(tmpSpeed, std::to_string(d->tmpATMData.Time) + "S");
}

int NewUI_ATM::savedLevel() const { return HuoAllData::ShowATMLevel(); }
void NewUI_ATM::raiseLevel() { HuoAllData::ChangeATMLevel(); }
void NewUI_ATM::refreshHall() {
  if (ATMData* d = atm()) d->StartMe();
}
