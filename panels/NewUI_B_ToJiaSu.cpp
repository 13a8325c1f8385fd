/*
 * Runs the hold-to-speed-up button: while it is held the hall runs at double speed and a bar
 * drains, and while the hall is at normal speed the bar refills. `OnButtonPressed` turns pointer
 * events into callbacks, which `start` connects to `OnBtnDown` and `OnBtnUp`. The press starts a
 * drain tween whose steps go through `SlideCountDown`, and `emptyBar` ends the effect and asks for
 * the refill pop-up. `CANshOWL` marks a hold in progress, `tmpCanDown` says whether a new press is
 * accepted, and the bar image itself stores the charge.
 */
#include "panels/NewUI_B_ToJiaSu.h"

#include <algorithm>
#include <array>

#include "engine/component_registry.h"
#include "engine/log.h"
#include "engine/skeleton.h"
#include "engine/template.h"
#include "engine/ui/image.h"
#include "engine/world.h"
#include "hall/AllRoomMain.h"
#include "hall/NpcGetOutToShow.h"
#include "hud/NewUI_Start.h"
#include "panels/NewUI_TanChuang.h"
#include "panels/PanelCalls.h"
#include "panels/TanChuangFrame.h"

ENGINE_COMPONENT(OnButtonPressed);
ENGINE_COMPONENT(NewUI_B_ToJiaSu);

namespace {
constexpr float kReleaseSeconds = 0.3f;
constexpr const char* kHoldClip = "newAnimation";

NpcGetOutToShow* passengers() {
  AllRoomMain* hall = AllRoomMain::ins;
  return hall ? hall->tmpMeShowNPC.get() : nullptr;
}
}  // namespace

// --- OnButtonPressed --------------------------------------------------------------------------

void OnButtonPressed::onPointerDown(const engine::PointerEvent&) {
  isDown = true;
  setIdle(false);
  // Restarting the clock makes the first repeat wait a full `delay` after the press.
  lastIsDownTime = static_cast<float>(world().time());
  if (tmpOnPointerDown) tmpOnPointerDown();
}

void OnButtonPressed::onPointerUp(const engine::PointerEvent&) {
  isDown = false;
  if (tmpOnpointerUp) tmpOnpointerUp();
}

// Leaving the button counts as a release. An exit can follow an ordinary release, so the callback
// may run twice for one press and has to bear that.
void OnButtonPressed::onPointerExit(const engine::PointerEvent&) {
  engine::log::info("离开");
  isDown = false;
  if (tmpOnpointerUp) tmpOnpointerUp();
}

void OnButtonPressed::update() {
  if (!isDown) return setIdle(true);  // nothing repeats until the next press
  float now = static_cast<float>(world().time());
  // With a delay of 0.2 and a press at time 3.0, the first repeat comes on the first frame later
  // than 3.2, and the next is timed from that frame.
  if (isDown && now - lastIsDownTime > delay) {
    if (tmpOnDown) tmpOnDown();
    lastIsDownTime = now;
  }
}

// --- NewUI_B_ToJiaSu --------------------------------------------------------------------------

void NewUI_B_ToJiaSu::readFields(const engine::TemplateFields& f) {
  LongGu = f.object("LongGu");
  tmpMyFather = f.component<NewUI_Start>("tmpMyFather");
  tmpShowAdd = f.object("tmpShowAdd");
  tmpJinDuTiao = f.component<engine::Image>("tmpJinDuTiao");
  effect_jiasu_bgLight = f.object("effect_jiasu_bgLight");
  effect_jiasu_slideLight = f.object("effect_jiasu_slideLight");
  startPos = f.object("startPos");
  endPos = f.object("endPos");
  midpos_1 = f.object("midpos_1");
  midpos_2 = f.object("midpos_2");
  midpos_3 = f.object("midpos_3");
}

