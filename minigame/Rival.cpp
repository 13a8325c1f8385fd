/*
 * Walks a computer opponent through felling trees and laying wood, and applies prop effects to it.
 * AIGoScript moves towards FlowObj frame by frame; when the chosen tree is in reach it gathers the
 * trees around it into tmpALLCanDis and asks for the chopping state. State requests travel as
 * tmpCanGoChangeAI events to FSMAI, whose idle state picks the next action: deliver when wood is
 * carried, otherwise choose a tree. Leaving the chopping state releases the listed trees. AIDao_D
 * interrupts this cycle by clearing the walking flag or blocking CanGoWood, and its timers start
 * it again.
 */
#include "minigame/Rival.h"

#include <algorithm>
#include <cmath>

#include "core/EventConst.h"
#include "core/GameMain.h"
#include "core/HuoAllData.h"
#include "engine/animator.h"
#include "engine/collider.h"
#include "engine/component_registry.h"
#include "engine/log.h"
#include "engine/physics.h"
#include "engine/template.h"
#include "engine/tween.h"
#include "engine/world.h"
#include "framework/event_dispatch.h"
#include "minigame/Backpacks.h"
#include "minigame/Cameras.h"
#include "minigame/LoadAllGameJevt.h"
#include "minigame/MatchCommon.h"
#include "minigame/Props.h"
#include "minigame/Track.h"
#include "minigame/Trees.h"

AIDao_D* AIDao_D::Ins = nullptr;
AllDaoJuToAI* AllDaoJuToAI::Ins = nullptr;
ENGINE_COMPONENT(AIGoScript);
ENGINE_COMPONENT(FSMAI);
ENGINE_COMPONENT(AIDao_D);
ENGINE_COMPONENT(AllDaoJuToAI);

using EventDispatchSync::EventDispatch;

namespace {
// The request is broadcast instead of calling the machine, so it reaches FSMAI::ChangeStart while
// that component is enabled.
void sendState(MyAnimationZhuAI s) { EventDispatch::Dispatch<MyAnimationZhuAI>(EventConst::tmpCanGoChangeAI, s); }
// Clamps the level into the list: with three entries, level 5 reads the third and level -1 the
// first. An empty list gives the fallback, because there is no index to clamp to.
template <class T>
T atLevel(const std::vector<T>& values, int level, T fallback) {
  if (values.empty()) return fallback;
  return values[static_cast<size_t>(std::clamp(level, 0, static_cast<int>(values.size()) - 1))];
}
// Null until GameMain exists. The timed stuns and the smoke then use their fallback durations,
// while the knife and the stick do nothing.
const DaoJuConfig* props() { return GameMain::Ins ? &GameMain::Ins->tmpDaoJuConfig : nullptr; }
// A walk to a tree ends this close to it (or within the reach, when that is shorter).
constexpr float kTreeArrival = 3.0f;
}  // namespace

// --- the rival ---

void AIGoScript::readFields(const engine::TemplateFields& f) {
  f.read("Speed", Speed);
  huangguan = f.object("huangguan");
}

void AIGoScript::awake() { tmpALLCanDis.clear(); }

void AIGoScript::start() {
  if (ShowAiCamera::ins) ShowAiCamera::ins->ChangeTmpMe(gameObject());
  if (engine::GameObject* crown = huangguan.get()) crown->setActive(false);
  CanGo = CanGo2 = CanGetV3 = CanGoMeFlow = false;
  // Each match starts from the rival's own reach, whatever a knife left behind.
  if (AllTreeManager::ins)
    if (auto* dao = getComponent<AIDao_D>()) AllTreeManager::ins->aiTreeAllCanShow = dao->aiTreeFlow;
}

void AIGoScript::onDisable() {
  if (ShowAiCamera::ins) ShowAiCamera::ins->DIsMe();
}

// The reach lives on the tree manager, not here, because a knife raises or lowers it there for a
// while. Without a manager it is 3.
int AIGoScript::reach() const { return AllTreeManager::ins ? AllTreeManager::ins->aiTreeAllCanShow : 3; }

