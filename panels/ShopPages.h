#pragma once
// The two upgrade tabs of a shop's panel, one piece of code for all five shops, each member
// driven by its row of the shop table (ShopPanelTraits):
//
// - the fit-out page (`NewUI_KDianPu` and its twins): the shop's current row (level, selling
//   price, ticket minimum, the gold and wood of the next step), the level band, the shortage
//   marks; its buy raises the shop level at once or, for a timed row, starts a fit-out job that
//   the shop's room in the hall counts down; while one runs the page offers to finish it by a
//   rewarded ad or by diamonds, and shows the seconds left, read from the save every frame;
// - the staff page (`NewUI_KDianYuan` and its twins): the same on the staff row, the staff level
//   and the staff job, with the hire of the first staff member at staff level 0, who is shown on
//   the preview stage until hired.
//
// A job finished by the room while the page is shown plays the finished effect once. An ad reward
// or a diamond payment that comes after the job has already ended raises nothing; a second ad
// request while one is outstanding is refused. Every buy press decides the shortage marks again
// from the balances of that moment.
#include <string>

#include "core/ALLenum.h"
#include "core/config/people_config.h"
#include "engine/component.h"
#include "engine/object.h"
#include "hall/AllRoomToBuy.h"
#include "hall/Purchases.h"
#include "panels/PageParts.h"

class ShopRoom;
class ShopData;
class ShopFrame;
namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

// How one shop's pages differ from the others'.
struct ShopPanelTraits {
  AllRoomToBuy kind;
  const char* noun;   // the fit-out hints' noun: "10级解锁新的" + noun
  bool specialty;     // capacity and price share instead of a price; the warehouse tab
  bool snack;         // buy clicks only when it buys; the hire ends tutorial step 6; cap fill
  config::TemplateRef AllPeoPleConfig::*preview;  // staff preview template
};

namespace panels {
extern const ShopPanelTraits kKFCPanel, kCoffeePanel, kChaPuPanel, kXMDPanel, kTeChanPanel;
// The shop's room in the hall and its hall traits (null without a hall).
ShopRoom* roomOf(const ShopPanelTraits& t);
}  // namespace panels

// What both pages share: the frame, the band, costs, effects, the buy and skip groups.
class ShopPageBase : public engine::Component {
 public:
  engine::Ref<ShopFrame> tmpMeFather;
  engine::Ref<engine::Button> TmptoCangKu;  // specialty only
  engine::Ref<engine::Image> UIHand;
  engine::Ref<engine::Text> tmpLevel, tmpmoney, Time, zuanshi;
  panels::BandWidgets band;
  panels::CostWidgets costs;
  panels::LevelUpEffects effects;
  panels::TierPicture tier;
  engine::ObjectRef tmpshengji, tmpSHengji2;
  engine::Ref<engine::Button> CanBuy, CanGuangGao, ZuanShoGao;
  int ButtonShow = 0;
  bool CanSHow = false;

  const ShopPanelTraits& traits() const { return traits_; }
  ShopRoom* room() const { return panels::roomOf(traits_); }

  virtual void ShowME() = 0;
  virtual void AddLeve() = 0;
  // Finish the running job by a rewarded ad / by diamonds.
  void addLevess();
  void addLevessMone();
  void ShwoTeXiao(bool CanShow) { effects.ShwoTeXiao(CanShow); }
  // Whether an ad request of this page is outstanding.
  bool adOutstanding() const { return ad_.outstanding(); }

 protected:
  ShopPageBase(const ShopPanelTraits& t, hall::ShopSide side) : traits_(t), side_(side) {}
  void readFields(const engine::TemplateFields& f) override;
  void awake() override;
  void update() override;

  // The seconds left of the member's running job (0 when none runs).
  int jobSeconds() const;
  // The ad feature of finishing the job.
  virtual const char* adFeatureKey() const = 0;
  // Shows a skip's result: the page again and, when it finished the job, the finished effect.
  void showSkip(const hall::Purchase& p);
  // The room finished the job while the page is shown.
  void jobEndedByRoom();
  // Shows the buy group or the skip group.
  void showJobGroups(bool running);
  // Shows the job state of this moment: the groups and, while a job runs, its diamond price.
  // Says whether a job runs.
  bool showJobState();
  // Decides the shortage marks of `need` against `have` and shows them.
  panels::Shortage markCosts(const panels::Costs& need, const panels::Balance& have);
  // Shows a fit-out's or a training's result: the marks of the moment (shaking what is short),
  // the job groups of a job it started, the effect of a level it raised, and the page again.
  void showBuy(const hall::Purchase& p, const panels::Costs& need);

  const ShopPanelTraits& traits_;
  const hall::ShopSide side_;
  panels::AdGuard ad_;
};

class ShopFitOutPage : public ShopPageBase {
 public:
  engine::Ref<engine::Button> TmptoDianYuan;
  engine::Ref<engine::Text> tmpRongLiang, tmpTe;  // specialty: capacity, price share
  panels::TierPicture ChangeXiaoChi;               // the second tier picture (not on the specialty page)

  void StartHand(int L);
  void ChangeShowXiaoChi(int L);
  void ShowME() override;
  void AddLeve() override;

 protected:
  explicit ShopFitOutPage(const ShopPanelTraits& t);
  void readFields(const engine::TemplateFields& f) override;
  void awake() override;
  const char* adFeatureKey() const override { return "fixtures_speedup"; }
};

class ShopStaffPage : public ShopPageBase {
 public:
  engine::Ref<engine::Button> TmptoDianPu;
  engine::ObjectRef tmpMEAddPeo;  // the hire group
  engine::Ref<engine::Button> tmpMEAddPeoButton;
  engine::Ref<engine::Text> tmpSHow, tmpMoney2, tmpSpeed;
  engine::Ref<engine::Text> hireWood;  // the hire's wood beside its gold ("Hire/Wood", optional)
  panels::TierPicture UIHandUp;  // the medal

  void StartHand(int L);
  void ShowME() override;
  void AddLeve() override;
  // The hire.
  void AddLeve2();

 protected:
  explicit ShopStaffPage(const ShopPanelTraits& t);
  void readFields(const engine::TemplateFields& f) override;
  void awake() override;
  const char* adFeatureKey() const override { return "cultivate_speedup"; }
};

#define PANELS_SHOP_PAGES(FitOut, Staff, Traits)          \
  class FitOut : public ShopFitOutPage {                  \
   public:                                                \
    FitOut() : ShopFitOutPage(panels::Traits) {}          \
  };                                                      \
  class Staff : public ShopStaffPage {                    \
   public:                                                \
    Staff() : ShopStaffPage(panels::Traits) {}            \
  };

PANELS_SHOP_PAGES(NewUI_KDianPu, NewUI_KDianYuan, kKFCPanel)
PANELS_SHOP_PAGES(NewUI_CDianPu, NewUI_CDianYuan, kCoffeePanel)
PANELS_SHOP_PAGES(NewUI_C2DianPu, NewUI_C2DianYuan, kChaPuPanel)
PANELS_SHOP_PAGES(NewUI_XDianPu, NewUI_XDianYuan, kXMDPanel)
PANELS_SHOP_PAGES(NewUI_TDianPu, NewUI_TDainYuan, kTeChanPanel)

#undef PANELS_SHOP_PAGES