void NewUI_B_ToJiaSu::start() {
  if (engine::GameObject* bones = LongGu.get()) plexaArmature = bones->getComponent<engine::SkeletonAnimation>();
  setFill(1);
  if (engine::GameObject* button = tmpShowAdd.get()) {
    auto& pressed = button->getComponent<OnButtonPressed>() ? *button->getComponent<OnButtonPressed>()
                                                            : button->addComponent<OnButtonPressed>();
    // The callbacks are stored on another object, which may outlive this one, so they hold a
    // checked reference.
    engine::Ref<NewUI_B_ToJiaSu> self(this);
    pressed.tmpOnPointerDown = [self] {
      if (auto* me = self.get()) me->OnBtnDown();
    };
    pressed.tmpOnpointerUp = [self] {
      if (auto* me = self.get()) me->OnBtnUp();
    };
    tmpMEButton = &pressed;
  }
  lights(false);
}

// A missing bar image reads as empty, which keeps this component enabled in `setFill`.
float NewUI_B_ToJiaSu::fill() const { return tmpJinDuTiao ? tmpJinDuTiao->fillAmount() : 0.0f; }

void NewUI_B_ToJiaSu::setFill(float f) {
  if (engine::Image* bar = tmpJinDuTiao.get()) bar->setFillAmount(std::clamp(f, 0.0f, 1.0f));
  // A full bar has nothing to recharge: the button steps each frame only while it is short.
  setEnabled(fill() < 1);
}

// Gives the point at `f` on a Bezier curve through the start and end markers, with the three
// middle markers pulling it into shape. At 0 it is the start and at 1 the end; at 0.5 the five
// markers weigh 1, 4, 6, 4 and 1 sixteenths.
engine::Vec3 NewUI_B_ToJiaSu::lightPoint(float f) const {
  std::array<engine::Vec3, 5> p{};
  const engine::ObjectRef* order[5] = {&startPos, &midpos_1, &midpos_2, &midpos_3, &endPos};
  for (int i = 0; i < 5; ++i)
    if (engine::GameObject* o = order[i]->get()) p[static_cast<size_t>(i)] = o->transform().position();
  // Each pass blends neighbours and leaves one point fewer, from five down to one. Going upwards
  // in place works because `p[i + 1]` still has its value from the previous pass when `p[i]` is
  // written.
  for (int n = 4; n > 0; --n)
    for (int i = 0; i < n; ++i) p[static_cast<size_t>(i)] = engine::lerp(p[static_cast<size_t>(i)], p[static_cast<size_t>(i + 1)], f);
  return p[0];
}

void NewUI_B_ToJiaSu::lights(bool shown) {
  if (engine::GameObject* glow = effect_jiasu_bgLight.get()) glow->setActive(shown);
  if (engine::GameObject* slide = effect_jiasu_slideLight.get()) {
    // Placed before it is shown, so the light does not appear for a moment at its old spot.
    if (shown) slide->transform().setPosition(lightPoint(fill()));
    slide->setActive(shown);
  }
}

void NewUI_B_ToJiaSu::animation(bool playing) {
  engine::SkeletonAnimation* bones = plexaArmature.get();
  if (!bones)
    return engine::log::missing(gameObject(), "its skeleton animation (field plexaArmature)",
                                "the button does not animate");
  if (playing)
    bones->setAnimation(0, kHoldClip, true);
  else
    bones->clearTrack(0);
}

void NewUI_B_ToJiaSu::hallSpeed(bool doubled) {
  if (NpcGetOutToShow* flow = passengers()) {
    if (doubled)
      flow->DoubeSpeedOpen();
    else
      flow->DoubeSpeedClose();
  }
}

void NewUI_B_ToJiaSu::OnBtnDown() {
  // Stopped even when the press is refused below, so the camera is not freed under the player's
  // finger; the release that follows starts this timer again.
  tmpQssss.kill();
  if (!tmpCanDown) return;
  tmpCanDown = false;
  tmpTweenerCore.kill();
  tmpQssss2.kill();
  CANshOWL = true;
  panels::hallCamera(false);
  panels::buttonSound(VURovev::Common::BtnAudioType::JiaSu);
  animation(true);
  lights(true);
  startDrain();
}

