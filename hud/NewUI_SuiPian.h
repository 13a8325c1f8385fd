#pragma once
// The fragment panel: the HUD's fragments drawer, where the three kinds of fragments buy the eight
// permanent upgrades the race reads at match time. Three tabs: the character (move speed, chop
// range, chop interval, paid in character fragments), the basic props (smoke bomb, knife, stick,
// basic-skill fragments) and the advanced props (dark cloud, bomb, advanced-skill fragments). Each
// upgrade is a saved level from 0 up to the cap saved under "DaoJu"; the next level costs the
// fragments of the cost table "Release/JSSJ" at the row of the current level, and a row shows the
// value the prop table gives at the current and at the next level.
//
// A level at or past the cap shows "LV.MAX" and "已满级". So does a level the shipped tables
// cannot price or show (no cost row for it, or no value for the next level): such a row is capped
// where the tables end, never read past them. Fragments equal to the cost are enough; a row that
// cannot be paid has its buy button disabled. A purchase spends the fragments, saves the next
// level, redraws the tab and the HUD's red dot, and sends the upgrade's analytics event with
// "lev" = the level before it.
//
// The red dot on the HUD's fragments button shows whether any upgrade can be paid. It is redrawn at
// the end of a frame in which fragments or an upgrade's level changed (`SaveDataFacts`), and while
// the panel is open it waits for it to close; a tab's own red dot is redrawn when that tab is
// shown. Opening locks the hall camera (event 7) and always shows the
// character tab; closing frees it.
//
// The panel is a part included by the HUD template; each part finds its pieces by their names
// below the panel ("Up", "Down", "ShowMEiMAGE", "Up/tmpGoBick", "Up/ShowJuese",
// "Up/ShowJiChuDaoJu", "Up/ShowGaoJiDaoJu", "Down/JueSe", "Down/JiChu", "Down/GaoJi"), unless
// the template names them. Template fields of the panel: those refs, "ShowMeHongDian" (ref: the
// HUD's red dot), sprites "One", "Two", "ShowHongDianTime" (read and kept for older templates; the
// dot no longer waits on a timer). Of a tab: "HongDian" (ref; else
// "HongDian" under the tab's button), sprites "tmpMe1", "tmpMe2", "tmpButtonOne", "tmpButtonTwo";
// its rows are its children carrying a row component, in child order. Of a row: "MyId" (1 to 3),
// its pieces by name ("tmpOneShengJi", "tmpTwoBuZu" and "HongDian" under "GoUp"; "OneNumber" and
// "TwoNumber" under "tmpShowHand2"; "ShowNextOrNow", "LV", "tmpTosHOW", "ME", "GoUp",
// "tmpShowHand", "tmpShowHand2"), unless the template names them; colours "OneToMiaoBian", "TwoToMiaoBian", "OneToMiaoBian2", "TwoToMiaoBian2",
// "OneToMiaoBian3", "TwoToMiaoBian3".
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/FragmentUpgrades.h"
#include "engine/component.h"
#include "engine/math.h"
#include "core/Facts.h"
#include "engine/object.h"
#include "hud/Redraws.h"
#include "panels/HallPanel.h"

namespace hud::parts {
struct DrawerSlide;
}

class GameMain;
class NewUI_SuiPian;
class NewUi_LaChaung;
class FragmentRow;

// A tab of the panel; the three differ in their row class and tab button.
class FragmentTab : public engine::Component {
 public:
  engine::ObjectRef PangelFather;
  std::vector<engine::Ref<FragmentRow>> AllaDD;
  std::string tmpMe1, tmpMe2, tmpButtonOne, tmpButtonTwo;
  engine::ObjectRef HongDian;
  bool CANsHOWS = false;

  // Shows the tab and redraws its rows and its red dot.
  void ShowMe();
  void CloseMe();
  // Redraws every row; whether one of them can be paid.
  bool RedrawRows();
  NewUI_SuiPian* panel() const;

 protected:
  virtual const char* tabButton() const = 0;
  void readFields(const engine::TemplateFields& f) override;
};

class NewUI_JueSe : public FragmentTab {
 protected:
  const char* tabButton() const override { return "ShowJuese"; }
};
class NewUI_JiChu : public FragmentTab {
 protected:
  const char* tabButton() const override { return "ShowJiChuDaoJu"; }
};
class NewUI_GaoJi : public FragmentTab {
 protected:
  const char* tabButton() const override { return "ShowGaoJiDaoJu"; }
};

