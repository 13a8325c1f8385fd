#pragma once
// The hold-to-speed-up button. While the player holds it the hall runs at double speed and a bar
// drains: a full bar lasts 28 s. Released, the hall goes back to normal speed and the bar
// recharges very slowly (0.00056 per whole second outside double speed, about half an hour from
// empty to full). When the bar runs empty the speed-up refill pop-up offers a refill for an
// advertisement. While held the hall camera is locked, a light runs along a curve over the bar
// and an animation plays. The bar is not saved: every launch starts full.
//
// A press within 0.3 s of a release is ignored (and moves the camera's release on to 0.3 s after
// the next release). A refill while the button is held restarts the drain from the full bar.
//
// OnButtonPressed is the small press-and-hold input it attaches to its button: press, release,
// and dragging off the button (which counts as a release).
//
// Template fields: "LongGu" (the object with the animation), "tmpMyFather" (the HUD), "tmpShowAdd"
// (the held button), "tmpJinDuTiao" (the bar image), "effect_jiasu_bgLight",
// "effect_jiasu_slideLight", "startPos", "endPos", "midpos_1", "midpos_2", "midpos_3" (refs).
#include <functional>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/tween.h"
#include "engine/ui/pointer_event.h"

namespace engine {
class Image;
class SkeletonAnimation;
}  // namespace engine
class NewUI_Start;

class OnButtonPressed : public engine::Component,
                        public engine::PointerDownHandler,
                        public engine::PointerUpHandler,
                        public engine::PointerExitHandler {
 public:
  float delay = 0.2f;
  bool isDown = false;
  float lastIsDownTime = 0;
  std::function<void()> tmpOnDown;         // repeated while held (nothing sets it)
  std::function<void()> tmpOnPointerDown;  // press
  std::function<void()> tmpOnpointerUp;    // release

  void onPointerDown(const engine::PointerEvent& e) override;
  void onPointerUp(const engine::PointerEvent& e) override;
  void onPointerExit(const engine::PointerEvent& e) override;

 protected:
  void update() override;
};

class NewUI_B_ToJiaSu : public engine::Component {
 public:
  static constexpr float kFullSeconds = 28.0f;
  static constexpr float kRechargePerSecond = 0.00056f;

  engine::ObjectRef LongGu;
  engine::Ref<NewUI_Start> tmpMyFather;
  engine::ObjectRef tmpShowAdd;
  engine::Ref<engine::Image> tmpJinDuTiao;
  engine::Ref<OnButtonPressed> tmpMEButton;
  engine::ObjectRef effect_jiasu_bgLight, effect_jiasu_slideLight;
  engine::ObjectRef startPos, endPos, midpos_1, midpos_2, midpos_3;
  bool CANshOWL = false;  // held
  engine::Ref<engine::SkeletonAnimation> plexaArmature;
  bool tmpCanDown = true;  // a press is accepted
  engine::TweenRef tmpTweenerCore;  // the drain
  engine::TweenRef tmpQssss, tmpQssss2;  // the camera's and the press's release timers
  float tmpTime = 0;

  void OnBtnDown();
  void OnBtnUp();
  // One drain step: the new fill.
  void SlideCountDown(float tmp);
  // Refills the bar.
  void AddFillApidnc();
  // The bar's fill, 0 to 1.
  float fill() const;
  // The point of the light's curve at a fill (a quartic Bézier curve through the five points).
  engine::Vec3 lightPoint(float f) const;

 protected:
  void readFields(const engine::TemplateFields& f) override;
  void start() override;
  void update() override;

 private:
  void setFill(float f);
  void startDrain();
  void emptyBar();
  void lights(bool shown);
  void animation(bool playing);
  void hallSpeed(bool doubled);
};
