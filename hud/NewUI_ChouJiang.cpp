/*
 * Runs a pick-a-bowl lottery inside the pop-up frame. idle() offers either the free-draw button or
 * the ad button, and both lead to GoChouJinagButton, which plays the shuffle and then lets the
 * player pick. WanChous rolls the prize and opens the chosen bowl; Collect pays it and goes back
 * to idle(). Animation callbacks capture phase_ when they are set up and act only while it is
 * unchanged, so a shuffle or opening cut short by a close cannot alter a later round.
 */
#include "hud/NewUI_ChouJiang.h"

#include "core/GameMain.h"
#include "core/HuoAllData.h"
#include "engine/component_registry.h"
#include "engine/log.h"
#include "engine/skeleton.h"
#include "engine/template.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "hud/NewUI_Start.h"
#include "hud/RewardItems.h"
#include "panels/PanelCalls.h"

ENGINE_COMPONENT(NewUI_ChouJiang);

using VURovev::Common::BtnAudioType;

namespace {

void show(engine::GameObject* o, bool shown) {
  if (o) o->setActive(shown);
}
template <class T>
void show(const engine::Ref<T>& c, bool shown) {
  if (T* t = c.get()) t->gameObject().setActive(shown);
}
void show(const engine::ObjectRef& o, bool shown) { show(o.get(), shown); }

// Resets the pose and drops the tracks, so a finished or half-played clip does not carry over into
// the next setAnimation.
void restart(engine::SkeletonAnimation* a) {
  if (!a) return;  // nothing to restart
  a->setToSetupPose();
  a->clearTracks();
}

void hideLotteryDot() {
  if (NewUI_Start* hud = NewUI_Start::Ins)
    if (engine::GameObject* dot = hud->ChouJiangHongDian.get()) dot->setActive(false);
}

}  // namespace

void NewUI_ChouJiang::readFields(const engine::TemplateFields& f) {
  TanChuangFrame::readFields(f);
  GoChouJinag = f.component<engine::Button>("GoChouJinag");
  const char* bowls[] = {"Wan1", "Wan2", "Wan3"};
  const char* anims[] = {"tmpWan1", "tmpWan2", "tmpWan3"};
  const char* hands[] = {"HandToShow", "HandToShow2", "HandToShow3"};
  const char* places[] = {"One", "Two", "tHREE"};
  // Index i ties a bowl's button, its skeleton, its hand and its prize position together. WanChous
  // and GetOutShowHand rely on that when they look up ID - 1.
  for (int i = 0; i < 3; ++i) {
    Wan[i] = f.component<engine::Button>(bowls[i]);
    tmpWan[i] = f.component<engine::SkeletonAnimation>(anims[i]);
    Hands[i] = f.object(hands[i]);
    f.read(places[i], Places[i]);
  }
  tmpWanShow = f.component<engine::SkeletonAnimation>("tmpWanShow");
  NumberShow = f.component<engine::Image>("NumberShow");
  for (int i = 0; i < 4; ++i) f.read("Number" + std::to_string(i), Numbers[i]);
  TmpOne = f.object("TmpOne");
  TmpHand = f.component<engine::Image>("TmpHand");
  TmpText = f.component<engine::Text>("TmpText");
  CanShow = f.component<engine::Button>("CanShow");
}

void NewUI_ChouJiang::bindButtons() {
  show(TmpOne, false);
  // The handlers hold a Ref and not a bare this, so a click or callback that outlives the
  // component finds null and does nothing.
  engine::Ref<NewUI_ChouJiang> self(this);
  auto bind = [&](engine::Button* b, std::function<void(NewUI_ChouJiang&)> act) {
    if (!b)
      return engine::log::missing(gameObject(), "a button it binds (a field left empty)", "that button does nothing");
    b->onClick().add([self, act] {
      if (NewUI_ChouJiang* me = self.get()) act(*me);
    });
  };
  bind(GoGuangGao.get(), [](NewUI_ChouJiang& me) { me.CanGoNext(); });
  bind(GoChouJinag.get(), [](NewUI_ChouJiang& me) { me.freeDraw(); });
  // WanChous takes bowl numbers from 1 to 3, hence i + 1.
  for (int i = 0; i < 3; ++i) bind(Wan[i].get(), [i](NewUI_ChouJiang& me) { me.WanChous(i + 1); });
  bind(CanShow.get(), [](NewUI_ChouJiang& me) { me.Collect(); });
  show(GoGuangGao, false);
  show(GoChouJinag, false);
  setBowlsLive(false);
}

