/*
 * Prepares both sides' tracks and lays planks as characters touch the slots. A track manager
 * collects its side's slots, sorts and numbers them, registers the pre-laid ones and raises the
 * others with their planks hidden. A touch by a character with wood shows the plank, takes one
 * wood and, after a short delay, plays a rise and drop that brings the slot down to track level.
 * Registration is what the rest of the match reads: the player's slot is registered when its drop
 * begins, the rival's already at the touch. Raising and lowering both use raiseBy, so the level
 * must not change between them.
 */
#include "minigame/Track.h"

#include <algorithm>

#include "core/GameMain.h"
#include "engine/collider.h"
#include "engine/component_registry.h"
#include "engine/method_registry.h"
#include "engine/template.h"
#include "engine/tween.h"
#include "engine/world.h"
#include "minigame/Backpacks.h"
#include "minigame/LoadAllGameJevt.h"
#include "minigame/MatchCommon.h"
#include "minigame/Player.h"
#include "minigame/Rival.h"
#include "minigame/Trains.h"

AllCanShowWood* AllCanShowWood::ins = nullptr;
AllCanShowWoodAI* AllCanShowWoodAI::ins = nullptr;
ENGINE_COMPONENT(AllCanShowWood);
ENGINE_COMPONENT(AllCanShowWoodAI);
ENGINE_COMPONENT(WoodMain);
ENGINE_COMPONENT(WoodMainAI);
ENGINE_METHOD(WoodMain, CanShowMyAddPlayer2);
ENGINE_METHOD(WoodMainAI, CanShowMyAddPlayer2);

namespace {
const LeveConfig* currentLevel() {
  return GameMain::Ins && GameMain::Ins->tmpLevelConfig ? &*GameMain::Ins->tmpLevelConfig : nullptr;
}
float raiseBy() {
  const LeveConfig* L = currentLevel();
  // Without a level the height is 0: slots are then neither raised nor lowered, and only their
  // planks are shown or hidden.
  return L ? L->WoodGoUpNumber : 0.0f;
}
}  // namespace

// --- track managers ---

void TrackManagerBase::CanAddMyAllWoodWitherLittleGoShow(int ShowWoodNumber) {
  allWoodCanGo.clear();
  CanGoPlayerWood.clear();
  const char* tag = rivalTrack() ? minigame::kTagSlotAI : minigame::kTagSlot;
  engine::Vec3 here = transform().position();
  std::vector<WoodMainBase*> found;
  for (WoodMainBase* s : world().findObjectsOfType<WoodMainBase>())
    if (s->rivalSlot() == rivalTrack() && s->gameObject().compareTag(tag)) {
      // CanShow holds the distance to the manager, which is the sort key unless the level asks for
      // the editor order.
      s->CanShow = engine::distance(s->transform().position(), here);
      found.push_back(s);
    }
  const LeveConfig* L = currentLevel();
  bool editorOrder = L && L->CanAIGetWoodToShow;
  // The stable sort keeps slots with equal keys in the order they were found.
  std::stable_sort(found.begin(), found.end(), [editorOrder](const WoodMainBase* a, const WoodMainBase* b) {
    return editorOrder ? a->orderKey < b->orderKey : a->CanShow < b->CanShow;
  });
  for (size_t i = 0; i < found.size(); ++i) {
    found[i]->gameObject().setParent(&gameObject(), true);
    // The id is the place in the sorted list, starting at 0 with no gaps. The trains depend on
    // this when they compare ids with the number of registered slots.
    found[i]->setSlotId(static_cast<int>(i));
    allWoodCanGo.push_back(found[i]);
  }
  // Keeps the loop below inside the list: a count that reaches the number of slots ends the work
  // here, with the slots numbered and listed only.
  if (ShowWoodNumber >= static_cast<int>(found.size())) return;
  for (int i = 0; i < ShowWoodNumber; ++i) {
    // With 10 slots and a count of 3, ids 0 to 2 are marked, shown and registered where they
    // stand, and ids 3 to 9 are raised below. The mark 2 is what keeps the second loop off the
    // first three.
    found[static_cast<size_t>(i)]->CanShowid = 2;
    found[static_cast<size_t>(i)]->CanShowMyAddPlayer(false);
    registerSlot(*found[static_cast<size_t>(i)]);
  }
  for (WoodMainBase* s : found)
    if (s->CanShowid != 2) s->CanCloseMyPlayer();
}