// Notes whether the list held trees before the removal, since a list that was already empty must
// not trigger a change. Idle is requested only when this removal emptied the list during chopping,
// so a rival that is walking keeps walking.
void AIGoScript::loseToBlast(const NewTreeData& tree) {
  bool chopping = !tmpALLCanDis.empty();
  forget(tree);
  auto* fsm = getComponent<FSMAI>();
  if (chopping && tmpALLCanDis.empty() && fsm && fsm->tmpMyIditor == MyAnimationZhuAI::famu)
    sendState(MyAnimationZhuAI::daiji);
}

int AIGoScript::carriedWood() const {
  auto* data = getComponent<AIData>();
  return data ? data->WoodNumber : 0;
}

// Also drops references whose tree no longer exists, so that an empty list really means there is
// nothing left to chop.
void AIGoScript::forget(const NewTreeData& tree) {
  std::erase_if(tmpALLCanDis, [&](const engine::Ref<NewTreeData>& r) { return !r.get() || r.get() == &tree; });
}

// Sets FlowObj for the walk and tmpCanShow for the arrival test in update. Both must name the same
// tree, or the rival would walk to one and wait to arrive at another. Does nothing once CanGo is
// set.
void AIGoScript::CanGoGetWoodGoKillWood() {
  if (CanGo || !AllTreeManager::ins) return;
  ++choices;
  engine::Vec3 here = transform().position();
  auto gather = [&](bool ownHalfOnly) {
    std::map<float, NewTreeData*> byDistance;
    std::vector<float> keys;
    for (auto& ref : AllTreeManager::ins->alltree) {
      NewTreeData* tree = ref.get();
      if (!tree || (ownHalfOnly && tree->ID2 != 1)) continue;
      float key = engine::distance(here, tree->transform().position());
      // Distances serve as unique keys, so of two trees exactly as far away the first in the list
      // stays and the second is left out of this choice.
      if (byDistance.emplace(key, tree).second) keys.push_back(key);
    }
    std::sort(keys.begin(), keys.end());
    std::vector<NewTreeData*> out;
    for (float k : keys) out.push_back(byDistance[k]);
    return out;
  };
  std::vector<NewTreeData*> candidates = gather(true);
  // With its own half bare (the player felled it) the rival goes for the nearest tree anywhere.
  if (candidates.empty()) candidates = gather(false);
  if (candidates.empty()) return;  // every tree is felled
  NewTreeData* taken = candidates.front();
  // A nearest tree with CanCanMe set is passed over for the second nearest. With trees at 2, 5 and
  // 9 units and the first one flagged, the rival takes the one at 5. A lone candidate is taken
  // even when flagged, and update tests the flag again on arrival.
  if (taken->CanCanMe && candidates.size() > 1) taken = candidates[1];
  sendState(MyAnimationZhuAI::pao);
  FlowObj = &taken->gameObject();
  CanGoMeFlow = true;
  tmpCanShow = taken;
  CanGetV3 = true;
}

// Runs in a fixed order: prune the working list, test for arrival, take one step, refresh the
// crown. The arrival test therefore sees the position left by the previous frame's step.
void AIGoScript::update() {
  // Trees destroyed while it chops them (not felled by the chop) end its chopping too.
  if (!tmpALLCanDis.empty()) {
    std::erase_if(tmpALLCanDis, [](const engine::Ref<NewTreeData>& r) { return !r.get(); });
    // Sent once, on the frame the list becomes empty, because the outer test skips an empty list.
    // Entering idle then leads to the next action.
    if (tmpALLCanDis.empty()) sendState(MyAnimationZhuAI::daiji);
  }
  if (CanGetV3) {
    NewTreeData* tree = tmpCanShow.get();
    if (!tree) {
      // The chosen tree fell before the rival got there.
      CanGetV3 = false;
      // The flags and the target are cleared before choosing again, because the choice can return
      // early when no tree is left. The rival then stands still instead of heading for a stale
      // target.
      CanGoMeFlow = false;
      FlowObj = {};
      CanGoGetWoodGoKillWood();
    } else if (engine::distance(transform().position(), tree->transform().position()) < static_cast<float>(reach())) {
      CanGetV3 = false;
      // The flag may have been set during the walk, so a tree that was free when chosen can still
      // be given up here for another one.
      if (tree->CanCanMe) {
        CanGoGetWoodGoKillWood();
      } else {
        AddListTOtREE();
        CanGoMeFlow = false;
      }
    }
  }
  if (CanGoMeFlow) CanGoFlower();
  if (engine::GameObject* crown = huangguan.get())
    if (GameMain::Ins) {
      // The comparison is strict, so a tie hides the crown. setActive is called only when the lead
      // changes hands.
      bool lead = GameMain::Ins->CanShowPlayering < GameMain::Ins->CanShowPlayeringAI;
      if (crown->activeSelf() != lead) crown->setActive(lead);
    }
}

