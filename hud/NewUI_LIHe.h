#pragma once
// The gift-box visitor pop-up (pop-up 7), on the pop-up frame: a box opens on a prize and the
// player claims it through the rewarded-ad path; the visitor then leaves the hall. The prize
// (third row of the ad tuning table, the lottery's rule) is rolled at the first opening after a
// claim and kept until the next claim with a visitor, so reopening shows the same prize. The
// buttons come alive 1.5 s after the scale-in, when the box has opened.
//
// Template fields besides the frame's: "TMpQ" (ref to an Image), "tmpShowNumber" (ref to a
// Text), "plexaArmature1" (ref to a SkeletonAnimation).
#include "engine/object.h"
#include "panels/TanChuangFrame.h"

namespace engine {
class Image;
class Text;
class SkeletonAnimation;
}  // namespace engine

class NewUI_LIHe : public TanChuangFrame {
 public:
  static constexpr int kTuningRow = 2;
  static constexpr float kBoxSeconds = 1.5f;

  engine::Ref<engine::Image> TMpQ;
  engine::Ref<engine::Text> tmpShowNumber;
  engine::Ref<engine::SkeletonAnimation> plexaArmature1;
  engine::Ref<NPCgo_2D> Npc;
  bool NextShowChange = false;
  int tmpIDToWuPin = 0;
  int toNumber = 0;

  void CanGetOut(NPCgo_2D* passenger, bool flag) override;
  void GetDown() override;
  void CanGoNext();
  void CanAdd(int ID, int AddMoney);

 protected:
  void readFields(const engine::TemplateFields& f) override;
  void bindButtons() override;
  void setButtonsLive(bool live) override;

 private:
  void showPrize(bool shown);
  int phase_ = 0;
};
