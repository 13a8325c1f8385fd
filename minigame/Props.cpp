/*
 * Runs props from their drop to their effect on a character or on trees. A prop starts
 * untouchable, bounces, then waits for a trigger contact. Knife, stick and smoke check the owner
 * in IDTwoShow, pass the effect to PlayerDao_D or AIDao_D and are consumed. The cloud stays alive
 * instead, following its victim while WuYunSun_D times the strikes, and the bomb burns a fuse from
 * its first contact and then clears the trees and hits the characters near it. Contacts set
 * CanFlow and CanSHow, and the update methods read them to decide how the prop moves.
 */
#include "minigame/Props.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/GameMain.h"
#include "core/HuoAllData.h"
#include "engine/collider.h"
#include "engine/assets.h"
#include "engine/component_registry.h"
#include "engine/log.h"
#include "engine/template.h"
#include "engine/world.h"
#include "minigame/Cameras.h"
#include "minigame/LoadAllGameJevt.h"
#include "minigame/MatchCommon.h"
#include "minigame/Player.h"
#include "minigame/Rival.h"
#include "minigame/Trees.h"

ENGINE_COMPONENT(Dao_D);
ENGINE_COMPONENT(BangZi_D);
ENGINE_COMPONENT(YanWuDan_D);
ENGINE_COMPONENT(WuYu_D);
ENGINE_COMPONENT(WuYunSun_D);
ENGINE_COMPONENT(ZhaDan_D);
ENGINE_COMPONENT(Bangzi_D1);

namespace {

// Null while no GameMain exists, so callers must check it before reading a value.
const DaoJuConfig* props() { return GameMain::Ins ? &GameMain::Ins->tmpDaoJuConfig : nullptr; }

// Levels outside the table are clamped to its ends: with three values, level 5 reads index 2 and
// level -1 reads index 0. An empty table gives `otherwise`, which also keeps the clamp from
// getting an upper bound of -1.
template <class T>
T atLevel(const std::vector<T>& values, int level, T otherwise) {
  if (values.empty()) return otherwise;
  size_t i = static_cast<size_t>(std::clamp(level, 0, static_cast<int>(values.size()) - 1));
  return values[i];
}

void showInsetCamera(bool shown) {
  if (ShowAiCamera::ins) ShowAiCamera::ins->CanShowCamera(shown);
}

// Switches the colliders on the object itself; those on its children keep their state.
void setCollidersEnabled(engine::GameObject& o, bool on) {
  for (engine::Collider* c : o.getComponents<engine::Collider>()) c->setEnabled(on);
}

}  // namespace

namespace minigame {

int propLevel(int kind) {
  switch (static_cast<AllDaoJu>(kind)) {
    case AllDaoJu::WuYun: return HuoAllData::ShowWuYunLevel();
    case AllDaoJu::Wu: return HuoAllData::ShowYanWuLevel();
    case AllDaoJu::Dao: return HuoAllData::ShowDaoLevel();
    case AllDaoJu::bangzi: return HuoAllData::ShowMuBangLevel();
    case AllDaoJu::zhuadan: return HuoAllData::ShowBoolLevel();
    default: return 0;
  }
}

void ForHand(engine::GameObject& tool, int hitsSide) {
  // A knife or stick in a hand is the prop's model, never something to pick up again.
  for (PropPickup* p : tool.getComponentsInChildren<PropPickup>(true)) tool.world().destroy(p);
  for (Bangzi_D1* hit : tool.getComponentsInChildren<Bangzi_D1>(true)) {
    hit->id = hitsSide;
    hit->setEnabled(hitsSide != kNobody);
  }
  // Colliders stay on only for a tool that carries a Bangzi_D1 and has a side to hit. A tool
  // without one, or one given kNobody, touches nothing while held.
  bool hits = !tool.getComponentsInChildren<Bangzi_D1>(true).empty() && hitsSide != kNobody;
  for (engine::Collider* c : tool.getComponentsInChildren<engine::Collider>(true)) c->setEnabled(hits);
}

// Returns null only when there is no hand. An empty path, absent assets or an unknown template all
// end in the bare object, which skips ForHand because it has nothing to strip.
engine::GameObject* holdTool(engine::GameObject* hand, const std::string& path, const char* name, engine::Vec3 at,
                             engine::Vec3 rotation, int hitsSide) {
  if (!hand) return nullptr;
  engine::World& w = hand->world();
  engine::GameObject* tool = nullptr;
  if (!path.empty() && w.assets() && w.assets()->exists(path)) tool = engine::instantiate(path, hand);
  if (tool) ForHand(*tool, hitsSide);
  if (!tool) tool = &w.createObject(name, hand);
  tool->transform().setLocalPosition(at);
  // The turn takes 0.1 s, so the tool doesn't have its final rotation yet when this returns.
  engine::tween::localRotate(*tool, rotation, 0.1f);
  return tool;
}

}  // namespace minigame

