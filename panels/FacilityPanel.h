#pragma once
// The way every hall facility panel opens and closes. Opening shows the panel object, locks the
// hall camera (event 7 false), parks the sliding `Panel` off to the right for a moment and slides
// it home over the slide time; the close button works once it is home. Closing hides the panel at
// once, plays the close sound, keeps the camera locked for the slide time, then frees it (event 7
// true) and a moment later brings the HUD's effects back.
//
// The cash-out pop-up closes differently: its panel stays visible while it slides out and the
// object hides after half the slide time; it takes its home from `Panel` at every opening and
// leaves its close button usable from the start.
//
// Every opening or closing starts a new run of the steps above: the steps still pending from an
// earlier one are dropped (their tweens killed, their completions ignored), so a panel reopened
// while it slides out is driven by one set of tweens only.
//
// Template fields: "tmpClose" (button; by default "Panel/Close"), "Panel" (the sliding object; by
// default the child "Panel"), "tmpMeFather" (the router whose ToShowTime is the slide time; by
// default the router the panel sits under) and "ToShowTime" (seconds, used without a router).
#include "engine/math.h"
#include "engine/object.h"
#include "engine/tween.h"
#include "framework/delay.h"
#include "panels/HallPanel.h"

namespace engine {
class Button;
}
class NewUI_DianPuAll;

class FacilityPanel : public HallPanel {
 public:
  engine::Ref<engine::Button> tmpClose;
  engine::Vec3 tmpMEShow;  // the sliding panel's home
  engine::ObjectRef Panel;
  engine::Ref<NewUI_DianPuAll> tmpMeFather;  // the router; found above the panel when not given
  float ToShowTime = 0.3f;

  void ShowME() override;
  void CloseME() override;
  bool IsOpen() const override { return open_; }
  // The slide time in seconds: the router's, else this panel's own.
  float slideTime() const;
  // Whether the panel is at home with its close button usable.
  bool settled() const;

 protected:
  enum class Style { Facility, CashOut };
  explicit FacilityPanel(Style style = Style::Facility) : style_(style) {}

  // When the panel has been parked and is about to slide in (shown for facility panels).
  virtual void onSlideIn() {}
  // At the start of a close, before anything is hidden.
  virtual void onClose() {}

  void readFields(const engine::TemplateFields& f) override;
  void awake() override;

 private:
  void setCloseUsable(bool usable);
  void stopPending();
  Style style_;
  bool open_ = false;
  bool homeKnown_ = false;
  unsigned run_ = 0;  // bumped by every opening and closing
  engine::TweenRef slide_;
  VURovev::Common::DelayHandle hide_;
};