void AIGoScript::AddListTOtREE() {
  if (!AllTreeManager::ins)
    return engine::log::missing(gameObject(), "the match's tree manager (AllTreeManager)", "the rival knows no trees");
  float r = static_cast<float>(reach());
  engine::Vec3 here = transform().position();
  // Loops over a copy, so the iteration stays valid even if CanGoDisMe changes the manager's own
  // list.
  std::vector<engine::Ref<NewTreeData>> copy = AllTreeManager::ins->alltree;
  for (auto& ref : copy) {
    NewTreeData* tree = ref.get();
    // A tree exactly at the reach is kept here, while update needs a distance strictly below it.
    // The tree that triggered the arrival therefore passes this test too.
    if (!tree || engine::distance(here, tree->transform().position()) > r) continue;
    // Skips trees already being worked on, so a repeated call does not start CanGoDisMe twice on
    // one tree. CanGoNoDisTree makes the matching release call later.
    if (std::find(tmpALLCanDis.begin(), tmpALLCanDis.end(), ref) != tmpALLCanDis.end()) continue;
    tmpALLCanDis.push_back(ref);
    tree->CanGoDisMe(minigame::kRivalSide);
  }
  if (tmpALLCanDis.empty()) {
    CanGoGetWoodGoKillWood();  // nothing left within reach: choose again rather than chop the air
    return;
  }
  sendState(MyAnimationZhuAI::famu);
}

// Takes one step towards FlowObj and ends the walk when close enough. During a delivery it then
// aims again at the next slot, which sets CanGoMeFlow back to true, so the walk runs on from slot
// to slot.
void AIGoScript::CanGoFlower() {
  engine::GameObject* target = FlowObj.get();
  if (!target || CanGo) {
    if (CanGo) sendState(MyAnimationZhuAI::daiji);
  } else {
    engine::Vec3 here = transform().position();
    engine::Vec3 at = target->transform().position();
    // The target is taken at the rival's own height, so it neither climbs nor tilts towards a tree
    // or slot whose pivot lies higher or lower.
    engine::Vec3 flat{at.x, here.y, at.z};
    // A target directly above or below leaves no horizontal direction to look along, so the old
    // rotation stays.
    if ((flat - here).sqrLength() > 1e-12f) transform().setRotation(engine::Quat::lookRotation((flat - here).normalized()));
    transform().setPosition(engine::moveTowards(here, flat, Speed));
    bool slot = target->compareTag(minigame::kTagSlotAI);
    // For trees this is the smaller of 3 and the reach: a reach of 2 gives 2, a reach of 5 gives
    // 3. Were it larger than the reach, the walk would end outside it and the arrival test in
    // update would not succeed. Slots have their own threshold, measured on the ground plane.
    float arrival = slot ? minigame::kSlotArrival : std::min(kTreeArrival, static_cast<float>(reach()));
    float d = slot ? minigame::groundDistance(transform().position(), at) : engine::distance(transform().position(), at);
    if (d < arrival) {
      FlowObj = {};
      CanGoMeFlow = false;
    }
  }
  if (CanGo2 && carriedWood() >= 1) CanDIssWood();
}

