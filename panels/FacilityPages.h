#pragma once
// The single-page upgrade panels of the security check (`NewUI_AnJian`), the ticket hall
// (`NewUI_GouPiaoTing`) and the ATM (`NewUI_ATM`). Each slides in like the shop frames, refreshed
// from the facility's current row before it shows: the level and the facility's own figures, the
// level band (ending at 9 and 19 here), the costs and the shortage marks. The buy raises the level
// by one at once and updates the facility in the hall: more security spots, more ticket windows
// open, a higher ATM rate. Levels 1, 10 and 20 play the milestone effect.
//
// The ticket hall's window labels show each window's own service time, or "未解锁" for a window
// not open yet; its buy ends tutorial step 5 when that step runs. Every buy press decides the
// shortage marks again from the balances of that moment.
//
// Template fields beyond the panel's: "UIHand" with "One", "Two", "Three" (sprite names),
// "tmpDianPu" (the content view), "tmpLevel", the band, the costs, the effects (see PageParts.h),
// "CanBuy"; the security check and the ATM "tmpSpeed", the ATM "tmpUpDoon", the ticket hall
// "tmpChuangkou1" to "tmpChuangkou3" and "tmpBuyMoney".
#include <string>

#include "engine/object.h"
#include "hall/Purchases.h"
#include "panels/FacilityPanel.h"
#include "panels/PageParts.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

class FacilityPage : public FacilityPanel {
 public:
  panels::TierPicture tier;
  engine::ObjectRef tmpDianPu;
  engine::Ref<engine::Text> tmpLevel;
  panels::BandWidgets band;
  panels::CostWidgets costs;
  panels::LevelUpEffects effects;
  engine::Ref<engine::Button> CanBuy;
  int ButtonShow = 0;

  void StartHand(int L);
  void StartMeData();
  void DianPuShow();
  void AddLeve();
  void ShwoTeXiao(bool CanShow) { effects.ShwoTeXiao(CanShow); }

 protected:
  virtual hall::Facility facility() const = 0;
  virtual void showFigures() = 0;
  int savedLevel() const { return hall::facilityLevel(facility()); }
  virtual void beforeBuy() {}
  // Decides the shortage marks of the row against the balances of this moment and shows them.
  panels::Shortage markCosts(const hall::FacilityRow& row);
  virtual const char* noun() const = 0;
  virtual int firstTierTop() const { return 9; }
  // The facility's name in its default tier sprites ("UI/Facility/AnJian1" ...).
  virtual const char* look() const = 0;

  void readFields(const engine::TemplateFields& f) override;
  void awake() override;
  void onSlideIn() override;
};

class NewUI_AnJian : public FacilityPage {
 public:
  engine::Ref<engine::Text> tmpSpeed;

 protected:
  void readFields(const engine::TemplateFields& f) override;
  void showFigures() override;
  hall::Facility facility() const override { return hall::Facility::Security; }
  const char* noun() const override { return "安检站"; }
  const char* look() const override { return "AnJian"; }
};

class NewUI_GouPiaoTing : public FacilityPage {
 public:
  engine::Ref<engine::Text> tmpChuangkou1, tmpChuangkou2, tmpChuangkou3, tmpBuyMoney;

 protected:
  void readFields(const engine::TemplateFields& f) override;
  void showFigures() override;
  void beforeBuy() override;
  hall::Facility facility() const override { return hall::Facility::TicketOffice; }
  const char* noun() const override { return "购票厅"; }
  const char* look() const override { return "GouPiaoTing"; }
  int firstTierTop() const override { return 10; }
};

class NewUI_ATM : public FacilityPage {
 public:
  engine::Ref<engine::Text> tmpSpeed, tmpUpDoon;

 protected:
  void readFields(const engine::TemplateFields& f) override;
  void showFigures() override;
  hall::Facility facility() const override { return hall::Facility::Atm; }
  const char* noun() const override { return "ATM机"; }
  const char* look() const override { return "ATM"; }
};
