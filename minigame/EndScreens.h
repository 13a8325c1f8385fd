#pragma once
// The end screens: UIOver after a win ("Assets/Resources/UI/UIOverWin.prefab"), UIOverLose after
// a loss ("Assets/Resources/UI/UIOverLose.prefab"). Each shows what the match pays from the
// level's row of the drop table; its button pays (wood, then gold) once, tears the match down,
// returns to the hall and closes. The win also advances the saved level and loads the next level
// asset. After the last level (saved level -1) the last row stands for the level; a level with no
// row at all pays nothing.
#include "core/UImain.h"
#include "engine/object.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine
struct ItemGKDiaoLuo;

class UIOver : public UImain {
 public:
  static constexpr const char* kPath = "Assets/Resources/UI/UIOverWin.prefab";
  engine::Ref<engine::Button> CanShowMe;
  engine::Ref<engine::Image> OneShow, TwoShow;
  engine::Ref<engine::Text> ShowMoney, ShowWood, GaoJi, ChuJi, Juse;

  void ShowME();
  void CanShowAddWin();
  void GoNext();

 protected:
  void readFields(const engine::TemplateFields& fields) override;
  void start() override;

 private:
  bool paid_ = false;
};

class UIOverLose : public UImain {
 public:
  static constexpr const char* kPath = "Assets/Resources/UI/UIOverLose.prefab";
  engine::Ref<engine::Text> ShowWood, ShowGold;
  engine::Ref<engine::Button> CanShowMe;

  void CanShowAddWin();
  void GoNext();

 protected:
  void readFields(const engine::TemplateFields& fields) override;
  void start() override;

 private:
  bool paid_ = false;
};

namespace minigame {
// The drop row of the saved level, or null when there is none; during the special level, the
// special level's own prize ("Config/SpecialLevelPrize").
const ItemGKDiaoLuo* payoutRow();
// Whether the match being played is the older start screen's special level.
bool playingSpecialLevel();
// Back to the hall after a match: hall camera, lighting 8, the hall HUD shown.
void returnToHall(bool afterEndScreen);
// Then the step-4 tutorial when it has not begun (end screens only) or, with the hall camera
// locked, event 7 true.
void freeHall(bool offerTutorial);
}  // namespace minigame