// Aims the walk at the next free slot and leaves the laying of the plank to other code. It is
// called again after every step of a delivery, so the target moves on as soon as the registered
// count grows.
void AIGoScript::CanDIssWood() {
  AllCanShowWoodAI* track = AllCanShowWoodAI::ins;
  if (!track)
    return engine::log::missing(gameObject(), "the rival's track (AllCanShowWoodAI)", "the rival keeps its wood");
  int n = track->registeredCount();
  // The number of registered planks doubles as the index of the next slot: with 4 laid, the target
  // is allWoodCanGo[4]. A count equal to the size means the track is full.
  if (n >= static_cast<int>(track->allWoodCanGo.size())) return;
  WoodMainBase* slot = track->allWoodCanGo[static_cast<size_t>(n)].get();
  if (!slot)
    return engine::log::missing(track->gameObject(), "the next slot of the rival's track", "the rival keeps its wood");
  sendState(MyAnimationZhuAI::pao);
  if (auto* c = slot->getComponent<engine::Collider>()) c->setEnabled(true);
  FlowObj = &slot->gameObject();
  CanGoMeFlow = true;
}

void AIGoScript::onCollisionEnter(engine::Collider& other) {
  const LeveConfig* L = GameMain::Ins && GameMain::Ins->tmpLevelConfig ? &*GameMain::Ins->tmpLevelConfig : nullptr;
  bool scene12 = L && (L->tmpchangjingID == 1 || L->tmpchangjingID == 2);
  // With empty hands the rival keeps colliding normally, except in scenes 1 and 2, where contacts
  // are ignored whatever it carries. The setting applies to this pair of colliders, not to the
  // rival as a whole.
  if (carriedWood() <= 0 && !scene12) return;
  if (auto* mine = getComponent<engine::Collider>()) world().service<engine::Physics>().ignoreCollision(*mine, other);
}

// --- animation machine ---

namespace {
// One class serves all three states, told apart by the index. The host is held by a Ref because
// the machine may still call a state when the rival is gone.
class RivalState : public Fsmbase {
 public:
  RivalState(FSMAI& host, int index) : host_(&host), index_(index) {}
  void OnEnter() override {
    FSMAI* h = host_.get();
    if (!h) return;  // the rival left with its match
    // The animator index is written before enterIdle, which may ask for another state at once;
    // written afterwards, it would replace the newer index with idle.
    h->setIndex(index_);
    if (index_ == static_cast<int>(MyAnimationZhuAI::daiji)) h->enterIdle();
  }
  void OnExit() override {
    if (index_ == static_cast<int>(MyAnimationZhuAI::famu))
      if (FSMAI* h = host_.get()) h->CanGoNoDisTree();
  }

 private:
  engine::Ref<FSMAI> host_;
  int index_;
};
}  // namespace

void FSMAI::awake() {
  tmpMe = getComponent<AIGoScript>();
  tmpAnimator = getComponent<engine::Animator>();
  tmpManage = std::make_unique<FSMManager>(3);
  // States are added in the order of the enum, so a MyAnimationZhuAI value can be passed to
  // ChangeState as an index. A new state needs its place in both.
  for (int i = 0; i < 3; ++i) tmpManage->AddAnimation(std::make_unique<RivalState>(*this, i));
}

void FSMAI::start() { ChangeStart(MyAnimationZhuAI::daiji); }

void FSMAI::onEnable() {
  EventDispatch::RegisterReceiver<MyAnimationZhuAI>(EventConst::tmpCanGoChangeAI, {this, &FSMAI::ChangeStart});
}
void FSMAI::onDisable() {
  EventDispatch::UnRegisterReceiver<MyAnimationZhuAI>(EventConst::tmpCanGoChangeAI, {this, &FSMAI::ChangeStart});
}
void FSMAI::update() {
  if (tmpManage) tmpManage->Update();
}

void FSMAI::ChangeStart(MyAnimationZhuAI n) {
  // Stored before the change, because entering idle can request a further state from inside
  // ChangeState. Stored afterwards, it would overwrite that newer value.
  tmpMyIditor = n;
  if (tmpManage) tmpManage->ChangeState(static_cast<int>(n));
}

void FSMAI::setIndex(int value) {
  if (engine::Animator* a = tmpAnimator.get()) a->setInteger("Index", value);
}

