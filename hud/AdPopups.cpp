/*
 * Each pop-up binds its buttons through onPress, and a press either grants the reward directly or
 * hands watchAd a callback that grants it. The callbacks reach the hall through passengers() when
 * they run, not when the button is pressed, so the hall may have changed or gone in between. Every
 * reward path ends in GetDown, which comes after the reward calls. State kept between calls is
 * small: the free flag and counter of the refill, the visitor of the wealthy pop-up, and the
 * leaflet flag with its countdown.
 */
#include "hud/AdPopups.h"

#include <fmt/core.h>

#include "core/HuoAllData.h"
#include "core/RewardedAdGate.h"
#include "engine/component_registry.h"
#include "engine/log.h"
#include "engine/template.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "hall/AllRoomMain.h"
#include "hall/NPCgo_2D.h"
#include "hall/NpcGetOutToShow.h"
#include "panels/NewUI_B_ToJiaSu.h"
#include "panels/PanelCalls.h"

ENGINE_COMPONENT(NewUI_ShouYi);
ENGINE_COMPONENT(NewUI_JiaSuTanChuang);
ENGINE_COMPONENT(NewUI_TuHao);
ENGINE_COMPONENT(NewUI_CheZhanXuChuan);

using VURovev::Common::BtnAudioType;

namespace {

// Both promotion paths, leaflets and advertisement, report progress on this same task.
constexpr int kPromotionTask = 20;

// Looked up afresh on every call, and null while there is no hall or its passenger flow is gone,
// so each caller tests the result.
NpcGetOutToShow* passengers() {
  AllRoomMain* hall = AllRoomMain::ins;
  return hall ? hall->tmpMeShowNPC.get() : nullptr;
}

engine::Button* buttonOf(const engine::ObjectRef& o) {
  engine::GameObject* obj = o.get();
  return obj ? obj->getComponent<engine::Button>() : nullptr;
}

// Binds a member function to a button. The handler holds an engine::Ref rather than the raw
// pointer, so a press that arrives after the pop-up is gone does nothing. A missing button is
// logged and skipped, and the pop-up's other buttons still get bound.
template <class T, class Fn>
void onPress(engine::Button* button, T* popup, Fn fn) {
  if (!button) return engine::log::missing(popup->gameObject(), "a button it binds", "that button does nothing");
  engine::Ref<T> self(popup);
  button->onClick().add([self, fn] {
    if (T* me = self.get()) (me->*fn)();
  });
}

}  // namespace

// --- double income ----------------------------------------------------------------------------

void NewUI_ShouYi::bindButtons() { onPress(GoGuangGao.get(), this, &NewUI_ShouYi::GoQianDaoListener); }

void NewUI_ShouYi::GoQianDaoListener() {
  panels::buttonSound(BtnAudioType::Normal);
  engine::Ref<NewUI_ShouYi> self(this);
  watchAd("double", [self] {
    // The hall's bonus does not depend on the pop-up: it is granted even if the pop-up has gone by
    // the time the callback runs.
    if (NpcGetOutToShow* flow = passengers()) flow->CanGoDoubeToGetShow();
    if (NewUI_ShouYi* me = self.get()) me->GetDown();
  });
}

// --- speed-up refill --------------------------------------------------------------------------

void NewUI_JiaSuTanChuang::readFields(const engine::TemplateFields& f) {
  TanChuangFrame::readFields(f);
  tmpME = f.component<NewUI_B_ToJiaSu>("tmpME");
  // A template that does not name the button falls back to the child at this fixed path, so
  // renaming that child breaks such templates.
  OneXinShow = f.has("OneXinShow") ? f.object("OneXinShow") : gameObject().find("MEShow/OneXinShow");
}

void NewUI_JiaSuTanChuang::bindButtons() {
  onPress(GoGuangGao.get(), this, &NewUI_JiaSuTanChuang::GoQianDaoListener);
  onPress(buttonOf(OneXinShow), this, &NewUI_JiaSuTanChuang::GoQianDaoListener2);
}

void NewUI_JiaSuTanChuang::CanGetOut(NPCgo_2D*, bool flag) {
  // Must be set before the frame opens, because setButtonsLive reads it to choose which of the two
  // buttons to show.
  free_ = flag;
  openFrame(true);
}

// Going dead only disables the buttons and leaves their visibility alone. Going live also picks
// one: with free_ true the free button is shown and pressable while the advertisement button is
// hidden, and with free_ false the reverse.
void NewUI_JiaSuTanChuang::setButtonsLive(bool live) {
  setLive(GoBick.get(), live);
  if (!live) {
    setLive(GoGuangGao.get(), false);
    setLive(buttonOf(OneXinShow), false);
    return;
  }
  // At the end of the scale-in: the free button or the advertisement button.
  if (engine::GameObject* freeButton = OneXinShow.get()) freeButton->setActive(free_);
  setLive(buttonOf(OneXinShow), free_);
  if (engine::Button* ad = GoGuangGao.get()) {
    ad->gameObject().setActive(!free_);
    ad->setInteractable(!free_);
  }
}

void NewUI_JiaSuTanChuang::refill() {
  if (NewUI_B_ToJiaSu* button = tmpME.get()) button->AddFillApidnc();
}

