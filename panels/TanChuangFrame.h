#pragma once
// The frame every hall pop-up shares. A pop-up is closed (dimmer and window hidden, buttons off)
// or open. Opening locks the hall camera (event 7 false), shows the dimmer `MePanel`, snaps the
// window `MEShow` to scale 0 in 0.01 s, shows it and scales it to 1 over the router's
// `ToShowTime`; only then are its buttons live. Closing takes the buttons off, scales the window
// to 0 over the same time, and then frees the camera, hides dimmer and window and shows the HUD
// effects again. Closing a pop-up that is closed (or closing) does nothing, so a late close can
// never free the camera under another panel.
//
// The pop-ups that trade a rewarded advertisement for a reward go through `watchAd`: with the
// ad switch off the reward is granted at once; with it on the ad is shown and the reward runs
// only when the SDK grants it, which may be after the player has closed the pop-up (the reward
// is then still granted; its close does nothing).
//
// Template fields: "tmpMyFather" (the router), "MePanel", "MEShow", "GoBick", "GoGuangGao"
// (refs; each defaults to the child of that name, the buttons to children of the window).
#include <functional>
#include <string>

#include "engine/component.h"
#include "engine/object.h"
#include "engine/tween.h"

namespace engine {
class Button;
}
class NewUI_TanChuang;
class NPCgo_2D;

class TanChuangFrame : public engine::Component {
 public:
  enum class State { Closed, Opening, Open, Closing };

  engine::Ref<NewUI_TanChuang> tmpMyFather;
  engine::ObjectRef MePanel;  // the full-screen dimmer
  engine::ObjectRef MEShow;   // the window that scales
  engine::Ref<engine::Button> GoBick;      // back
  engine::Ref<engine::Button> GoGuangGao;  // watch an advertisement (not every pop-up has one)

  // Opens the pop-up; the passenger and the flag mean what each pop-up says (most read neither).
  // Opening while open replays the scale-in.
  virtual void CanGetOut(NPCgo_2D* passenger, bool flag);
  // Closes it (see above).
  virtual void GetDown();

  State state() const { return state_; }
  // Open or on its way in or out: what the close-everything tests.
  bool IsShown() const { return state_ != State::Closed; }
  // The scale-in and scale-out time, from the router.
  float showTime() const;

 protected:
  void readFields(const engine::TemplateFields& f) override;
  // Binds the back button (close sound, then `OnBack`) and the pop-up's own buttons, all off.
  void start() override;

  // The frame's opening; zeroScaleFirst snaps the window to scale 0 before anything else.
  void openFrame(bool zeroScaleFirst);
  // The back button's action after its sound.
  virtual void OnBack() { GetDown(); }
  // The pop-up's own buttons, bound once at the first frame.
  virtual void bindButtons() {}
  // Turns the buttons on at the end of the scale-in and off at the start of the close. The
  // frame's own: the back and advertisement buttons.
  virtual void setButtonsLive(bool live);
  // Whether the back button starts disabled (the settings pop-up leaves it as the template has it).
  virtual bool disablesBackAtStart() const { return true; }

  // The rewarded-advertisement path: `reward` runs at once with the ad switch off, otherwise when
  // the SDK grants the ad, after "gt_exad_show_end" with `rewardKey`. A pop-up whose object is
  // gone by then grants nothing.
  void watchAd(const std::string& rewardKey, std::function<void()> reward, bool noNetworkToast = false);

  static void setLive(engine::Button* button, bool live);

 private:
  State state_ = State::Closed;
  engine::TweenRef tween_;
};
