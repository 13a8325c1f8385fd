/*
 * Fills the facility upgrade pages and carries out their purchases. The shared page does the work
 * in a fixed order and asks the concrete page, through virtual methods, for its facility, its
 * figures, its names and its first tier limit. The panel's slide-in hook calls `StartMeData`,
 * which reads the current row and redraws level, figures, band and costs. A press on the buy
 * button goes through `AddLeve`, which buys in the hall and then runs the same redraw, so the page
 * follows the hall's data rather than a copy of its own.
 */
#include "panels/FacilityPages.h"

#include "core/HuoAllData.h"
#include "core/config/config_set.h"
#include "engine/component_registry.h"
#include "engine/log.h"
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

// Any link of the chain from the hall to the data may be absent; the result is then null and the
// caller has to test it.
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

// Runs while the panel is parked away from its home, so the player does not see old figures change
// during the slide.
void FacilityPage::onSlideIn() {
  StartMeData();
  DianPuShow();
}

void FacilityPage::DianPuShow() {
  if (engine::GameObject* view = tmpDianPu.get()) view->setActive(true);
}

// The first limit comes from the page, 9 by default and 10 for the ticket hall; the second is 19
// for every page here.
void FacilityPage::StartHand(int L) { tier.show(tierOf(L, firstTierTop(), 19)); }

void FacilityPage::StartMeData() {
  hall::FacilityRow row;
  // Without a row nothing is touched, so the page keeps what it showed before.
  if (!hall::facilityRow(facility(), row)) return;
  ButtonShow = 0;
  CanBuy->setInteractable(true);
  setText(tmpLevel, std::to_string(row.level));
  showFigures();
  band.show(levelBand(row.level, Bands::Facility, hall::levelCap(), noun()));
  markCosts(row);
  // At the cap there is no further level to buy, so the button is hidden rather than only
  // disabled.
  if (savedLevel() >= hall::levelCap()) CanBuy->gameObject().setActive(false);
}

// Compares the row's three costs with the balances held now, redraws them and keeps the result in
// `ButtonShow`. The shortage is also returned, so that a refused purchase can shake the costs that
// are short.
Shortage FacilityPage::markCosts(const hall::FacilityRow& row) {
  const Costs need{row.gold, row.wood, row.tickets};
  const Shortage s =
      shortageOf(need, {HuoAllData::ShowGard(), HuoAllData::ShowWood(), HuoAllData::ShowChePiao()});
  costs.show(need, s);
  ButtonShow = s.buttonShow;
  return s;
}

// The row is read before the purchase, so a refusal is marked against the price that was just
// asked. That row is out of date once the level has risen, which is why the success path leaves it
// alone and lets `StartMeData` read a new one.
void FacilityPage::AddLeve() {
  beforeBuy();
  buttonSound(BtnAudioType::Normal);
  hall::FacilityRow row;
  if (!hall::facilityRow(facility(), row)) return;
  const hall::Purchase p = hall::upgradeFacility(facility());
  // The marks are decided again: gold that arrived while the panel was open counts.
  if (p.outcome == hall::Outcome::TooPoor) costs.shake(markCosts(row));
  if (p.outcome == hall::Outcome::AtCap) markCosts(row);
  if (!p.bought()) return;
  const int now = p.levelAfter;
  StartHand(now);
  StartMeData();
  // The flag is false on reaching 1, 10 or 20 and true otherwise: going from 9 to 10 passes false,
  // from 10 to 11 passes true.
  ShwoTeXiao(!(now == 1 || now == 10 || now == 20));
}

// --- the security check ---

void NewUI_AnJian::readFields(const engine::TemplateFields& f) {
  FacilityPage::readFields(f);
  tmpSpeed = need<engine::Text>(f, *this, "tmpSpeed", "Panel/Speed");
}

void NewUI_AnJian::showFigures() {
  if (AnJianData* d = securityData()) setText(tmpSpeed, generalFormat(d->tmpAnJianData.Speed) + "S");
}

// --- the ticket hall ---

void NewUI_GouPiaoTing::readFields(const engine::TemplateFields& f) {
  FacilityPage::readFields(f);
  tmpChuangkou1 = need<engine::Text>(f, *this, "tmpChuangkou1", "Panel/Window1");
  tmpChuangkou2 = need<engine::Text>(f, *this, "tmpChuangkou2", "Panel/Window2");
  tmpChuangkou3 = need<engine::Text>(f, *this, "tmpChuangkou3", "Panel/Window3");
  tmpBuyMoney = need<engine::Text>(f, *this, "tmpBuyMoney", "Panel/BuyMoney");
}

void NewUI_GouPiaoTing::showFigures() {
  ShouPiaoData* d = officeData();
  if (!d)
    return engine::log::missing(gameObject(), "the ticket hall's data (ShouPiaoData)", "the page shows no figures");
  setText(tmpBuyMoney, std::to_string(d->tmpShouPiaoData.Price));
  // One call gives the labels of all three windows, in window order.
  const auto labels = windowLabels(d->tmpShouPiaoData.Speed);
  setText(tmpChuangkou1, labels[0]);
  setText(tmpChuangkou2, labels[1]);
  setText(tmpChuangkou3, labels[2]);
}

// Runs before the outcome of the purchase is known, so a press the player cannot afford ends the
// tutorial step as well. Once the step's value is 1, later presses skip the block.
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

// Without an ATM the texts keep their earlier content and the gap is logged.
void NewUI_ATM::showFigures() {
  ATMData* d = atm();
  if (!d) return engine::log::missing(gameObject(), "the ATM (AllRoomMain tmpATM)", "the page shows no figures");
  setText(tmpUpDoon, std::to_string(d->tmpATMData.Ceiling));
  setText(tmpSpeed, std::to_string(d->tmpATMData.Time) + "S");
}