void NewUI_JiaSuTanChuang::GoQianDaoListener() {
  panels::buttonSound(BtnAudioType::Normal);
  // With advertisements off the refill is immediate, and this path neither raises TMPq nor sends
  // the event.
  if (!panels::adsSwitchedOn()) {
    refill();
    GetDown();
    return;
  }
  engine::Ref<NewUI_JiaSuTanChuang> self(this);
  watchAd("Fillup", [self] {
    NewUI_JiaSuTanChuang* me = self.get();
    me->refill();
    SendGameEvent("gt_speed_up", "lev", std::to_string(me->TMPq));
    me->GetDown();
  });
  // Counts the press, not the grant, so an advertisement that is never granted still raises the
  // number. The callback reads TMPq when it runs: a first press granted after this line reports
  // "1".
  ++TMPq;
}

void NewUI_JiaSuTanChuang::GoQianDaoListener2() {
  // Raised before the event is sent, so a first free refill reports "1".
  ++TMPq;
  SendGameEvent("gt_speed_up", "lev", std::to_string(TMPq));
  panels::buttonSound(BtnAudioType::Normal);
  refill();
  GetDown();
}

// --- wealthy visitor --------------------------------------------------------------------------

void NewUI_TuHao::bindButtons() { onPress(GoGuangGao.get(), this, &NewUI_TuHao::CanGoNext); }

void NewUI_TuHao::CanGetOut(NPCgo_2D* passenger, bool) {
  // Kept for the two exits: CanGoOut passes the visitor false, and a granted advertisement passes
  // true.
  tmpTuHao = passenger;
  openFrame(true);
}

void NewUI_TuHao::CanGoOut() {
  if (NPCgo_2D* visitor = tmpTuHao.get()) visitor->TuHaoGo(false);
  // Runs even when the visitor is already gone, so the hall's flow is told that the visit is over
  // either way.
  if (NpcGetOutToShow* flow = passengers()) flow->GetOutTuHao();
  GetDown();
}

void NewUI_TuHao::CanGoNext() {
  panels::buttonSound(BtnAudioType::Normal);
  engine::Ref<NewUI_TuHao> self(this);
  watchAd("localtyrant", [self] {
    NewUI_TuHao* me = self.get();
    if (NPCgo_2D* visitor = me->tmpTuHao.get()) visitor->TuHaoGo(true);
    if (NpcGetOutToShow* flow = passengers()) flow->GetOutTuHao();
    me->GetDown();
  });
}

// --- station promotion ------------------------------------------------------------------------

void NewUI_CheZhanXuChuan::readFields(const engine::TemplateFields& f) {
  TanChuangFrame::readFields(f);
  ChuanDan = f.has("ChuanDan") ? f.object("ChuanDan") : gameObject().find("MEShow/ChuanDan");
  TimeShow = f.component<engine::Text>("TimeShow");
}

void NewUI_CheZhanXuChuan::bindButtons() {
  // Set directly because setLeafletsReady returns early when the value is unchanged; the showTime
  // call below then draws the first text whatever the flag was.
  CANsHOW = false;
  showTime();
  onPress(GoGuangGao.get(), this, &NewUI_CheZhanXuChuan::GoQianDaoListener);
  onPress(buttonOf(ChuanDan), this, &NewUI_CheZhanXuChuan::ShowNpcGo);
}

// The frame does not know the leaflets button, so it is switched here together with the frame's
// own.
void NewUI_CheZhanXuChuan::setButtonsLive(bool live) {
  TanChuangFrame::setButtonsLive(live);
  setLive(buttonOf(ChuanDan), live);
}

void NewUI_CheZhanXuChuan::setLeafletsReady(bool ready) {
  if (ready == CANsHOW) return;
  CANsHOW = ready;
  showTime();
}

void NewUI_CheZhanXuChuan::setCountdown(float seconds) {
  if (seconds == tIME) return;
  // Stored even while the leaflets are ready, when the text does not show it; the next switch to
  // not ready draws the latest value.
  tIME = seconds;
  if (!CANsHOW) showTime();
}

void NewUI_CheZhanXuChuan::showTime() {
  engine::Text* t = TimeShow.get();
  if (!t)
    return engine::log::missing(gameObject(), "the countdown text (field TimeShow)", "the countdown is not shown");
  // A countdown of 12.5 reads "12.5s"; the number is not rounded.
  t->setText(CANsHOW ? "计时结束" : fmt::format("{}s", tIME));
}

void NewUI_CheZhanXuChuan::ShowNpcGo() {
  if (!CANsHOW) return;
  // Cleared before the reward, so a second press stops at the test above until the leaflets are
  // made ready again.
  setLeafletsReady(false);
  HuoAllData::ChangeRenwu19_33(kPromotionTask, 0);
  panels::buttonSound(BtnAudioType::Normal);
  if (NpcGetOutToShow* flow = passengers()) flow->ButtonLoadNpc(1);
  GetDown();
}

// Plays no sound at the press; GuangGoa plays it once the reward is granted.
void NewUI_CheZhanXuChuan::GoQianDaoListener() {
  engine::Ref<NewUI_CheZhanXuChuan> self(this);
  watchAd(
      "propaganda",
      [self] {
        if (NewUI_CheZhanXuChuan* me = self.get()) me->GuangGoa();
      },
      /*noNetworkToast=*/true);
}

void NewUI_CheZhanXuChuan::GuangGoa() {
  HuoAllData::ChangeRenwu19_33(kPromotionTask, 0);
  panels::buttonSound(BtnAudioType::Normal);
  if (NpcGetOutToShow* flow = passengers()) flow->ButtonLoadNpc2(2);
  GetDown();
}