// --- The pickup behaviour every prop shares ---

void PropPickup::readFields(const engine::TemplateFields& f) { f.read("IDTwoShow", IDTwoShow); }

// One enabled collider is enough; a prop with no collider counts as untouchable.
bool PropPickup::touchable() const {
  for (engine::Collider* c : gameObject().getComponents<engine::Collider>())
    if (c->enabled()) return true;
  return false;
}

void PropPickup::setTouchable(bool on) { setCollidersEnabled(gameObject(), on); }

// The match's own reference comes first; the tag search serves when there is no match or its
// reference is empty.
engine::GameObject* PropPickup::player() const {
  if (LoadAllGameJevt::ins)
    if (CeShiPlay* p = LoadAllGameJevt::ins->tmpCshOW.get()) return &p->gameObject();
  return minigame::findTagged(world(), minigame::kTagPlayer);
}

engine::GameObject* PropPickup::rival() const {
  if (LoadAllGameJevt::ins)
    if (AIGoScript* r = LoadAllGameJevt::ins->tmpCshOWAI.get()) return &r->gameObject();
  return minigame::findTagged(world(), minigame::kTagAI);
}

bool PropPickup::rivalPlaying() const { return AIDao_D::Ins && AIDao_D::Ins->CanPlaying; }

// Contact is switched off before the destroy call, so the prop can't be picked up again in
// between.
void PropPickup::consume() {
  setTouchable(false);
  world().destroy(&gameObject());
}

// Colliders go off before firstFrame and come back only at the end of the bounce. A prop at height
// 2 rises to 3 in 0.15 s and is back at 2 after 0.5 s. CanSHow is left alone, so a call to AiFlows
// made before this still counts.
void PropPickup::start() {
  CanFlow = false;
  setTouchable(false);
  firstFrame();
  engine::GameObject& me = gameObject();
  float y = me.transform().position().y;
  engine::Ref<PropPickup> self = this;
  auto seq = engine::tween::sequence(&me);
  seq.append(engine::tween::moveAxis(me, 1, y + 1, 0.15f));
  seq.append(engine::tween::moveAxis(me, 1, y, 0.35f));
  // The callback holds a Ref rather than a bare pointer, so a prop that is gone by then is
  // skipped.
  seq.appendCallback([self] {
    if (PropPickup* p = self.get()) p->setTouchable(true);
  });
}

void PropPickup::update() {
  if (!CanSHow) return;
  engine::GameObject* target = rival();
  if (!target) return engine::log::missing(gameObject(), "the rival", "the prop stays where it is");
  // The rival moves, so the chase is replaced each frame by a new 0.15 s tween to its present
  // position. Killing the old one first keeps two chases from pulling at the prop together.
  chase_.kill(false);
  chase_ = engine::tween::move(gameObject(), target->transform().position(), 0.15f);
}

// --- Knife and stick: they arm their picker ---

void Dao_D::onTriggerEnter(engine::Collider& other) {
  engine::GameObject& o = other.gameObject();
  // A contact by anyone but the owner returns before anything changes, leaving the prop to be
  // picked up later. Once the owner touches it, the prop is used up even if the character has no
  // component to arm.
  if (IDTwoShow == minigame::kPlayerSide) {
    if (!o.compareTag(minigame::kTagPlayer)) return;
    setTouchable(false);
    if (auto* p = o.getComponent<PlayerDao_D>()) p->Dao_D();
  } else {
    if (!o.compareTag(minigame::kTagAI)) return;
    setTouchable(false);
    if (auto* r = o.getComponent<AIDao_D>()) r->Dao_D();
  }
  consume();
}

// Same owner check as the knife, but the picker is armed through Bang_D.
void BangZi_D::onTriggerEnter(engine::Collider& other) {
  engine::GameObject& o = other.gameObject();
  if (IDTwoShow == minigame::kPlayerSide) {
    if (!o.compareTag(minigame::kTagPlayer)) return;
    setTouchable(false);
    if (auto* p = o.getComponent<PlayerDao_D>()) p->Bang_D();
  } else {
    if (!o.compareTag(minigame::kTagAI)) return;
    setTouchable(false);
    if (auto* r = o.getComponent<AIDao_D>()) r->Bang_D();
  }
  consume();
}

