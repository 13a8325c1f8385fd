/*
 * Shows carried wood by switching on the children of "Bag" in list order and switching them off
 * from the last one back. CanShow counts units without a limit; tmpListDown counts shown pieces
 * and so is also the index of the next piece to show. awake must have collected the pieces before
 * start hides them and zeroes both counters.
 */
#include "minigame/Backpacks.h"

#include "engine/component_registry.h"
#include "engine/log.h"

WoodBagPlayer* WoodBagPlayer::ins = nullptr;
AiWoodBag* AiWoodBag::ins = nullptr;
ENGINE_COMPONENT(WoodBagPlayer);
ENGINE_COMPONENT(AiWoodBag);

void WoodBagBase::awake() {
  // The pieces are the children of the backpack's "Bag" object, in stacking order.
  if (!allBagWood.empty()) return;
  engine::GameObject* bag = gameObject().find("Bag");
  if (!bag) return engine::log::missing(gameObject(), "child \"Bag\"", "the backpack shows no wood");
  for (engine::GameObject* piece : bag->children()) allBagWood.push_back(piece);
}

void WoodBagBase::start() {
  CanShow = 0;
  tmpListDown = 0;
  StartPlayerBeiBao();
}

void WoodBagBase::StartPlayerBeiBao() {
  for (auto& p : allBagWood)
    if (engine::GameObject* o = p.get()) o->setActive(false);
}

void WoodBagBase::AddIntCanShows() {
  CanShow += 1;
  // With a cap of 101, the 101st unit shows index 100 and the 102nd only raises CanShow.
  if (CanShow <= cap()) {
    if (static_cast<size_t>(tmpListDown) < allBagWood.size())
      if (engine::GameObject* o = allBagWood[static_cast<size_t>(tmpListDown)].get()) o->setActive(true);
    tmpListDown += 1;
  }
}

// The count before the removal decides: at cap 101, going from 103 to 102 hides nothing, going
// from 101 to 100 hides index 100.
void WoodBagBase::DisWoodCanShow() {
  int old = CanShow;
  CanShow -= 1;
  // Wood that came without a piece (or a removal from an empty backpack) has none to hide.
  if (old <= cap() && tmpListDown > 0) {
    tmpListDown -= 1;
    if (static_cast<size_t>(tmpListDown) < allBagWood.size())
      if (engine::GameObject* o = allBagWood[static_cast<size_t>(tmpListDown)].get()) o->setActive(false);
  }
  if (CanShow < 0) CanShow = 0;
}

void WoodBagBase::DisWoodAll() {
  tmpListDown = 0;
  CanShow = 0;
  StartPlayerBeiBao();
}

engine::GameObject* WoodBagBase::lastShown() const {
  if (tmpListDown <= 0 || static_cast<size_t>(tmpListDown) > allBagWood.size()) return nullptr;
  return allBagWood[static_cast<size_t>(tmpListDown - 1)].get();
}

void WoodBagPlayer::awake() {
  WoodBagBase::awake();
  ins = this;
}
void WoodBagPlayer::onDestroy() {
  // A newer instance may have taken `ins` already, and destroying the older one must not clear it.
  if (ins == this) ins = nullptr;
}
void AiWoodBag::awake() {
  WoodBagBase::awake();
  ins = this;
}
void AiWoodBag::onDestroy() {
  if (ins == this) ins = nullptr;
}