// Decides what follows idle. A stun that interrupts chopping turns CanGoWood off, which keeps the
// rival standing here until the stun ends. Wood in hand goes first, so a delivery comes before a
// new tree.
void FSMAI::enterIdle() {
  AIGoScript* me = tmpMe.get();
  if (!me || !CanGoWood) return;
  if (me->carriedWood() >= 1) {
    me->CanDIssWood();
    return;
  }
  // Idle with empty hands during play (a bomb emptied the backpack, or the trees fell during a
  // stun): go for a tree instead of standing for the rest of the match.
  AIDao_D* dao = getComponent<AIDao_D>();
  bool playing = LoadAllGameJevt::ins && LoadAllGameJevt::ins->matchStarted();
  // A rival that already has a target or a chosen tree is left alone, and a stunned one is started
  // again by the end of its stun.
  if (playing && !me->CanGo && !me->CanGoMeFlow && !me->CanGetV3 && !(dao && dao->stunned()))
    me->CanGoGetWoodGoKillWood();
}

// Runs whenever the chopping state is left, so a stun, a blast or a normal finish all release the
// trees that AddListTOtREE started. The list is cleared last, because it says which trees to
// release.
void FSMAI::CanGoNoDisTree() {
  AIGoScript* me = tmpMe.get();
  if (!me) return engine::log::missing(gameObject(), "its rival (AIGoScript, tmpMe)", "the rival stands still");
  for (auto& ref : me->tmpALLCanDis)
    if (NewTreeData* tree = ref.get()) tree->CanGoNoDisMe();
  me->tmpALLCanDis.clear();
}

// --- prop effects ---

void AIDao_D::readFields(const engine::TemplateFields& f) {
  YanWuTe = f.object("YanWuTe");
  xuanyun = f.object("xuanyun");
  tmpFuTou = f.object("tmpFuTou");
  tmpShouGuGe = f.object("tmpShouGuGe");
  f.read("aiTreeFlow", aiTreeFlow);
}

void AIDao_D::awake() {
  Ins = this;
  CanPlaying = true;
  // Without a hand bone in the template, tools are attached to the rival's own object.
  if (!tmpShouGuGe) tmpShouGuGe = &gameObject();
}

void AIDao_D::onDestroy() {
  // Clears the pointer only if it still names this object, so a late destruction does not wipe out
  // a newer instance.
  if (Ins == this) Ins = nullptr;
}

// An end time within kTimerSlack of now counts as past, so a timer that fires a moment early still
// finds its own stun over.
bool AIDao_D::stunned() const { return stunEnd_ > world().time() + minigame::kTimerSlack; }

// Tweens the scale to its present value, which changes nothing visible and serves purely as a
// clock. The callback is skipped once the component is gone, which is why callers may capture
// this.
engine::TweenRef AIDao_D::timer(float seconds, std::function<void()> done) {
  engine::Ref<AIDao_D> me(this);
  return engine::tween::scale(gameObject(), transform().localScale(), seconds).onComplete([me, done] {
    if (me.get()) done();
  });
}

// A chopping rival must have CanGoWood off before idle is requested; otherwise enterIdle would
// send it off again in the middle of the stun. A walking rival just loses its movement flag and
// keeps its state.
void AIDao_D::stopWalking(bool chopping) {
  auto* fsm = getComponent<FSMAI>();
  auto* me = getComponent<AIGoScript>();
  if (me) me->CanGoMeFlow = false;
  if (chopping) {
    if (fsm) fsm->CanGoWood = false;
    sendState(MyAnimationZhuAI::daiji);
  }
}

void AIDao_D::WuYun_D() {
  if (!CanPlaying) return;
  auto* fsm = getComponent<FSMAI>();
  tmpCanShow = fsm ? fsm->tmpMyIditor : MyAnimationZhuAI::daiji;
  stopWalking(tmpCanShow == MyAnimationZhuAI::famu);
  const DaoJuConfig* c = props();
  float t = c ? atLevel(c->WuYun.TimeToYun, HuoAllData::ShowWuYunLevel(), 1.0f) : 1.0f;
  // Keeps the later end when stuns overlap: with one ending at 12 and a new one ending at 11.5,
  // the value stays 12. The timer firing at 11.5 then finds the rival still stunned and does
  // nothing.
  stunEnd_ = std::max(stunEnd_, world().time() + t);
  timer(t, [this] { WuYunEnd_D(); });
}