// Going dead covers the close button and both draw buttons; the bowls have their own switch in
// setBowlsLive. Going live also rebuilds the resting picture, since GetDown left the separate
// bowls reset and hidden.
void NewUI_ChouJiang::setButtonsLive(bool live) {
  setLive(GoBick.get(), live);
  if (!live) {
    setLive(GoGuangGao.get(), false);
    setLive(GoChouJinag.get(), false);
    return;
  }
  // The scale-in is over: the bowls at rest, the digit, and the draw that is to be had.
  if (engine::SkeletonAnimation* bowls = tmpWanShow.get()) {
    restart(bowls);
    bowls->gameObject().setActive(true);
    bowls->setAnimation(0, "jingzhi", false);
  }
  ShowNumebr(HuoAllData::ShowChouJiangNumber());
  showBowls(false);
  idle();
}

// Offers exactly one way to draw. The ad button appears only when kept and free draws are both
// used up: with keptDraws 1 and no free draws, the free-draw button shows, and freeDraw spends the
// kept one without another ad.
void NewUI_ChouJiang::idle() {
  show(GoGuangGao, false);
  show(GoChouJinag, false);
  if (keptDraws <= 0 && HuoAllData::ShowChouJiangNumber() <= 0) {
    hideLotteryDot();
    show(GoGuangGao, true);
    setLive(GoGuangGao.get(), true);
  } else {
    show(GoChouJinag, true);
    setLive(GoChouJinag.get(), true);
  }
}

void NewUI_ChouJiang::showBowls(bool shown) {
  for (auto& b : tmpWan) show(b, shown);
}

void NewUI_ChouJiang::setBowlsLive(bool live) {
  for (auto& b : Wan) setLive(b.get(), live);
}

void NewUI_ChouJiang::showHands(bool shown) {
  for (auto& h : Hands) show(h, shown);
}

void NewUI_ChouJiang::CanGetOut(NPCgo_2D*, bool) {
  showHands(false);
  // Makes callbacks still pending from an earlier opening stale before the frame opens again.
  ++phase_;
  openFrame(true);
}

void NewUI_ChouJiang::GetDown() {
  // A second call during the closing, or one on a hidden pop-up, must not run the teardown again.
  if (!IsShown() || state() == State::Closing) return;
  ++phase_;
  TanChuangFrame::GetDown();
  show(GoGuangGao, false);
  setBowlsLive(false);
  for (auto& b : tmpWan) restart(b.get());
  showBowls(false);
  showHands(false);
  show(TmpOne, false);
  show(GoChouJinag, false);
}

void NewUI_ChouJiang::ShowNumebr(int Id) {
  engine::Image* digit = NumberShow.get();
  if (!digit)
    return engine::log::missing(gameObject(), "the digit image (field NumberShow)", "the number is not shown");
  // A count outside 1 to 3 falls back to sprite 0: 2 gives Numbers[2], while 5 and -1 both give
  // Numbers[0].
  digit->setSprite(Numbers[(Id >= 1 && Id <= 3) ? Id : 0]);
}

void NewUI_ChouJiang::freeDraw() {
  // A kept ad draw goes first; it leaves the free draws as they are.
  if (keptDraws > 0)
    --keptDraws;
  else
    HuoAllData::ChangeChouJiangNumber();
  // Read again after the spend, so the digit drops only when a free draw was used.
  ShowNumebr(HuoAllData::ShowChouJiangNumber());
  panels::buttonSound(BtnAudioType::Normal);
  GoChouJinagButton();
}

void NewUI_ChouJiang::CanGoNext() {
  panels::buttonSound(BtnAudioType::Normal);
  engine::Ref<NewUI_ChouJiang> self(this);
  // The reward can arrive long after the press, so the callback checks again that the pop-up
  // exists and is open before it starts the shuffle.
  watchAd("luckdraw", [self] {
    NewUI_ChouJiang* me = self.get();
    if (!me) return;  // the wheel closed while the ad played
    if (me->state() != State::Open) {
      // Closed (or closing) meanwhile: the player keeps the draw for the next opening.
      ++me->keptDraws;
      return;
    }
    me->ShowNumebr(HuoAllData::ShowChouJiangNumber());
    show(me->GoGuangGao, false);
    me->GoChouJinagButton();
  });
}

