#pragma once
// The specialty shop's warehouse tab: one slot per regional good of the goods table. A good's
// slot opens once the mini-game level has passed the good's number (all open after the last
// level); an open slot shows the good's picture and, tapped, pops up the goods card with the
// picture, name, home city and description. The warehouse only displays.
//
// A warehouse with more slots than the goods table has rows leaves the extra slots locked.
//
// Template fields: `NewUI_TCangKu`: "tmpMeFather" (the specialty frame), "TmptoDianPu",
// "TmptoDianYuan" (buttons), "AllSen" (the slots, each carrying a NewUI_ShowMEsEN, a button and an
// image), "tmpMeTanChuang" (the card). `NewUI_ShowMEsEN`: "WeiJieSuo" (the lock mark).
// `NewUI_ZiLiaoTanChuang`: "MePanel", "MEShow" (objects), "GoBick" (button), "Hand" (image),
// "Name", "Home", "Excel" (texts).
#include <vector>

#include "engine/component.h"
#include "engine/object.h"
#include "engine/tween.h"

struct ItemToTCWP;
class NewUI_TeChanDian;
class NewUI_TCangKu;
class NewUI_ZiLiaoTanChuang;
namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

class NewUI_ShowMEsEN : public engine::Component {
 public:
  int MyId = 0;  // the good's ID; 0 for a slot with no good
  engine::Ref<NewUI_TCangKu> tmpMeFather;
  engine::Ref<engine::Button> CanSHowME;
  engine::ObjectRef WeiJieSuo;
  engine::Ref<engine::Image> TMpHnad;

  // The lock rule.
  void ShowME();
  bool unlocked() const;

 protected:
  void readFields(const engine::TemplateFields& f) override;
  void awake() override;
};

class NewUI_TCangKu : public engine::Component {
 public:
  engine::Ref<NewUI_TeChanDian> tmpMeFather;
  engine::Ref<engine::Button> TmptoDianPu, TmptoDianYuan;
  std::vector<engine::Ref<NewUI_ShowMEsEN>> AllSen;
  engine::Ref<NewUI_ZiLiaoTanChuang> tmpMeTanChuang;

  // Refreshes every slot.
  void ShowME();
  // An open slot was tapped.
  void openCard(int goodId);

 protected:
  void readFields(const engine::TemplateFields& f) override;
  void awake() override;
};

class NewUI_ZiLiaoTanChuang : public engine::Component {
 public:
  engine::ObjectRef MePanel, MEShow;
  engine::Ref<engine::Button> GoBick;
  engine::Ref<engine::Image> Hand;
  engine::Ref<engine::Text> Name, Home, Excel;

  void LoadMe(const ItemToTCWP& tmpMeDATA);
  void CanGetOut();
  void GetDown();

 protected:
  void readFields(const engine::TemplateFields& f) override;
  void awake() override;

 private:
  engine::TweenRef pop_;
};