void AIDao_D::WuYunEnd_D() {
  if (!CanPlaying || stunned()) return;
  auto* me = getComponent<AIGoScript>();
  if (tmpCanShow != MyAnimationZhuAI::famu) {
    if (me) me->CanGoGetWoodGoKillWood();
  } else {
    // Must come before the idle request, because enterIdle returns at once while CanGoWood is off.
    if (auto* fsm = getComponent<FSMAI>()) fsm->CanGoWood = true;
    sendState(MyAnimationZhuAI::daiji);
  }
}

void AIDao_D::YanWuDan_D() {
  if (!CanPlaying) return;
  if (engine::GameObject* smoke = YanWuTe.get()) smoke->setActive(true);
  const DaoJuConfig* c = props();
  float t = c ? atLevel(c->yanwudan.TimeToPlay, HuoAllData::ShowYanWuLevel(), 2.0f) : 2.0f;
  // The later of two smoke ends wins, and the timer callback compares against it, so an earlier
  // timer leaves the effect on.
  smokeEnd_ = std::max(smokeEnd_, world().time() + t);
  timer(t, [this] {
    if (world().time() + minigame::kTimerSlack < smokeEnd_) return;  // a later smoke still covers the rival
    if (ShowAiCamera::ins) ShowAiCamera::ins->CanShowCamera(false);
    if (engine::GameObject* smoke = YanWuTe.get()) smoke->setActive(false);
  });
}

// Empties the rival's hands before a new tool, so a knife and a stick are not held together. The
// reach returns to aiTreeFlow only when a knife was really held, since the stick does not alter
// it.
void AIDao_D::dropTool() {
  if (engine::GameObject* knife = tmpCanShowsDao.get()) {
    world().destroy(knife);
    if (AllTreeManager::ins) AllTreeManager::ins->aiTreeAllCanShow = aiTreeFlow;
  }
  if (engine::GameObject* stick = tmpCanShowsBangZi.get()) world().destroy(stick);
  tmpCanShowsDao = {};
  tmpCanShowsBangZi = {};
  if (engine::GameObject* axe = tmpFuTou.get()) axe->setActive(true);
}

void AIDao_D::Dao_D() {
  const DaoJuConfig* c = props();
  if (!CanPlaying || !c) return;
  dropTool();
  if (engine::GameObject* axe = tmpFuTou.get()) axe->setActive(false);
  engine::GameObject* hand = tmpShouGuGe.get();
  engine::GameObject* knife =
      minigame::holdTool(hand, c->Dao_D.DaoWuTi, "Dao", c->Dao_D.DaoPos, c->Dao_D.DaoRotation, minigame::kNobody);
  tmpCanShowsDao = knife;
  // The configured reach is cut to a whole number, so 5.9 becomes 5.
  if (AllTreeManager::ins) AllTreeManager::ins->aiTreeAllCanShow = static_cast<int>(std::trunc(c->Dao_D.tmpGoTreeCanShowssAI));
  // Remembers which knife this timer belongs to. If a second knife is picked up first, the old
  // timer sees a different one in tmpCanShowsDao and leaves the new knife and its reach alone.
  engine::ObjectRef mine = knife;
  timer(c->Dao_D.TimeToPlayAI, [this, mine] {
    if (!mine || !(tmpCanShowsDao == mine)) return;
    world().destroy(mine.get());
    tmpCanShowsDao = {};
    if (engine::GameObject* axe = tmpFuTou.get()) axe->setActive(true);
    if (AllTreeManager::ins) AllTreeManager::ins->aiTreeAllCanShow = aiTreeFlow;
  });
}