// --- Smoke bomb: it hits the other side ---

void YanWuDan_D::onTriggerEnter(engine::Collider& other) {
  engine::GameObject& o = other.gameObject();
  if (IDTwoShow == minigame::kPlayerSide) {
    if (!o.compareTag(minigame::kTagPlayer)) return;
    showInsetCamera(true);
    setTouchable(false);
    // The effect crosses over: the player's pickup puts smoke on the rival, and the rival's puts
    // it on the player.
    if (AIDao_D::Ins) AIDao_D::Ins->YanWuDan_D();
  } else {
    // While the rival isn't playing, its contact is ignored and the prop stays available.
    if (!o.compareTag(minigame::kTagAI) || !rivalPlaying()) return;
    setTouchable(false);
    if (PlayerDao_D::Ins) PlayerDao_D::Ins->YanWuDan_D();
  }
  consume();
}

// --- Dark cloud: it follows the other side and strikes it ---

void WuYu_D::readFields(const engine::TemplateFields& f) {
  PropPickup::readFields(f);
  ShandAIAN = f.object("ShandAIAN");
  MyData = f.object("MyData");
}

// Until the pickup, only the model shows; pick swaps the two.
void WuYu_D::firstFrame() {
  if (auto* o = ShandAIAN.get()) o->setActive(true);
  if (auto* o = MyData.get()) o->setActive(false);
}

// The cloud's victim, strike count and father are filled in before it is activated, so it never
// runs with old values. CanFlow comes last, since following and striking both wait for it.
void WuYu_D::pick(engine::GameObject* victim, int victimSide, int strikes) {
  setTouchable(false);
  FlowObj = victim;
  if (auto* o = ShandAIAN.get()) o->setActive(false);
  if (engine::GameObject* cloud = MyData.get()) {
    if (auto* sun = cloud->getComponent<WuYunSun_D>()) {
      sun->intId = victimSide;
      sun->tmpDaownNumber = strikes;
      sun->TmpMeFather = this;
    }
    cloud->setActive(true);
  }
  CanFlow = true;
}

void WuYu_D::onTriggerEnter(engine::Collider& other) {
  engine::GameObject& o = other.gameObject();
  const DaoJuConfig* c = props();
  // Without the config there is no strike count, so the prop is left as it was, still touchable.
  if (!c) return engine::log::missing(gameObject(), "the composition root (GameMain)", "the cloud has no effect");
  if (IDTwoShow == minigame::kPlayerSide) {
    if (!o.compareTag(minigame::kTagPlayer)) return;
    showInsetCamera(true);
    // The player's cloud takes its strikes from the table by saved level; the rival's uses one
    // fixed value.
    pick(rival(), minigame::kRivalSide, atLevel(c->WuYun.CanDis, HuoAllData::ShowWuYunLevel(), 0));
  } else {
    if (!o.compareTag(minigame::kTagAI) || !rivalPlaying()) return;
    pick(player(), minigame::kPlayerSide, c->WuYun.CanDisAI);
  }
}

// The base update runs first, so the position set below has the last word in this method. Clearing
// CanSHow stops further chase tweens once the cloud follows its victim. If the victim is gone, the
// cloud stays where it is.
void WuYu_D::update() {
  PropPickup::update();
  if (!CanFlow) return;
  CanSHow = false;
  if (engine::GameObject* victim = FlowObj.get()) transform().setPosition(victim->transform().position());
}

void WuYunSun_D::readFields(const engine::TemplateFields& f) { tmpME = f.object("tmpME"); }

void WuYunSun_D::awake() {
  // The parent search is only a fallback for a cloud that pick hasn't linked yet.
  if (!TmpMeFather.get()) TmpMeFather = gameObject().getComponentInParent<WuYu_D>();
}

void WuYunSun_D::update() {
  WuYu_D* father = TmpMeFather.get();
  if (!father || !father->CanFlow || leaving_) return;
  tmpQ += world().deltaTime();
  const DaoJuConfig* c = props();
  float period = 1.0f;
  // A cloud over the player belongs to the rival and uses the rival's fixed period; one over the
  // rival uses the player's level. Without config the period is 1 s.
  if (c) period = intId == minigame::kPlayerSide ? c->WuYun.AITimeToDown
                                                 : atLevel(c->WuYun.TimeToDown, HuoAllData::ShowWuYunLevel(), 1.0f);
  if (tmpQ > period) {
    // Switched off here and on again in GoDown, so the effect is activated anew for each strike.
    // The timer restarts from zero and drops the excess: with a 1 s period and 0.3 s frames, the
    // strike falls at 1.2 s.
    if (auto* o = tmpME.get()) o->setActive(false);
    tmpQ = 0;
    GoDown();
  }
}