void NewUI_B_ToJiaSu::startDrain() {
  tmpTweenerCore.kill();
  float from = fill();
  engine::Ref<NewUI_B_ToJiaSu> self(this);
  // The duration shrinks with the charge, so the bar drains at the same rate from any level: a
  // half-full bar lasts half of `kFullSeconds`.
  tmpTweenerCore = engine::tween::value(&gameObject(), from, 0.0f, from * kFullSeconds,
                                        [self](float v) {
                                          if (auto* me = self.get()) me->SlideCountDown(v);
                                        })
                       .setEase(engine::Ease::Linear)
                       .onComplete([self] {
                         if (auto* me = self.get()) me->emptyBar();
                       });
}

void NewUI_B_ToJiaSu::SlideCountDown(float tmp) {
  // Ignores a step that arrives after the release, which would otherwise turn the double speed on
  // again.
  if (!CANshOWL) return;
  hallSpeed(true);
  setFill(tmp);
  if (engine::GameObject* slide = effect_jiasu_slideLight.get()) slide->transform().setPosition(lightPoint(fill()));
}

void NewUI_B_ToJiaSu::emptyBar() {
  tmpTweenerCore = {};
  // A bar that has charge left is not treated as empty, so the pop-up is not asked for.
  if (fill() > 0) return;
  hallSpeed(false);
  lights(false);
  animation(false);
  NewUI_Start* hud = tmpMyFather.get();
  if (NewUI_TanChuang* router = hud ? hud->tmpFToTanChung.get() : nullptr)
    router->GetrOut(ALLTanChuang::补充加速, nullptr, false);
}

void NewUI_B_ToJiaSu::OnBtnUp() {
  // Cleared first, so that no later drain step can undo what follows.
  CANshOWL = false;
  hallSpeed(false);
  tmpTweenerCore.kill();
  lights(false);
  animation(false);
  engine::Ref<NewUI_B_ToJiaSu> self(this);
  // Both tweens below scale the button to the size it already has, so they change nothing visible
  // and act as 0.3 s timers. They are separate because a new press must cancel the camera release
  // without cancelling the one that accepts presses again.
  engine::Vec3 scale = transform().localScale();
  tmpQssss2.kill();
  tmpQssss2 = engine::tween::scale(gameObject(), scale, kReleaseSeconds).onComplete([self] {
    if (auto* me = self.get()) me->tmpCanDown = true;
  });
  tmpQssss.kill();
  tmpQssss = engine::tween::scale(gameObject(), scale, kReleaseSeconds).onComplete([self] {
    NewUI_B_ToJiaSu* me = self.get();
    if (!me) return;  // the button left with its panel
    NewUI_Start* hud = me->tmpMyFather.get();
    NewUI_TanChuang* router = hud ? hud->tmpFToTanChung.get() : nullptr;
    TanChuangFrame* refill = router ? router->tmpJiaSu.get() : nullptr;
    // The refill pop-up frees the camera itself when it closes.
    if (!refill || !refill->IsShown()) panels::hallCamera(true);
  });
}

void NewUI_B_ToJiaSu::AddFillApidnc() {
  // Must come before `startDrain`, which takes its starting level and duration from the bar.
  setFill(1);
  // Held: the drain goes on from the full bar, so the refill is not lost to the running drain.
  if (CANshOWL) startDrain();
}

void NewUI_B_ToJiaSu::update() {
  NpcGetOutToShow* flow = passengers();
  // Recharging follows the hall's own flag rather than the hold, so the bar also waits when the
  // speed was doubled from elsewhere. With no passenger object it counts as normal speed.
  bool doubled = flow && flow->DubeSpeed;
  if (!doubled && fill() < 1) {
    tmpTime += world().deltaTime();
    if (tmpTime >= 1) {
      // The surplus is dropped: a single frame of 2.5 s adds one step of charge, not two.
      tmpTime = 0;
      setFill(fill() + kRechargePerSecond);
    }
  }
  // Stops a drain that is still running although the button is no longer held.
  if (!CANshOWL && tmpTweenerCore.isActive()) tmpTweenerCore.kill();
}
