#pragma once
// The lottery pop-up (pop-up 8), on the pop-up frame: three free draws a day (the free draw
// button while any are left), then draws paid by a rewarded ad without limit. A draw shuffles the
// bowls ("xunhuan"), the player picks a bowl, it opens ("kaijiang") on the prize and the player
// collects it. The prize comes from the sixth row of the ad tuning table: an item id drawn evenly
// from its list; gold is the hall's income figure times `number`, wood the income figure divided
// by `Wood`, diamonds `diamond`. A row with no prize ids or a zero wood divisor gives nothing for
// that prize (logged) instead of failing.
//
// An ad draw whose reward arrives after the pop-up was closed is kept: the next opening offers it
// as a draw of its own (the free draw button, without spending a free draw).
//
// Template fields besides the frame's: "GoChouJinag", "Wan1", "Wan2", "Wan3", "CanShow" (refs to
// Buttons), "tmpWanShow", "tmpWan1", "tmpWan2", "tmpWan3" (refs to SkeletonAnimations),
// "NumberShow", "TmpHand" (refs to Images), "TmpOne" (ref), "TmpText" (ref to a Text),
// "Number0".."Number3" (sprite names), "One", "Two", "tHREE" (positions), "HandToShow",
// "HandToShow2", "HandToShow3" (refs).
#include <array>
#include <string>

#include "engine/math.h"
#include "engine/object.h"
#include "panels/TanChuangFrame.h"

namespace engine {
class Image;
class Text;
class SkeletonAnimation;
}  // namespace engine

class NewUI_ChouJiang : public TanChuangFrame {
 public:
  static constexpr int kTuningRow = 5;

  engine::Ref<engine::Button> GoChouJinag;
  std::array<engine::Ref<engine::Button>, 3> Wan;
  engine::Ref<engine::SkeletonAnimation> tmpWanShow;
  std::array<engine::Ref<engine::SkeletonAnimation>, 3> tmpWan;
  engine::Ref<engine::Image> NumberShow;
  std::array<std::string, 4> Numbers;
  engine::ObjectRef TmpOne;
  engine::Ref<engine::Image> TmpHand;
  engine::Ref<engine::Text> TmpText;
  engine::Ref<engine::Button> CanShow;
  std::array<engine::Vec3, 3> Places{};
  std::array<engine::ObjectRef, 3> Hands;
  int IDToWuPin = 0;
  int toNumber = 0;
  // Ad draws granted while the pop-up was closed, still to be drawn.
  int keptDraws = 0;

  void CanGetOut(NPCgo_2D* passenger, bool flag) override;
  void GetDown() override;
  void GoChouJinagButton();
  void WanChous(int ID);
  void GetOutShowHand(int id);
  void CanGoNext();
  void ShowNumebr(int Id);
  void CanAdd(int ID, int AddMoney);
  void Collect();

 protected:
  void readFields(const engine::TemplateFields& f) override;
  void bindButtons() override;
  void setButtonsLive(bool live) override;

 private:
  void freeDraw();
  void idle();
  void showBowls(bool shown);
  void setBowlsLive(bool live);
  void showHands(bool shown);
  int phase_ = 0;  // bumped by every shuffle, pick and close: a late animation end is ignored
};