void WuYunSun_D::GoDown() {
  if (auto* o = tmpME.get()) o->setActive(true);
  // The cloud leaves one period after its last strike. With 2 strikes, the first two calls strike
  // and lower the count to 0, and the third shrinks the cloud. leaving_ keeps update from calling
  // again during the 0.35 s shrink.
  if (tmpDaownNumber <= 0) {
    leaving_ = true;
    engine::Ref<WuYunSun_D> self = this;
    engine::tween::scale(gameObject(), 0.0f, 0.35f).onComplete([self] {
      WuYunSun_D* me = self.get();
      if (!me) return;  // the cloud left with its match
      showInsetCamera(false);
      if (WuYu_D* father = me->TmpMeFather.get()) me->world().destroy(&father->gameObject());
    });
  } else {
    if (intId == minigame::kPlayerSide) {
      if (PlayerDao_D::Ins) PlayerDao_D::Ins->WuYun_D();
    } else if (AIDao_D::Ins) {
      AIDao_D::Ins->WuYun_D();
    }
    ++strikesDealt;
  }
  tmpDaownNumber -= 1;
}

// --- Bomb ---

void ZhaDan_D::readFields(const engine::TemplateFields& f) {
  PropPickup::readFields(f);
  tExIAObAO = f.object("tExIAObAO");
}

void ZhaDan_D::firstFrame() {
  tmpCanDissTree.clear();
  const DaoJuConfig* c = props();
  // The fuse length is fixed here from the saved bomb level, or 3 s without a config or table, but
  // it doesn't burn until the first contact.
  TotalTime = c ? atLevel(c->zhadan.TimeToPlay, HuoAllData::ShowBoolLevel(), 3) : 3;
  if (auto* o = tExIAObAO.get()) o->setActive(false);
}

void ZhaDan_D::onTriggerEnter(engine::Collider& other) {
  if (exploded) return;
  // Only the first contact lights the fuse, whatever touched the bomb; later ones just redirect
  // the throw. tmpQsss must therefore be raised after this test.
  if (tmpQsss == 0) {
    // A fuse of no seconds goes off at once.
    if (TotalTime <= 0) {
      ++tmpQsss;
      CanGopLAYERiNG();
      return;
    }
    engine::Ref<ZhaDan_D> self = this;
    engine::tween::delayedCall(&gameObject(), 1.0f, [self] {
      if (ZhaDan_D* me = self.get()) me->tick();
    });
  }
  CanSHow = false;
  ++tmpQsss;
  // With no rival playing, the fuse burns on but nobody throws the bomb.
  if (!rivalPlaying()) return;
  engine::GameObject& o = other.gameObject();
  if (o.compareTag(minigame::kTagPlayer)) {
    // The player's touch sends the bomb at the rival: update homes in from 7 units above, and a
    // lob still heading for the player is stopped.
    tmpQ = 7;
    CanFlow = true;
    tmpWss.kill(false);
  } else if (o.compareTag(minigame::kTagAI)) {
    // The rival's touch ends the homing and throws the bomb back. It aims at the spot where the
    // player stood at the contact and doesn't follow.
    CanFlow = false;
    homing_.kill(false);
    tmpWss.kill(false);
    if (engine::GameObject* p = player()) {
      engine::Vec3 at = p->transform().position();
      tmpWss = engine::tween::move(gameObject(), at, 2.0f);
      engine::tween::moveAxis(gameObject(), 1, at.y + 7, 1.5f);
    }
  }
}

// Each tick takes off one second and schedules the next. A fuse of 3 goes to 2, 1 and 0, so the
// bomb explodes three seconds after the first contact.
void ZhaDan_D::tick() {
  if (exploded) return;
  TotalTime -= 1;
  if (TotalTime == 0) {
    CanGopLAYERiNG();
    return;
  }
  if (TotalTime < 0) return;
  engine::Ref<ZhaDan_D> self = this;
  engine::tween::delayedCall(&gameObject(), 1.0f, [self] {
    if (ZhaDan_D* me = self.get()) me->tick();
  });
}

void ZhaDan_D::update() {
  PropPickup::update();
  if (!CanFlow || exploded) return;
  engine::GameObject* target = rival();
  if (!target) return engine::log::missing(gameObject(), "the rival", "the bomb stays where it is");
  engine::Vec3 at = target->transform().position();
  homing_.kill(false);
  homing_ = engine::tween::move(gameObject(), {at.x, at.y + tmpQ, at.z}, 2.0f);
  // The aim height drops 0.25 per frame, not per second: from 7 it reaches the rival's own height
  // after 28 frames.
  if (tmpQ > 0) tmpQ -= 0.25f;
}