// One upgrade's row; the three row classes pick from their tab's upgrades by `MyId`.
class FragmentRow : public engine::Component {
 public:
  engine::Ref<FragmentTab> tmpMeFather;
  int MyId = 1;
  engine::ObjectRef tmpOneShengJi, tmpTwoBuZu, OneNumber, TwoNumber, ShowNextOrNow, LV, tmpTosHOW, ME, GoUp, HongDian;
  bool OK = false;
  engine::ObjectRef tmpShowHand, tmpShowHand2;
  engine::Color OneToMiaoBian{0.45f, 0.25f, 0.05f, 1}, TwoToMiaoBian{0.35f, 0.35f, 0.35f, 1};
  engine::Color OneToMiaoBian2{1, 0.85f, 0.4f, 1}, TwoToMiaoBian2{0.75f, 0.75f, 0.75f, 1};
  engine::Color OneToMiaoBian3{1, 0.95f, 0.75f, 1}, TwoToMiaoBian3{0.85f, 0.85f, 0.85f, 1};

  // The upgrade of this row, null for an id outside 1 to its tab's count.
  const FragmentUpgrade* upgrade() const;
  FragmentRowState state() const;
  // Redraws the row from the save.
  void ShowME();
  // Buys the next level when it can be paid.
  void ButtonSHows();

  // The eight upgrades by tab: 3 character, 3 basic, 2 advanced.
  static const std::vector<FragmentUpgrade>& characterUpgrades();
  static const std::vector<FragmentUpgrade>& basicUpgrades();
  static const std::vector<FragmentUpgrade>& advancedUpgrades();

 protected:
  virtual const std::vector<FragmentUpgrade>& upgrades() const = 0;
  void readFields(const engine::TemplateFields& f) override;
  void start() override;

 private:
  mutable bool warnedCap_ = false;  // the table cap is logged once per row
  // What the row was last drawn from: it is drawn again only when one of these has changed.
  struct Drawn {
    const FragmentUpgrade* upgrade;
    const FragmentTab* tab;
    const GameMain* tables;
    int level, fragments, cap;
    bool operator==(const Drawn&) const = default;
  };
  std::optional<Drawn> drawn_;
};

class NewUI_Down : public FragmentRow {
 protected:
  const std::vector<FragmentUpgrade>& upgrades() const override { return characterUpgrades(); }
};
class NewUI_Down2 : public FragmentRow {
 protected:
  const std::vector<FragmentUpgrade>& upgrades() const override { return basicUpgrades(); }
};
class NewUI_Down3 : public FragmentRow {
 protected:
  const std::vector<FragmentUpgrade>& upgrades() const override { return advancedUpgrades(); }
};

class NewUI_SuiPian : public HallPanel {
 public:
  engine::ObjectRef Up, Down, ShowMEiMAGE, tmpGoBick;
  engine::Ref<NewUi_LaChaung> tmpMyFanger;
  engine::ObjectRef ShowJuese, ShowJiChuDaoJu, ShowGaoJiDaoJu;
  engine::Ref<FragmentTab> Juese, JiChu, GaoJi;
  std::string One, Two;
  float tmpUpY = 0, tmpDownY = 0;
  engine::ObjectRef ShowMeHongDian;
  bool CanChangeSuiPian = true;
  float ShowHongDianTime = 2;
  bool CanShowHongDian = false;

  void ShowME() override { ShowMe(); }
  void CloseME() override { CloseMe(); }
  bool IsOpen() const override;
  void ShowMe();
  void CloseMe();
  void ShowJieSeShow();
  void ShowJiChuShow();
  void ShowGoJIShow();
  // Redraws every row now and shows the HUD's red dot when one can be paid.
  void ShowHongDianWai();

 protected:
  void readFields(const engine::TemplateFields& f) override;
  void awake() override;
  void start() override;
  void onDestroy() override;

 private:
  void select(FragmentTab* tab, engine::GameObject* button);
  hud::parts::DrawerSlide slide() const;
  bool anyAffordable();
  // The same without drawing the rows: a closed panel's rows are drawn when a tab is shown.
  bool anyPayable() const;

  std::optional<hud::Redraw> dot_;
  Subscriptions facts_;
};
