/*
 * Shows a gift-box prize and pays it out after a rewarded ad. CanGetOut rolls a prize or reuses
 * the unclaimed one and opens the frame; setButtonsLive then plays the box and waits before
 * revealing prize and buttons. CanGoNext pays, updates visitor and HUD, and closes. phase_ changes
 * on each opening and closing, so a wait begun in an earlier opening is ignored.
 */
#include "hud/NewUI_LIHe.h"

#include <string>

#include "engine/collider.h"
#include "engine/component_registry.h"
#include "engine/tween.h"
#include "engine/skeleton.h"
#include "engine/template.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "hall/NPCgo_2D.h"
#include "hud/NewUI_Start.h"
#include "hud/RewardItems.h"
#include "panels/PanelCalls.h"

ENGINE_COMPONENT(NewUI_LIHe);

using VURovev::Common::BtnAudioType;

void NewUI_LIHe::readFields(const engine::TemplateFields& f) {
  TanChuangFrame::readFields(f);
  TMpQ = f.component<engine::Image>("TMpQ");
  tmpShowNumber = f.component<engine::Text>("tmpShowNumber");
  plexaArmature1 = f.component<engine::SkeletonAnimation>("plexaArmature1");
}

void NewUI_LIHe::bindButtons() {
  engine::Ref<NewUI_LIHe> self(this);
  if (engine::Button* claim = GoGuangGao.get())
    claim->onClick().add([self] {
      if (NewUI_LIHe* me = self.get()) me->CanGoNext();
    });
}

void NewUI_LIHe::showPrize(bool shown) {
  if (engine::Image* i = TMpQ.get()) i->gameObject().setActive(shown);
  if (engine::Text* t = tmpShowNumber.get()) t->gameObject().setActive(shown);
}

void NewUI_LIHe::CanGetOut(NPCgo_2D* passenger, bool) {
  // Box and prize stay hidden through the scale-in; setButtonsLive brings them back in turn.
  if (engine::SkeletonAnimation* box = plexaArmature1.get()) box->gameObject().setActive(false);
  showPrize(false);
  Npc = passenger;
  // NextShowChange is true while a rolled prize waits to be claimed. Closing and reopening skips
  // the roll and keeps icon and amount; only a claim with a visitor clears it.
  if (!NextShowChange) {
    NextShowChange = true;
    RolledPrize prize = rollPrize(kTuningRow, "gift box");
    tmpIDToWuPin = prize.itemId;
    toNumber = prize.amount;
    if (engine::Image* icon = TMpQ.get()) icon->setSprite(itemIcon(tmpIDToWuPin));
    if (engine::Text* t = tmpShowNumber.get()) t->setText(std::to_string(toNumber));
  }
  ++phase_;
  openFrame(true);
}

void NewUI_LIHe::setButtonsLive(bool live) {
  if (!live) {
    TanChuangFrame::setButtonsLive(false);
    return;
  }
  // The scale-in is over: the box opens, and only then are the prize and the buttons shown.
  if (engine::SkeletonAnimation* box = plexaArmature1.get()) {
    box->gameObject().setActive(true);
    box->setAnimation(0, "newAnimation", false);
  }
  engine::Ref<NewUI_LIHe> self(this);
  int phase = phase_;
  // The tween serves purely as a timer, so its step function is empty. If the pop-up opens at
  // phase 1, closes (2) and reopens (3) within the wait, the first timer still holds 1 and does
  // nothing, and the second one reveals the prize.
  engine::tween::value(&gameObject(), 0.0f, 1.0f, kBoxSeconds, [](float) {}).onComplete([self, phase] {
    NewUI_LIHe* me = self.get();
    if (!me || me->phase_ != phase || me->state() != State::Open) return;
    me->showPrize(true);
    me->TanChuangFrame::setButtonsLive(true);
  });
}

void NewUI_LIHe::GetDown() {
  // Raised before the base class closes, so a running timer cannot bring the buttons back during
  // the closing.
  ++phase_;
  TanChuangFrame::GetDown();
}

void NewUI_LIHe::CanAdd(int ID, int AddMoney) { payRewardItem(ID, AddMoney, false); }

void NewUI_LIHe::CanGoNext() {
  panels::buttonSound(BtnAudioType::Normal);
  engine::Ref<NewUI_LIHe> self(this);
  watchAd("box", [self] {
    NewUI_LIHe* me = self.get();
    if (!me) return;  // the pop-up closed while the ad played
    // The prize is paid only while the visitor still exists. Otherwise NextShowChange stays true
    // and the same prize is offered at the next opening.
    if (NPCgo_2D* visitor = me->Npc.get()) {
      if (auto* c = visitor->getComponent<engine::BoxCollider>()) c->setEnabled(false);
      visitor->CanGoPlaingLiHe = true;
      me->CanAdd(me->tmpIDToWuPin, me->toNumber);
      me->NextShowChange = false;
    }
    // The HUD switches back and the pop-up closes whether or not a prize was paid.
    if (NewUI_Start* hud = NewUI_Start::Ins) {
      if (engine::GameObject* b = hud->B_BaoXiang.get()) b->setActive(false);
      if (engine::GameObject* i = hud->I_BaoXiang.get()) i->setActive(false);
      if (engine::GameObject* idle = hud->BaoXing.get()) idle->setActive(true);
    }
    me->GetDown();
  });
}
