#pragma once
// The older entry to the race: the start panel UIStart (UI/UIStart) with Play, the skin shop
// (SkinScreens.h) and the upgrade sub-panel USratSun, which sells for gold the same saved ability
// and prop levels as the fragment upgrades of the hall; when gold is short its ad dialog
// UISartToGuangGao offers the level for a rewarded advertisement. UIteshu starts the special
// level, after an advertisement or for free once the core's 24-hour countdown has run out.
// Nothing in the current interface opens the panel.
#include <functional>
#include <vector>

#include "core/UImain.h"
#include "engine/component.h"
#include "engine/handle.h"
#include "engine/object.h"
#include "hall/Purchases.h"

namespace engine {
class Text;
}
class UIPiFuJuSe;

// Starts a match of the level asset now held by the composition root, as every older entry does:
// the game camera, the level built from its scene template, its lighting, the play screen and the
// countdown. False (nothing opened; the build logs why) when the level cannot be built.
bool StartOlderMatch();

class UIStart : public UImain {
 public:
  engine::ObjectRef CanShowPlaying;  // Play
  engine::ObjectRef ShengJi;         // upgrades
  engine::ObjectRef tmpShengjiImage;     // the upgrade backdrop (carries USratSun)
  engine::ObjectRef tmpShengjiImageSen;  // the upgrade page, scaled up from 0
  std::string tmpOne, tmpTwo;            // the upgrades button's sprites: normal, pressed
  engine::ObjectRef PiFu;                // skins
  engine::ObjectRef PifuI;               // the skin shop's root (carries UIPiFUShow)
  engine::ObjectRef PifuISen, PifuISen2, PifuISen3;  // character, train and weapon pages

  void GoPlaying();
  void ShowPiFu();
  void ShowShengJI();

 protected:
  void start() override;
  void readFields(const engine::TemplateFields& fields) override;
};

class UISartToGuangGao;

class USratSun : public engine::Component {
 public:
  std::string ShowButtonHui, ShowDianji, ShowButtonHui2, ShowDianji2, ShowbeijingOne, ShowbeijingTwo;
  engine::ObjectRef OnesToShuXing;  // the abilities page
  engine::ObjectRef TwosDaoJu;      // the props page
  engine::ObjectRef tmpCanShows;    // the ad dialog
  engine::ObjectRef CloseMe, ShuXingToDaoJu, DaoJuToShuXing;

  UISartToGuangGao* dialog() const;
  void CloseMess();
  void ChangeShuXingToDaoJu();
  void ChangeDaoJuToShuXing();

 protected:
  void start() override;
  void readFields(const engine::TemplateFields& fields) override;
};

// The next level of an older start row's upgrade (`prop` false: the abilities 0 to 2, true: the
// props 0 to 4, as the rows below): for its gold price, or for nothing as an advertisement's
// reward (which sends the reward's event first). At the cap saved under "DaoJu"; too poor when the
// gold is short or the price list has no price for the level; locked when there is no such row.
// A raised chop range reaches the standing trees at once.
hall::Purchase buyOlderStartUpgrade(bool prop, int id, bool forAd);

// One ability row (TmpMe 0 move speed, 1 chop interval, 2 chop range); UIStartButton2 is a prop
// row (0 dark cloud, 1 smoke bomb, 2 knife, 3 stick, 4 bomb), whose level 0 means still locked.
class UIStartButton : public engine::Component {
 public:
  int TmpMe = 0;
  engine::Ref<engine::Text> TextLeve;
  engine::Ref<engine::Text> Gord;
  engine::ObjectRef tmpMeFather;     // the sub-panel
  engine::ObjectRef CanShows;        // buy
  engine::ObjectRef CanShowsButton;  // the buy button's image
  int tmpMeMoNey = 0;                // gold price of the next level
  int tmpQs = 0;                     // prop rows: the level when the row was set up
  bool CanShowChange = false;        // the per-frame refresh is on

  void CanShowMeRead(int tmpMe);
  void KanUp();
  // The advertisement's reward for this row: the next level without spending gold.
  void rewardLevel();

  // The row's saved level, cap and price at a level (-1 past the price list).
  int level() const;
  int cap() const;
  int priceAt(int level) const;

 protected:
  explicit UIStartButton(bool prop) : prop_(prop) {}

 public:
  UIStartButton() = default;

 protected:
  void start() override;
  void update() override;
  void readFields(const engine::TemplateFields& fields) override;

  bool prop_ = false;
  engine::ObjectRef TouXinag;  // prop rows: icon
  engine::ObjectRef BeiJing;   // prop rows: background

 private:
  USratSun* father() const;
  // Shows the row raised from level `from`: the new level and price, the button pressed for a
  // quarter second and, for a prop bought out of level 0, its unlocked look after it.
  void showRaised(int from);
  void setButtonSprite(const std::string& sprite);
  void setSprite(const engine::ObjectRef& o, const std::string& sprite);
  void showPrice(int level);
  bool bound_ = false;
};

class UIStartButton2 : public UIStartButton {
 public:
  UIStartButton2() : UIStartButton(true) {}
};

class UISartToGuangGao : public engine::Component {
 public:
  engine::ObjectRef CanShowGuanGGao;  // watch
  engine::ObjectRef Close;
  std::vector<std::function<void()>> tmpActToShows;  // the pending rewards

  void watch();
  void closeDialog();

 protected:
  void start() override;
  void readFields(const engine::TemplateFields& fields) override;
};

class UIteshu : public engine::Component {
 public:
  engine::Ref<UIStart> tmpQmE;
  engine::Ref<engine::Text> tmpCanShowTime;
  engine::ObjectRef CanShows;
  engine::ObjectRef Suo;       // lock
  engine::ObjectRef GuangGAO;  // advertisement badge
  bool CanShowME = false;   // unlock pending
  bool Playersss = false;   // the countdown's unlock is applied
  bool cANsHOWme = false;   // an advertisement was watched and not yet used

  void GuangGaoPlay();
  void CanPlayingGoHOW();
  void TimeOk();
  void GoPaying();
  // Whether the button now runs TimeOk (the level is free) rather than GuangGaoPlay.
  bool freeNow() const { return boundToTimeOk_; }

 protected:
  void start() override;
  void update() override;
  void readFields(const engine::TemplateFields& fields) override;

 private:
  void bind(bool timeOk);
  int listener_ = 0;
  bool boundToTimeOk_ = false;
};
