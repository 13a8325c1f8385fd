#pragma once
// The four pop-ups that trade a rewarded advertisement for a hall bonus, on the pop-up frame
// (panels/TanChuangFrame.h):
//   NewUI_ShouYi           double income (pop-up 0): starts or extends the hall's double income
//   NewUI_JiaSuTanChuang   speed-up refill (pop-up 1): refills the hold-to-speed-up bar
//   NewUI_TuHao            wealthy visitor (pop-up 6): the visitor walks in, or is sent away
//   NewUI_CheZhanXuChuan   station promotion (pop-up 4, which nothing opens): a passenger burst
// With the ad switch off each reward is granted at the press; with it on only when the SDK grants
// the ad (see the frame).
#include "engine/component.h"
#include "panels/TanChuangFrame.h"

namespace engine {
class Text;
}
class NewUI_B_ToJiaSu;

class NewUI_ShouYi : public TanChuangFrame {
 public:
  // The advertisement button.
  void GoQianDaoListener();

 protected:
  void bindButtons() override;
};

// Template fields besides the frame's: "tmpME" (the speed-up button), "OneXinShow" (the free
// refill button the tutorial shows).
class NewUI_JiaSuTanChuang : public TanChuangFrame {
 public:
  engine::Ref<NewUI_B_ToJiaSu> tmpME;
  engine::ObjectRef OneXinShow;
  int TMPq = 0;  // refills asked for since launch (not saved)

  // Flag true: the free tutorial button in place of the advertisement button.
  void CanGetOut(NPCgo_2D* passenger, bool flag) override;
  void GoQianDaoListener();   // advertisement
  void GoQianDaoListener2();  // free

 protected:
  void readFields(const engine::TemplateFields& f) override;
  void bindButtons() override;
  void setButtonsLive(bool live) override;

 private:
  void refill();
  bool free_ = false;
};

class NewUI_TuHao : public TanChuangFrame {
 public:
  engine::Ref<NPCgo_2D> tmpTuHao;

  void CanGetOut(NPCgo_2D* passenger, bool flag) override;
  // The advertisement button: the visitor walks into the station.
  void CanGoNext();
  // Sends the visitor back out.
  void CanGoOut();

 protected:
  void bindButtons() override;
  void OnBack() override { CanGoOut(); }
};

// Template fields besides the frame's: "ChuanDan" (leaflets button), "TimeShow" (text). The text
// reads "计时结束" while the leaflets are ready, else the countdown's seconds followed by "s"; it
// is drawn at the first frame and again when one of the two is set to something else (nothing in
// the game sets them; a template control may).
class NewUI_CheZhanXuChuan : public TanChuangFrame {
 public:
  engine::ObjectRef ChuanDan;
  engine::Ref<engine::Text> TimeShow;

  bool leafletsReady() const { return CANsHOW; }
  void setLeafletsReady(bool ready);
  float countdown() const { return tIME; }
  void setCountdown(float seconds);

  void GoQianDaoListener();
  void ShowNpcGo();
  void GuangGoa();

 protected:
  void readFields(const engine::TemplateFields& f) override;
  void bindButtons() override;
  void setButtonsLive(bool live) override;

 private:
  void showTime();
  bool CANsHOW = false;  // leaflets ready
  float tIME = 0;        // the countdown's seconds
};
