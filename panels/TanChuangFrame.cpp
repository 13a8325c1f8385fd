/*
 * Drives a pop-up window through Closed, Opening, Open and Closing. openFrame and GetDown both
 * drop the running tween and switch the two buttons off, and the end of the opening switches them
 * on. While the pop-up is up the hall camera is off, and the end of the closing turns it back on
 * and shows the HUD effects. Callbacks hold a reference to the pop-up and test it, since it can be
 * destroyed before a tween or an ad ends.
 */
#include "panels/TanChuangFrame.h"

#include "core/RewardedAdGate.h"
#include "engine/template.h"
#include "engine/ui/button.h"
#include "hall/NPCgo_2D.h"
#include "panels/NewUI_TanChuang.h"
#include "panels/PanelCalls.h"

using VURovev::Common::BtnAudioType;

namespace {

// A template field wins, then a child of that name, then one below `under`. With neither field nor
// child, GoBick is looked up as "MEShow/GoBick". The result may be null.
engine::GameObject* childOr(const engine::TemplateFields& f, engine::GameObject& self, const char* name,
                            const char* under = nullptr) {
  if (f.has(name)) return f.object(name);
  if (engine::GameObject* o = self.find(name)) return o;
  return under ? self.find(std::string(under) + "/" + name) : nullptr;
}

engine::Button* buttonOn(engine::GameObject* o) { return o ? o->getComponent<engine::Button>() : nullptr; }

}  // namespace

void TanChuangFrame::readFields(const engine::TemplateFields& f) {
  tmpMyFather = f.component<NewUI_TanChuang>("tmpMyFather");
  MePanel = childOr(f, gameObject(), "MePanel");
  MEShow = childOr(f, gameObject(), "MEShow");
  GoBick = buttonOn(childOr(f, gameObject(), "GoBick", "MEShow"));
  GoGuangGao = buttonOn(childOr(f, gameObject(), "GoGuangGao", "MEShow"));
}

void TanChuangFrame::start() {
  engine::Ref<TanChuangFrame> self(this);
  if (engine::Button* back = GoBick.get()) {
    back->onClick().add([self] {
      panels::buttonSound(BtnAudioType::Close);
      if (TanChuangFrame* me = self.get()) me->OnBack();
    });
    if (disablesBackAtStart()) back->setInteractable(false);
  }
  bindButtons();
  // If the pop-up was opened before start ran, the opening already governs the buttons, and
  // switching them off here could leave an open window dead.
  if (state_ == State::Closed) {
    // The back button keeps its template state where the pop-up asks for it.
    bool backLive = GoBick && GoBick->interactable();
    setButtonsLive(false);
    if (!disablesBackAtStart() && GoBick) GoBick->setInteractable(backLive);
  }
}

// Without a router, or with a time of zero or less, the scaling takes 0.3 seconds.
float TanChuangFrame::showTime() const {
  const NewUI_TanChuang* router = tmpMyFather.get();
  return router && router->ToShowTime > 0 ? router->ToShowTime : 0.3f;
}

void TanChuangFrame::setLive(engine::Button* button, bool live) {
  if (button) button->setInteractable(live);
}

void TanChuangFrame::setButtonsLive(bool live) {
  setLive(GoBick.get(), live);
  setLive(GoGuangGao.get(), live);
}

void TanChuangFrame::CanGetOut(NPCgo_2D*, bool) { openFrame(false); }

void TanChuangFrame::openFrame(bool zeroScaleFirst) {
  engine::GameObject* window = MEShow.get();
  if (zeroScaleFirst && window) window->transform().setLocalScale(engine::Vec3::zero());
  tween_.kill();
  setButtonsLive(false);
  state_ = State::Opening;
  panels::hallCamera(false);
  if (engine::GameObject* dimmer = MePanel.get()) dimmer->setActive(true);
  // With no window to scale there is no tween to wait for, so the pop-up is open at once.
  if (!window) {
    state_ = State::Open;
    setButtonsLive(true);
    return;
  }
  engine::Ref<TanChuangFrame> self(this);
  // Two tweens in a row: a 0.01 second shrink to zero, so the window grows from nothing whatever
  // scale it was left at, then the growth to full size.
  tween_ = engine::tween::scale(*window, 0.0f, 0.01f).onComplete([self] {
    TanChuangFrame* me = self.get();
    engine::GameObject* w = me ? me->MEShow.get() : nullptr;
    if (!w) return;  // the pop-up left with its panel
    me->tween_ = engine::tween::scale(*w, 1.0f, me->showTime()).onComplete([self] {
      if (TanChuangFrame* me2 = self.get()) {
        me2->state_ = State::Open;
        me2->setButtonsLive(true);
      }
    });
  });
  window->setActive(true);
}

// Ignoring a second call while closing keeps the end step from running twice. A call during the
// opening is accepted and shrinks the window from the size it has reached.
void TanChuangFrame::GetDown() {
  if (state_ == State::Closed || state_ == State::Closing) return;
  tween_.kill();
  state_ = State::Closing;
  setButtonsLive(false);
  engine::Ref<TanChuangFrame> self(this);
  // Shared by both paths below, so a pop-up without a window still restores the camera and the
  // HUD.
  auto finish = [self] {
    TanChuangFrame* me = self.get();
    if (!me) return;  // the pop-up left with its panel
    me->state_ = State::Closed;
    panels::hallCamera(true);
    if (engine::GameObject* d = me->MePanel.get()) d->setActive(false);
    if (engine::GameObject* w = me->MEShow.get()) w->setActive(false);
    panels::showHudEffects();
  };
  if (engine::GameObject* window = MEShow.get())
    tween_ = engine::tween::scale(*window, 0.0f, showTime()).onComplete(finish);
  else
    finish();
}

void TanChuangFrame::watchAd(const std::string& rewardKey, std::function<void()> reward, bool noNetworkToast) {
  engine::Ref<TanChuangFrame> self(this);
  RewardedAdRequest request;
  request.featureKey = rewardKey;
  request.noNetworkToast = noNetworkToast;
  RequestRewardedAd(request, [self, reward = std::move(reward)] {
    // The reward is dropped if the pop-up is gone by then; an empty function is allowed and does
    // nothing.
    if (self && reward) reward();
  });
}