void TrackManagerBase::allDis() {
  allWoodCanGo.clear();
  CanGoPlayerWood.clear();
}

WoodMainBase* TrackManagerBase::slotAt(int id) const {
  // An id can be registered and still give null here, when its slot has been destroyed since;
  // callers have to check the pointer.
  auto it = CanGoPlayerWood.find(id);
  return it == CanGoPlayerWood.end() ? nullptr : it->second.get();
}

void TrackManagerBase::registerSlot(WoodMainBase& slot) {
  CanGoPlayerWood.emplace(slot.slotId(), engine::Ref<WoodMainBase>(&slot));
}

void AllCanShowWood::awake() {
  TrackManagerBase::awake();
  ins = this;
}
void AllCanShowWood::onDestroy() {
  if (ins == this) ins = nullptr;
}
void AllCanShowWoodAI::awake() {
  TrackManagerBase::awake();
  ins = this;
}
void AllCanShowWoodAI::onDestroy() {
  if (ins == this) ins = nullptr;
}

void AllCanShowWood::CanGoAllAddCanGoDis() {
  if (engine::GameObject* ai = minigame::findTagged(world(), minigame::kTagAI))
    if (auto* rival = ai->getComponent<AIGoScript>()) rival->CanGo = true;
  if (LoadAllGameJevt::ins)
    if (engine::GameObject* father = LoadAllGameJevt::ins->tmpFatherAI.get())
      if (auto* go = father->getComponent<TrainGoAI>())
        if (engine::GameObject* head = go->TarinHand.get())
          if (auto* hand = head->getComponent<TrainHandAI>()) {
            hand->CanGo = false;
            // This flag makes the rival's finish watcher leave LoadNewUI early, so the rival can
            // no longer cause a loss.
            hand->cANShowsss = true;
          }
  for (auto& ref : allWoodCanGo) {
    WoodMainBase* slot = ref.get();
    // Slots already registered are passed over, because lowering them again would sink them below
    // the track.
    if (!slot || registered(slot->slotId())) continue;
    registerSlot(*slot);
    slot->CanShowMyAddPlayer(true);
  }
}

// --- slots ---

void WoodMainBase::readFields(const engine::TemplateFields& f) {
  CanWood = f.object("CanWood");
  // The two kinds of slot store their editor order under different field names, so rivalSlot has
  // to answer correctly before the fields are read.
  f.read(rivalSlot() ? "CanShowID" : "CanShowsID", orderKey);
}

void WoodMainBase::awake() {
  // Taken before the track is prepared and the slot raised, so it keeps the height at track level.
  tmpMePos = transform().position();
  if (!CanWood && gameObject().childCount() > 0) CanWood = gameObject().child(0);
}

int WoodMainBase::slotId() const { return id_ >= 0 ? id_ : minigame::numberAfterUnderscore(gameObject().name()); }

void WoodMainBase::setSlotId(int id) {
  gameObject().setName("wood_" + std::to_string(id));
  // The name and id_ are written together, so reading the id from either gives the same number.
  id_ = id;
}

bool WoodMainBase::plankShown() const {
  engine::GameObject* plank = CanWood.get();
  return plank && plank->activeSelf();
}

TrackManagerBase* WoodMainBase::manager() const {
  return rivalSlot() ? static_cast<TrackManagerBase*>(AllCanShowWoodAI::ins)
                     : static_cast<TrackManagerBase*>(AllCanShowWood::ins);
}

void WoodMainBase::setColliderEnabled(bool on) {
  if (auto* c = getComponent<engine::Collider>()) c->setEnabled(on);
}