void ZhaDan_D::CanGopLAYERiNG() {
  if (exploded) return;
  // Set before any effect, so a late tick or contact can't set off a second blast.
  exploded = true;
  setTouchable(false);
  CanFlow = false;
  CanSHow = false;
  homing_.kill(false);
  tmpWss.kill(false);
  const DaoJuConfig* c = props();
  float radius = c ? atLevel(c->zhadan.CanDis, HuoAllData::ShowBoolLevel(), 3.0f) : 3.0f;
  engine::Vec3 here = transform().position();
  // Trees are collected first and removed afterwards, so alltree isn't changed while this loop
  // walks it. The distance test is strict: at radius 3, a tree exactly 3 away survives.
  if (AllTreeManager::ins)
    for (const auto& ref : AllTreeManager::ins->alltree)
      if (NewTreeData* tree = ref.get(); tree && engine::distance(tree->transform().position(), here) < radius)
        tmpCanDissTree.push_back(tree);
  LoadAllGameJevt* match = LoadAllGameJevt::ins;
  for (const auto& ref : tmpCanDissTree) {
    NewTreeData* tree = ref.get();
    if (!tree) continue;
    // The manager and both characters are told while the tree still exists; its objects are
    // destroyed only after that.
    if (AllTreeManager::ins) AllTreeManager::ins->remove(*tree);
    if (match) {
      if (CeShiPlay* p = match->tmpCshOW.get()) p->forget(*tree);
      if (AIGoScript* r = match->tmpCshOWAI.get()) r->loseToBlast(*tree);
      match->logEvent("blast tree");
    }
    // Segments and pieces are destroyed one by one, so they go even if they no longer hang under
    // the tree.
    for (const auto& segment : tree->CanGoDis)
      if (engine::GameObject* s = segment.get()) world().destroy(s);
    for (const auto& piece : tree->AllSuiPian)
      if (engine::GameObject* s = piece.get()) world().destroy(s);
    world().destroy(&tree->gameObject());
  }
  tmpCanDissTree.clear();
  // Ownership plays no part here: player and rival are each tested against the radius, and one
  // blast can hit both.
  if (engine::GameObject* p = player(); p && engine::distance(p->transform().position(), here) < radius)
    if (auto* d = p->getComponent<PlayerDao_D>()) {
      d->zhadan_D();
      if (match) match->logEvent("blast 1");
    }
  if (engine::GameObject* r = rival(); r && engine::distance(r->transform().position(), here) < radius)
    if (auto* d = r->getComponent<AIDao_D>()) {
      d->zhadan_D();
      if (match) match->logEvent("blast 2");
    }
  // The bomb's object lives one more second because the effect is reached through it; destroying
  // it now would cut the effect short.
  if (auto* o = tExIAObAO.get()) o->setActive(true);
  engine::Ref<ZhaDan_D> self = this;
  engine::tween::delayedCall(&gameObject(), 1.0f, [self] {
    if (ZhaDan_D* me = self.get()) me->world().destroy(&me->gameObject());
  });
}

// --- A stick in a hand ---

void Bangzi_D1::readFields(const engine::TemplateFields& f) { f.read("id", id); }

// id names the side that gets hit, so the holder is the other character. BangGet_D receives the
// holder's position, or the stick's own when the match has no holder. Contacts with the holder
// itself or with other objects match neither branch, and hits grows only when the victim has its
// component.
void Bangzi_D1::onTriggerEnter(engine::Collider& other) {
  engine::GameObject& o = other.gameObject();
  LoadAllGameJevt* match = LoadAllGameJevt::ins;
  if (id == minigame::kPlayerSide && o.compareTag(minigame::kTagPlayer)) {
    engine::GameObject* holder = match && match->tmpCshOWAI.get() ? &match->tmpCshOWAI->gameObject() : nullptr;
    if (auto* d = o.getComponent<PlayerDao_D>()) {
      d->BangGet_D(holder ? holder->transform().position() : transform().position());
      ++hits;
    }
  } else if (id == minigame::kRivalSide && o.compareTag(minigame::kTagAI)) {
    engine::GameObject* holder = match && match->tmpCshOW.get() ? &match->tmpCshOW->gameObject() : nullptr;
    if (auto* d = o.getComponent<AIDao_D>()) {
      d->BangGet_D(holder ? holder->transform().position() : transform().position());
      ++hits;
    }
  }
}