// Starts a draw that is already paid for; freeDraw and the ad callback do the spending. Both draw
// buttons are hidden at once so that a second draw cannot start during the shuffle.
void NewUI_ChouJiang::GoChouJinagButton() {
  int phase = ++phase_;
  show(GoChouJinag, false);
  show(GoGuangGao, false);
  engine::SkeletonAnimation* bowls = tmpWanShow.get();
  engine::Ref<NewUI_ChouJiang> self(this);
  // Swaps the single shuffling skeleton for the three separate bowls, and only then makes the
  // bowls clickable.
  auto picking = [self, phase] {
    NewUI_ChouJiang* me = self.get();
    if (!me || me->phase_ != phase) return;
    me->showBowls(true);
    show(me->tmpWanShow, false);
    me->showHands(true);
    me->setBowlsLive(true);
  };
  // Without the skeleton, or without its clip below, the pick starts at once, so a paid draw does
  // not hang waiting for an animation end.
  if (!bowls) {
    picking();
    return;
  }
  restart(bowls);
  bowls->gameObject().setActive(true);
  engine::TrackEntry shuffle = bowls->setAnimation(0, "xunhuan", false);
  if (!shuffle)
    picking();
  else
    shuffle.onComplete([picking](engine::TrackEntry) { picking(); });
}

void NewUI_ChouJiang::WanChous(int ID) {
  showHands(false);
  int phase = ++phase_;
  // The bowls go dead before anything is rolled, so one shuffle gives one pick.
  setBowlsLive(false);
  if (ID < 1 || ID > 3) return;
  // Rolled before the bowl opens, so icon, amount and position are already set when TmpOne
  // appears. For ID 2 the prize goes to Places[1] and tmpWan[1] plays the opening.
  GetOutShowHand(ID);
  engine::Ref<NewUI_ChouJiang> self(this);
  auto prize = [self, phase] {
    NewUI_ChouJiang* me = self.get();
    if (me && me->phase_ == phase) show(me->TmpOne, true);
  };
  engine::SkeletonAnimation* bowl = tmpWan[ID - 1].get();
  // A missing bowl or clip yields an empty entry, and the prize is then shown without waiting.
  engine::TrackEntry opening = bowl ? bowl->setAnimation(1, "kaijiang", false) : engine::TrackEntry{};
  if (!opening)
    prize();
  else
    opening.onComplete([prize](engine::TrackEntry) { prize(); });
}

// Stores the prize in IDToWuPin and toNumber, where Collect finds it. The id must be 1 to 3,
// because it indexes Places unchecked here; WanChous rejects other values first.
void NewUI_ChouJiang::GetOutShowHand(int id) {
  RolledPrize prize = rollPrize(kTuningRow, "lottery");
  IDToWuPin = prize.itemId;
  toNumber = prize.amount;
  if (engine::Image* icon = TmpHand.get()) icon->setSprite(itemIcon(IDToWuPin));
  if (engine::Text* t = TmpText.get()) t->setText(std::to_string(toNumber));
  if (engine::GameObject* display = TmpOne.get())
    if (engine::RectTransform* rect = engine::RectTransform::of(*display))
      rect->setAnchoredPosition3D(Places[static_cast<size_t>(id - 1)]);
}

void NewUI_ChouJiang::CanAdd(int ID, int AddMoney) { payRewardItem(ID, AddMoney, false); }

void NewUI_ChouJiang::Collect() {
  CanAdd(IDToWuPin, toNumber);
  // Cleared after paying, so the same prize is not still held for another Collect.
  IDToWuPin = 0;
  toNumber = 0;
  show(TmpOne, false);
  showBowls(false);
  if (engine::SkeletonAnimation* bowls = tmpWanShow.get()) {
    restart(bowls);
    bowls->gameObject().setActive(true);
    bowls->setAnimation(0, "jingzhi", false);
  }
  idle();
  // Drops the opening clip that WanChous left on track 1, so the next shuffle ends on closed
  // bowls.
  for (auto& b : tmpWan) restart(b.get());
}