void WoodMainBase::CanShowMyAddPlayer(bool CanGo) {
  // True undoes the raise made by CanCloseMyPlayer. Pre-laid slots pass false because they were
  // never raised.
  if (CanGo) {
    engine::Vec3 p = transform().position();
    p.y -= raiseBy();
    transform().setPosition(p);
  }
  if (engine::GameObject* plank = CanWood.get()) plank->setActive(true);
}

void WoodMainBase::CanCloseMyPlayer() {
  if (rivalSlot()) setColliderEnabled(false);
  engine::Vec3 p = transform().position();
  p.y += raiseBy();
  transform().setPosition(p);
  if (engine::GameObject* plank = CanWood.get()) plank->setActive(false);
}

void WoodMainBase::CanShowMyAddPlayer2() {
  engine::Ref<WoodMainBase> me(this);
  // The rival's slot was registered at the touch, so only the player's still has to be.
  bool registerAfterRise = !rivalSlot();
  float y = transform().position().y;
  engine::tween::moveAxis(gameObject(), 1, y + 1.0f, 0.25f).onComplete([me, registerAfterRise] {
    WoodMainBase* slot = me.get();
    if (!slot) return;  // the slot left with its match
    const LeveConfig* L = currentLevel();
    float down = L ? L->WoodGoDownTime : 0.25f;
    float yNow = slot->transform().position().y;
    // With a raise of 2, a slot waiting at height 2 climbs to 3 and then drops by 2 + 1 to 0, its
    // height before the track was prepared.
    engine::tween::moveAxis(slot->gameObject(), 1, yNow - raiseBy() - 1.0f, down);
    if (registerAfterRise)
      if (TrackManagerBase* track = slot->manager()) track->registerSlot(*slot);
  });
}

void WoodMainBase::onTriggerEnter(engine::Collider& other) {
  // A shown plank means the slot is laid or being laid, so a second touch costs no more wood.
  if (plankShown()) return;
  engine::GameObject& who = other.gameObject();
  if (!rivalSlot()) {
    if (!who.compareTag(minigame::kTagPlayer)) return;
    auto* data = who.getComponentInParent<PlayData>();
    if (!data || data->WoodNumber <= 0) return;
    if (CanGoAudioPlayerIng::Ins) CanGoAudioPlayerIng::Ins->CanShowAudio(2);
    tmpQ = &who;
    if (engine::GameObject* plank = CanWood.get()) plank->setActive(true);
    setColliderEnabled(false);
    data->WoodNumber -= 1;
    if (WoodBagPlayer::ins) WoodBagPlayer::ins->DisWoodCanShow();
    CanShowid = 2;
    // The method is called by its name, so renaming it means changing this string, the one in the
    // rival's branch and the ENGINE_METHOD lines together.
    invoke("CanShowMyAddPlayer2", 0.3f);
    if (LoadAllGameJevt::ins) LoadAllGameJevt::ins->logEvent("plank 1 " + std::to_string(slotId()));
    return;
  }
  if (!who.compareTag(minigame::kTagAI)) return;
  auto* data = who.getComponentInParent<AIData>();
  if (!data || data->WoodNumber <= 0) return;
  tmpQ = &who;
  if (engine::GameObject* plank = CanWood.get()) plank->setActive(true);
  setColliderEnabled(false);
  data->WoodNumber -= 1;
  if (AiWoodBag::ins) AiWoodBag::ins->DisWoodCanShow();
  CanShowid = 2;
  // Registered before the animation, so the rival's train may head for this slot while it is still
  // raised; its head therefore drives to tmpMePos instead of the moving slot.
  if (TrackManagerBase* track = manager()) track->registerSlot(*this);
  invoke("CanShowMyAddPlayer2", 0.3f);
  if (LoadAllGameJevt::ins) LoadAllGameJevt::ins->logEvent("plank 2 " + std::to_string(slotId()));
  if (auto* rival = who.getComponentInParent<AIGoScript>()) {
    rival->CanGo2 = true;
    // Spending the last plank, from 1 to 0, calls CanGoGetWoodGoKillWood and then takes back the
    // CanGo2 set just above.
    if (data->WoodNumber == 0) {
      rival->CanGoGetWoodGoKillWood();
      rival->CanGo2 = false;
    }
  }
}
