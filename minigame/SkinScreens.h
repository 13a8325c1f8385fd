#pragma once
// The older skin shop for the player's character, the train and the weapon (the axe): three tabs
// of skin slots over the skin stage, a buy button paying gold, a button granting the skin for a
// rewarded advertisement, and a back button. The skins selected here are the ones the next match
// shows. The shop is part of the older start screen's template (UI/UIStart).
//
// Kinds: 1 train, 2 character, 3 weapon. A skin is owned only when its saved flag is 1: a missing
// flag (-1) reads as not owned when a slot is drawn, tapped, bought or granted alike.
#include <map>
#include <string>

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/object.h"
#include "hall/Purchases.h"

namespace engine {
class Text;
}
class UIButtonCanShow;

namespace skins {
inline constexpr int kTrain = 1;
inline constexpr int kCharacter = 2;
inline constexpr int kWeapon = 3;
inline constexpr const char* kOwnedText = "已拥有";
inline constexpr int kOwnedFontSize = 40;
inline constexpr int kPriceFontSize = 55;

bool owned(int kind, int id);
void setOwned(int kind, int id);
int selected(int kind);
void select(int kind, int id);
// The gold price of the skin; -1 when the skin asset has no such row.
int price(int kind, int id);
// Shows the skin's model on the skin stage.
void preview(int kind, int id);
// Buys the skin for its gold price, then owns and selects it. At the cap when it is owned
// already; locked when the skin asset has no such skin.
hall::Purchase buy(int kind, int id);
}  // namespace skins

// One tab of the shop; UIPiFuJuSe, UIPiFuHuoChe and UIPiFuDaoJu differ only in their kind, the
// tabs their two switch buttons lead to, and their field names in the template.
class UIPiFuTab : public engine::Component {
 public:
  engine::ObjectRef tmpMyFather;  // the shop's root (UIPiFUShow)
  int IDPlayer = 0;               // the slot picked in this tab; 0 for none
  engine::ObjectRef switchButton1, switchButton2;
  engine::ObjectRef switchImage1, switchImage2;  // the roots of the tabs they lead to
  engine::ObjectRef OneToGetMoney;               // buy
  engine::Ref<engine::Text> OneTosHOWtEXT;       // price or "已拥有"
  engine::ObjectRef TwoButtonGuangGao;           // rewarded advertisement
  std::map<int, engine::Ref<UIButtonCanShow>> slots;
  int tmpQs = 0, tmpQs2 = 0;  // uses of the two switch buttons

  int kind() const { return kind_; }

  void showButton();
  void CanShowNeWsButton();
  void CanGetPlayerPiFu();
  void CanShowGuangGao();

 protected:
  UIPiFuTab(int kind, int target1, int target2, const char* switch1, const char* image1, const char* adButton)
      : kind_(kind), target1_(target1), target2_(target2), switch1_(switch1), image1_(image1), adButton_(adButton) {}
  void awake() override;
  void start() override;
  void readFields(const engine::TemplateFields& fields) override;

 private:
  friend class UIButtonCanShow;
  void switchTab(int which);
  void ownedRedraw();
  void grant(int id);
  void setText(const std::string& text, int size);
  int kind_, target1_, target2_;
  const char* switch1_;
  const char* image1_;
  const char* adButton_;
};

class UIPiFuJuSe : public UIPiFuTab {
 public:
  UIPiFuJuSe() : UIPiFuTab(skins::kCharacter, skins::kTrain, skins::kWeapon, "tmpHuoChe", "tmpHuoCheI", "CanShowGuangGao") {}
};
class UIPiFuHuoChe : public UIPiFuTab {
 public:
  UIPiFuHuoChe() : UIPiFuTab(skins::kTrain, skins::kCharacter, skins::kWeapon, "tmpJuse", "tmpJuSeI", "CanShwoGuangGao") {}
};
class UIPiFuDaoJu : public UIPiFuTab {
 public:
  UIPiFuDaoJu() : UIPiFuTab(skins::kWeapon, skins::kTrain, skins::kCharacter, "tmpJuse", "tmpJuSeI", "CanShowGuanGGao") {}
};

// One skin slot.
class UIButtonCanShow : public engine::Component {
 public:
  int MyFatherID = 0;  // kind
  int MyID = 0;        // skin id
  engine::ObjectRef tmpMeFather;      // the tab's object
  engine::ObjectRef ShowME;           // the slot's button
  engine::ObjectRef tmpCanShowsHand;  // the slot's picture
  engine::ObjectRef CanSHowDuiGou;    // the check mark of the selected skin

  void CanFen(int myIDs);
  void CanShowsButton();

 protected:
  void start() override;
  void readFields(const engine::TemplateFields& fields) override;

 private:
  friend class UIPiFuTab;
  UIPiFuTab* tab() const;
  void showPicture(bool owned);
  void setButtonShown(bool shown);
  void setCheckShown(bool shown);
};

// The shop's root: the back button and the three tab roots.
class UIPiFUShow : public engine::Component {
 public:
  engine::ObjectRef tmpOne;  // back
  engine::ObjectRef Juse, hUOChe, daoju;
  engine::Ref<UIPiFuDaoJu> tmpDoaJu;
  engine::Ref<UIPiFuHuoChe> tmpHuocHE;
  engine::Ref<UIPiFuJuSe> TMPjUsE;

  void CanBIck();

 protected:
  void start() override;
  void readFields(const engine::TemplateFields& fields) override;
};
