/*
 * Moves a facility panel in and out as a chain of tweens, each step started by the completion of
 * the one before. Opening parks the panel, lets the derived page refresh itself through
 * `onSlideIn`, then slides it home; closing slides it out, frees the camera and puts it back at
 * its home while hidden. Both directions share `slide_`, `hide_` and the run number, and both call
 * `stopPending` before anything else they change. A callback goes on only if the run it captured
 * is still the current one.
 */
#include "panels/FacilityPanel.h"

#include "engine/log.h"
#include "engine/template.h"
#include "engine/ui/button.h"
#include "hud/NewUI_DianPuAll.h"
#include "panels/PageParts.h"
#include "panels/PanelServices.h"

using VURovev::Common::BtnAudioType;

namespace {
constexpr engine::Vec3 kParked{2000, 0, 0};
constexpr float kMoment = 0.01f;
}  // namespace

void FacilityPanel::readFields(const engine::TemplateFields& f) {
  tmpClose = panels::opt<engine::Button>(f, *this, "tmpClose", "Panel/Close");
  Panel = panels::optObject(f, *this, "Panel", "Panel");
  tmpMeFather = f.component<NewUI_DianPuAll>("tmpMeFather");
  f.read("ToShowTime", ToShowTime);
  if (!tmpClose) f.fail("tmpClose", "a facility panel needs its close button");
  if (!Panel) f.fail("Panel", "a facility panel needs the panel that slides");
  // Written as a negated comparison so that NaN is refused too; `ToShowTime < 0` would let it
  // through.
  if (!(ToShowTime >= 0)) f.fail("ToShowTime", "must be a number of seconds, 0 or more");
}

void FacilityPanel::awake() {
  if (!tmpMeFather) tmpMeFather = gameObject().getComponentInParent<NewUI_DianPuAll>();
  if (engine::Button* close = tmpClose.get()) close->onClick().add([this] { CloseME(); });
  if (style_ == Style::Facility) {
    // The home is where the panel object itself stands; the slide only ever moves `Panel`.
    tmpMEShow = gameObject().transform().localPosition();
    homeKnown_ = true;
    setCloseUsable(false);
  }
}

float FacilityPanel::slideTime() const {
  if (NewUI_DianPuAll* router = tmpMeFather.get()) return router->ToShowTime;
  return ToShowTime;
}

bool FacilityPanel::settled() const {
  engine::Button* close = tmpClose.get();
  // `awake` locks the button only for facility panels, so a usable button alone does not prove the
  // panel has arrived; the slide must have ended as well.
  return open_ && close && close->interactable() && !slide_.isActive();
}

void FacilityPanel::setCloseUsable(bool usable) {
  if (engine::Button* close = tmpClose.get()) close->setInteractable(usable);
}

// The number must change before new steps are set up. If an opening is run 1, the closing after it
// is run 2, and a callback still holding 1 returns without moving the panel or the camera.
void FacilityPanel::stopPending() {
  ++run_;
  slide_.kill();
  hide_.Stop(false);
}

void FacilityPanel::ShowME() {
  // A slide cut short leaves the panel between home and the parking place: the home it had stays.
  const bool wasMoving = slide_.isActive();
  stopPending();
  const unsigned run = run_;
  open_ = true;
  gameObject().setActive(true);
  engine::GameObject* panel = Panel.get();
  if (!panel) return engine::log::missing(gameObject(), "child \"Panel\"", "the panel opens empty");
  // Reading the position in mid-slide would make a wrong home: with a home at x 0 and a panel
  // caught at x 800, later openings would stop at 800.
  if (!homeKnown_ || (style_ == Style::CashOut && !wasMoving)) {
    tmpMEShow = panel->transform().localPosition();
    homeKnown_ = true;
  }
  // Hidden while it jumps to the parking place, so the jump is not seen.
  panel->setActive(false);
  panels::hallCamera(false);
  slide_ = engine::tween::localMove(*panel, kParked, kMoment).onComplete([this, run] {
    engine::GameObject* p = Panel.get();
    if (run != run_ || !p) return;
    p->setActive(true);
    onSlideIn();
    if (run != run_) return;  // the page closed the panel itself
    slide_ = engine::tween::localMove(*p, tmpMEShow, slideTime()).onComplete([this, run] {
      if (run == run_) setCloseUsable(true);
    });
  });
}

void FacilityPanel::CloseME() {
  if (!open_) return;
  stopPending();
  const unsigned run = run_;
  // Cleared before `onClose`, so a hook that calls `CloseME` again returns at once.
  open_ = false;
  onClose();
  engine::GameObject* panel = Panel.get();
  if (style_ == Style::CashOut) {
    // With a slide time of 0.3 s the object hides after 0.15 s, while the slide runs on to 0.3 s.
    hide_ = VURovev::Common::Delay::Timer(slideTime() * 0.5f).OnComplete([this, run] {
      if (run != run_) return;
      if (engine::GameObject* p = Panel.get()) p->setActive(false);
      gameObject().setActive(false);
    });
  } else {
    if (panel) panel->setActive(false);
    gameObject().setActive(false);
  }
  panels::buttonSound(BtnAudioType::Close);
  if (!panel) return engine::log::missing(gameObject(), "child \"Panel\"", "the panel closes at once");
  // For a facility panel this slide is already invisible; it serves as the delay before the camera
  // is freed.
  slide_ = engine::tween::localMove(*panel, kParked, slideTime()).onComplete([this, run] {
    engine::GameObject* p = Panel.get();
    if (run != run_ || !p) return;
    panels::hallCamera(true);
    // The hidden panel returns to its home here, so the next cash-out opening reads the proper
    // position from it.
    slide_ = engine::tween::localMove(*p, tmpMEShow, kMoment).onComplete([this, run] {
      if (run != run_) return;
      panels::showHudEffects();
      setCloseUsable(false);
    });
  });
}