void AIDao_D::Bang_D() {
  const DaoJuConfig* c = props();
  if (!CanPlaying || !c) return;
  dropTool();
  if (engine::GameObject* axe = tmpFuTou.get()) axe->setActive(false);
  engine::GameObject* hand = tmpShouGuGe.get();
  // The rival's stick hits the player.
  engine::GameObject* stick = minigame::holdTool(hand, c->mugun.MuGunMoxing, "MuGun", c->mugun.DaoPos,
                                                 c->mugun.DaoRotation, minigame::kPlayerSide);
  tmpCanShowsBangZi = stick;
  // Same guard as for the knife: the timer removes its own stick and not a later one.
  engine::ObjectRef mine = stick;
  timer(c->mugun.TimeToPlayAI, [this, mine] {
    if (!mine || !(tmpCanShowsBangZi == mine)) return;
    world().destroy(mine.get());
    tmpCanShowsBangZi = {};
    if (engine::GameObject* axe = tmpFuTou.get()) axe->setActive(true);
  });
}

void AIDao_D::BangGet_D(engine::Vec3 player) {
  tmpQ2.kill(false);
  tmpQ.kill(false);
  stunEnd_ = -1;  // the running stun is replaced, its end never runs
  // Throws the rival to the far side of the field's origin from the player: a player at x 2, z -4
  // sends it towards x -2.3, z 4.6. Its height is kept, and keepOnField adjusts the point before
  // the tween starts.
  engine::Vec3 to{-1.15f * player.x, transform().position().y, -1.15f * player.z};
  to = minigame::keepOnField(to);
  tmpQ2 = engine::tween::move(gameObject(), to, 0.35f);
  if (engine::GameObject* s = xuanyun.get()) s->setActive(true);
  auto* fsm = getComponent<FSMAI>();
  // The interrupted state is stored before stopWalking, which may switch the machine to idle.
  // XuanYunEnd_D uses it to choose how to resume.
  tmpCanShow = fsm ? fsm->tmpMyIditor : MyAnimationZhuAI::daiji;
  stopWalking(tmpCanShow == MyAnimationZhuAI::famu);
  const DaoJuConfig* c = props();
  float t = c ? atLevel(c->mugun.TimeToXuanYun, HuoAllData::ShowMuBangLevel(), 1.0f) : 1.0f;
  stunEnd_ = world().time() + t;
  tmpQ = timer(t, [this] { XuanYunEnd_D(); });
}

void AIDao_D::zhadan_D() {
  if (engine::GameObject* s = xuanyun.get()) s->setActive(true);
  // With the count at zero, the next idle finds empty hands and looks for a tree instead of
  // walking to the track.
  if (auto* data = getComponent<AIData>()) data->WoodNumber = 0;
  if (AiWoodBag::ins) AiWoodBag::ins->DisWoodAll();
  auto* fsm = getComponent<FSMAI>();
  stopWalking(fsm && fsm->tmpMyIditor == MyAnimationZhuAI::famu);
  const DaoJuConfig* c = props();
  float t = c ? atLevel(c->zhadan.TimeToXuanYun, HuoAllData::ShowBoolLevel(), 1.5f) : 1.5f;
  stunEnd_ = std::max(stunEnd_, world().time() + t);
  tmpQ = timer(t, [this] { XuanYunEnd_D(); });
}

// Shared end of the stick and bomb stuns. CanGoWood is restored first, so that the idle requested
// for an interrupted chop can lead to an action; other states go straight to choosing a tree.
void AIDao_D::XuanYunEnd_D() {
  if (stunned()) return;  // a later stun ends later
  if (engine::GameObject* s = xuanyun.get()) s->setActive(false);
  if (auto* fsm = getComponent<FSMAI>()) fsm->CanGoWood = true;
  if (tmpCanShow == MyAnimationZhuAI::famu) {
    sendState(MyAnimationZhuAI::daiji);
  } else if (auto* me = getComponent<AIGoScript>()) {
    me->CanGoGetWoodGoKillWood();
  }
}

void AllDaoJuToAI::awake() { Ins = this; }
void AllDaoJuToAI::onDestroy() {
  if (Ins == this) Ins = nullptr;
}
// References whose prop is already gone are skipped, and the list is emptied so that a second call
// finds nothing to destroy.
void AllDaoJuToAI::Clange() {
  for (auto& ref : AllDaoJuToAi)
    if (engine::GameObject* o = ref.get()) world().destroy(o);
  AllDaoJuToAi.clear();
}
