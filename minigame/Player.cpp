/*
 * Moves the player's character by the joystick, starts chopping when the stick is let go, and
 * plays out the props that hit or arm the character. CeShiPlay sends the wanted state as an event,
 * FSMplayer switches its machine and the animator, and leaving the chop state cancels the trees in
 * tmpALLCanDis. PlayerDao_D runs timed effects that block input through the play screen, swap the
 * tool in hand or change the chopping range in AllTreeManager. The screen must be in
 * GameMain::tmpS before cANaDDmYpLAYERING subscribes to it.
 */
#include "minigame/Player.h"

#include <algorithm>
#include <cmath>

#include "core/EventConst.h"
#include "core/GameMain.h"
#include "core/HuoAllData.h"
#include "engine/animator.h"
#include "engine/collider.h"
#include "engine/component_registry.h"
#include "engine/input.h"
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
#include "minigame/PlayScreen.h"
#include "minigame/Props.h"
#include "minigame/Trees.h"

PlayerDao_D* PlayerDao_D::Ins = nullptr;
CanGoAudioPlayerIng* CanGoAudioPlayerIng::Ins = nullptr;
ENGINE_COMPONENT(CeShiPlay);
ENGINE_COMPONENT(FSMplayer);
ENGINE_COMPONENT(PlayerDao_D);
ENGINE_COMPONENT(CanGoAudioPlayerIng);

using EventDispatchSync::EventDispatch;

namespace minigame {
// The developer's key that forces the chop state; off in shipped builds.
bool debugKeys = false;
}  // namespace minigame

namespace {
// Clamps the level into the table: with three values, level 5 takes the last and level -1 the
// first. The fallback serves only an empty table.
template <class T>
T atLevel(const std::vector<T>& values, int level, T fallback) {
  if (values.empty()) return fallback;
  return values[static_cast<size_t>(std::clamp(level, 0, static_cast<int>(values.size()) - 1))];
}
// Null without a GameMain; callers then use their own default or give up with a log line.
const DaoJuConfig* props() { return GameMain::Ins ? &GameMain::Ins->tmpDaoJuConfig : nullptr; }
// Received by UIRockerPlay::CloseMePlayer: false closes the joystick, true opens it again.
void sendInput(bool on) { EventDispatch::Dispatch<bool>(EventConst::tmpCloseMeToPlay, on); }
// Received by FSMplayer::ChangeStart, which casts the value to a state index.
void sendState(MyAnimationZhu s) { EventDispatch::Dispatch<MyAnimationZhu>(EventConst::tmpCanGoChangePeople, s); }
}  // namespace

// --- the character ---

void CeShiPlay::readFields(const engine::TemplateFields& f) {
  HunagGuan = f.object("HunagGuan");
  f.read("speed", speed);
}

void CeShiPlay::start() {
  if (const DaoJuConfig* c = props()) speed = atLevel(c->yiSu.TMPLEVEs, HuoAllData::ShowYISULevel(), 4.0f);
  tmpALLCanDis.clear();
  if (engine::GameObject* crown = HunagGuan.get()) crown->setActive(false);
  if (engine::GameObject* ai = minigame::findTagged(world(), minigame::kTagAI)) {
    // The two characters pass through each other; both need a collider for the pair to be
    // registered.
    auto* mine = getComponent<engine::Collider>();
    auto* theirs = ai->getComponent<engine::Collider>();
    if (mine && theirs) world().service<engine::Physics>().ignoreCollision(*mine, *theirs);
  }
  if (engine::GameObject* cam = minigame::gameCamera())
    if (auto* follow = cam->getComponent<CamerGoPlay>()) follow->CanFlorPlay(gameObject());
}

void CeShiPlay::onDisable() {
  if (engine::GameObject* cam = minigame::gameCamera())
    if (auto* follow = cam->getComponent<CamerGoPlay>()) follow->DIsMe();
}

void CeShiPlay::update() {
  // The outer test makes this fire once, when the last tree disappears. A list that was already
  // empty sends nothing, so a running character is not forced to idle each frame.
  if (!tmpALLCanDis.empty()) {
    std::erase_if(tmpALLCanDis, [](const engine::Ref<NewTreeData>& r) { return !r.get(); });
    if (tmpALLCanDis.empty()) sendState(MyAnimationZhu::daiji);
  }
  if (engine::GameObject* crown = HunagGuan.get())
    if (GameMain::Ins) {
      // A tie counts as the player's lead, as it does for the badges on the play screen.
      bool lead = GameMain::Ins->CanShowPlayeringAI <= GameMain::Ins->CanShowPlayering;
      if (crown->activeSelf() != lead) crown->setActive(lead);
    }
}

void CeShiPlay::cANaDDmYpLAYERING() {
  UIRockerPlay* screen = GameMain::Ins ? GameMain::Ins->tmpS.get() : nullptr;
  if (!screen)
    return engine::log::missing(gameObject(), "the play screen (GameMain tmpS)",
                                "the character takes no input from it");
  // Drops the earlier subscriptions first, so a second call does not move the character twice per
  // frame. The ids belong to the old screen, so this must come before js changes.
  if (UIRockerPlay* old = js.get()) {
    old->OnJoyStickTouchBegin.remove(beginId_);
    old->OnJoyStickTouchMove.remove(moveId_);
    old->OnJoyStickTouchEnd.remove(endId_);
  }
  js = screen;
  engine::Ref<CeShiPlay> me(this);
  beginId_ = screen->OnJoyStickTouchBegin.add([me](engine::Vec2 a) {
    if (CeShiPlay* p = me.get()) p->OnJoyStickBegin(a);
  });
  moveId_ = screen->OnJoyStickTouchMove.add([me](engine::Vec2 a) {
    if (CeShiPlay* p = me.get()) p->OnJoyStickMove(a);
  });
  endId_ = screen->OnJoyStickTouchEnd.add([me] {
    if (CeShiPlay* p = me.get()) p->OnJoyStickEnd();
  });
  screen->tmpPlayer = &gameObject();
}

void CeShiPlay::OnJoyStickBegin(engine::Vec2) {
  if (auto* c = getComponent<engine::BoxCollider>()) c->setEnabled(true);
  engine::log::info("开始触摸虚拟摇杆");
}

// Called each frame while the stick is pulled past its threshold. Switching to pao leaves the chop
// state, and PlayerState::OnExit then cancels the trees in progress.
void CeShiPlay::OnJoyStickMove(engine::Vec2 axis) {
  sendState(MyAnimationZhu::pao);
  // The stick's x becomes world x and its y becomes world z, so pushing straight up faces +z.
  engine::Vec3 dir{axis.x, 0, axis.y};
  // A direction too short to normalise keeps the last facing.
  if (dir.sqrLength() > 1e-12f) transform().setRotation(engine::Quat::lookRotation(dir.normalized()));
  // A stun clears CanShow, which stops the walking but not the turning. Scaling by the frame time
  // makes the speed units per second: 4 over a 0.1 s frame is 0.4.
  if (CanShow) transform().translate(engine::Vec3::forward() * (speed * world().deltaTime()));
}

void CeShiPlay::OnJoyStickEnd() {
  engine::log::info("触摸移动摇杆结束");
  if (AllTreeManager::ins) CanDissAllTree(AllTreeManager::ins->alltree);
}

// Marks the trees in range and picks the state from the result. Called when the stick is released,
// so chopping starts only once the character stops.
void CeShiPlay::CanDissAllTree(const std::vector<engine::Ref<NewTreeData>>& trees) {
  float range = AllTreeManager::ins ? AllTreeManager::ins->TreeAllCanShow : 0.0f;
  // Walks a copy, so the loop holds even if CanGoDisMe changes the manager's own list.
  std::vector<engine::Ref<NewTreeData>> copy = trees;
  engine::Vec3 here = transform().position();
  for (auto& ref : copy) {
    NewTreeData* tree = ref.get();
    // Skips destroyed trees and those whose CanCanMe is already set.
    if (!tree || tree->CanCanMe) continue;
    if (engine::distance(here, tree->transform().position()) <= range) {
      // Listed before the tree is told, so a call of forget from inside CanGoDisMe would find the
      // entry.
      tmpALLCanDis.push_back(tree);
      tree->CanGoDisMe(minigame::kPlayerSide);
    }
  }
  sendState(tmpALLCanDis.empty() ? MyAnimationZhu::daiji : MyAnimationZhu::famu);
}

// Also sweeps out dead references. It sends no state itself, and update's switch to daiji runs
// only when the list still held entries at the start of that frame.
void CeShiPlay::forget(const NewTreeData& tree) {
  std::erase_if(tmpALLCanDis, [&](const engine::Ref<NewTreeData>& r) { return !r.get() || r.get() == &tree; });
}

int CeShiPlay::carriedWood() const {
  auto* data = getComponent<PlayData>();
  return data ? data->WoodNumber : 0;
}

// --- animation machine ---

namespace {
// One class serves all three states: the index is both the slot in the machine and the animator's
// "Index" value. Only famu has work to do on leaving.
class PlayerState : public Fsmbase {
 public:
  PlayerState(FSMplayer& host, int index) : host_(&host), index_(index) {}
  void OnEnter() override {
    if (FSMplayer* h = host_.get()) h->setIndex(index_);
  }
  void OnExit() override {
    if (index_ == static_cast<int>(MyAnimationZhu::famu))
      if (FSMplayer* h = host_.get()) h->CanGoNoDisTree();
  }

 private:
  engine::Ref<FSMplayer> host_;
  int index_;
};
}  // namespace

void FSMplayer::awake() {
  tmpMe = getComponent<CeShiPlay>();
  tmpAnimator = getComponent<engine::Animator>();
  tmpManage = std::make_unique<FSMManager>(3);
  // The slots are filled in order 0 to 2 and ChangeStart casts the enum straight to a slot, so a
  // new MyAnimationZhu value needs its state added here at the same position.
  for (int i = 0; i < 3; ++i) tmpManage->AddAnimation(std::make_unique<PlayerState>(*this, i));
  tmpMyIditor = MyAnimationZhu::daiji;
}

void FSMplayer::start() { tmpManage->ChangeState(0); }

void FSMplayer::onEnable() {
  EventDispatch::RegisterReceiver<MyAnimationZhu>(EventConst::tmpCanGoChangePeople, {this, &FSMplayer::ChangeStart});
}
void FSMplayer::onDisable() {
  EventDispatch::UnRegisterReceiver<MyAnimationZhu>(EventConst::tmpCanGoChangePeople, {this, &FSMplayer::ChangeStart});
}

void FSMplayer::update() {
  if (tmpManage) tmpManage->Update();
  if (minigame::debugKeys && world().input().keyDown("a")) tmpManage->ChangeState(1);
}

void FSMplayer::ChangeStart(MyAnimationZhu n) {
  if (tmpManage) tmpManage->ChangeState(static_cast<int>(n));
}

// Reports daiji until awake has built the machine.
MyAnimationZhu FSMplayer::state() const {
  return tmpManage ? static_cast<MyAnimationZhu>(tmpManage->nowState()) : MyAnimationZhu::daiji;
}

// Runs from PlayerState::OnExit when chopping ends early or is finished. CanGoNoDisMe must not
// call CeShiPlay::forget, which would erase from the list being walked.
void FSMplayer::CanGoNoDisTree() {
  CeShiPlay* me = tmpMe.get();
  if (!me) return engine::log::missing(gameObject(), "its character (CeShiPlay, tmpMe)", "the character stands still");
  for (auto& ref : me->tmpALLCanDis)
    if (NewTreeData* tree = ref.get()) tree->CanGoNoDisMe();
  me->tmpALLCanDis.clear();
}

void FSMplayer::setIndex(int value) {
  if (engine::Animator* a = tmpAnimator.get()) a->setInteger("Index", value);
}

// --- the weapon and prop effects ---

void PlayerDao_D::readFields(const engine::TemplateFields& f) {
  YanWuTe = f.object("YanWuTe");
  xuanyun = f.object("xuanyun");
  tmpShouGuGe = f.object("tmpShouGuGe");
}

void PlayerDao_D::awake() {
  Ins = this;
  // Without a hand bone in the template, tools hang on the character itself.
  if (!tmpShouGuGe) tmpShouGuGe = &gameObject();
  LoadDaoToshow();
}

void PlayerDao_D::onDestroy() {
  // Clears the pointer only if it is still this one, so an older object going away does not wipe a
  // newer one.
  if (Ins == this) Ins = nullptr;
}

void PlayerDao_D::LoadDaoToshow() {
  if (!GameMain::Ins || GameMain::Ins->tmpPiFuConfig.WuQiFbx.empty()) return;
  const auto& rows = GameMain::Ins->tmpPiFuConfig.WuQiFbx;
  int id = HuoAllData::ShowWuQIID();
  // Ids count from 1: id 3 reads rows[2]. An id of 0 or past the end takes the first row.
  const WuQiFbx& row = id >= 1 && static_cast<size_t>(id) <= rows.size() ? rows[static_cast<size_t>(id - 1)] : rows.front();
  engine::GameObject* hand = tmpShouGuGe.get();
  // Returning here leaves tmpFuTou empty, which is why each later use of the axe tests it.
  if (!hand || row.TMppIfU.empty() || !world().assets() || !world().assets()->exists(row.TMppIfU)) return;
  engine::GameObject* axe = engine::instantiate(row.TMppIfU, hand);
  if (!axe) return;  // logged by the loader
  axe->transform().setLocalPosition(row.tmpPos);
  engine::tween::localRotate(*axe, row.tmpRat, 0.1f);
  axe->transform().setLocalScale(row.tmpScal);
  tmpCanShowsDaoss = axe;
  tmpFuTou = axe;
}

// A tween from the current scale to the same scale shows nothing and serves as a clock. The
// callbacks passed in capture a bare this; the check of me before done() is what keeps them from
// running on a destroyed object.
void PlayerDao_D::timer(float seconds, std::function<void()> done) {
  engine::Ref<PlayerDao_D> me(this);
  engine::tween::scale(gameObject(), transform().localScale(), seconds).onComplete([me, done] {
    if (me.get()) done();
  });
}

// The slack makes a stun count as over slightly before its end, the same margin that the timer
// callback in stun uses.
bool PlayerDao_D::stunned() const { return stunEnd_ > world().time() + minigame::kTimerSlack; }

void PlayerDao_D::stun(float seconds, bool stars) {
  CeShiPlay* me = getComponent<CeShiPlay>();
  if (stars)
    if (engine::GameObject* s = xuanyun.get()) s->setActive(true);
  if (me) me->CanShow = false;
  // Closing the input can release a held finger, and that release may start chopping through
  // OnJoyStickEnd. The idle state is therefore sent after it, which cancels any trees just marked.
  sendInput(false);
  sendState(MyAnimationZhu::daiji);
  // Keeps the latest end of overlapping stuns. A 2 s stun at time 10 ends at 12; a 0.5 s one at 11
  // leaves that end alone, and its callback at 11.5 returns without freeing the character.
  stunEnd_ = std::max(stunEnd_, world().time() + seconds);
  timer(seconds, [this] {
    // A later stun that ends after this one keeps the character down.
    if (world().time() + minigame::kTimerSlack < stunEnd_) return;
    if (CeShiPlay* p = getComponent<CeShiPlay>()) p->CanShow = true;
    if (engine::GameObject* s = xuanyun.get()) s->setActive(false);
    sendInput(true);
  });
}

void PlayerDao_D::WuYun_D() {
  const DaoJuConfig* c = props();
  stun(c ? c->WuYun.TimeToYunAI : 1.0f, false);
}

// Darkens the view for a time, or does nothing while CanShows is set. Input stays open, unlike in
// a stun.
void PlayerDao_D::YanWuDan_D() {
  if (CanShows) return;
  const DaoJuConfig* c = props();
  if (engine::GameObject* smoke = YanWuTe.get()) smoke->setActive(true);
  minigame::setDarkness(true);
  float t = c ? c->yanwudan.TimeToPlayAI : 3.0f;
  // Overlapping smokes are joined by their latest end, as stuns are.
  smokeEnd_ = std::max(smokeEnd_, world().time() + t);
  timer(t, [this] {
    if (world().time() + minigame::kTimerSlack < smokeEnd_) return;  // a later smoke still covers the player
    minigame::setDarkness(false);
    if (engine::GameObject* smoke = YanWuTe.get()) smoke->setActive(false);
  });
}

// Empties the hand before a new tool, so knife and club are not held together. The chopping range
// is restored only when a knife was there, because the club does not change it.
void PlayerDao_D::dropTool() {
  if (engine::GameObject* knife = tmpCanShowsDao.get()) {
    world().destroy(knife);
    if (AllTreeManager::ins) AllTreeManager::ins->TreeAllCanShow = AllTreeManager::playerRange();
  }
  if (engine::GameObject* stick = tmpCanShowsBangZi.get()) world().destroy(stick);
  tmpCanShowsDao = {};
  tmpCanShowsBangZi = {};
  if (engine::GameObject* axe = tmpFuTou.get()) axe->setActive(true);
}


void PlayerDao_D::Dao_D() {
  const DaoJuConfig* c = props();
  if (!c) return engine::log::missing(gameObject(), "the composition root (GameMain)", "the stick has no effect");
  dropTool();
  if (engine::GameObject* axe = tmpFuTou.get()) axe->setActive(false);
  engine::GameObject* knife = minigame::holdTool(tmpShouGuGe.get(), c->Dao_D.DaoWuTi, "Dao", c->Dao_D.DaoPos,
                                                 c->Dao_D.DaoRotation, minigame::kNobody);
  tmpCanShowsDao = knife;
  int level = HuoAllData::ShowDaoLevel();
  // Cuts the range to a whole number: 2.9 becomes 2, and the fallback of 1.5 becomes 1.
  if (AllTreeManager::ins)
    AllTreeManager::ins->TreeAllCanShow = std::trunc(atLevel(c->Dao_D.tmpGoTreeCanShowss, level, 1.5f));
  engine::ObjectRef mine = knife;
  timer(atLevel(c->Dao_D.TimeToPlay, level, 4.0f), [this, mine] {
    // Only the knife this timer was started for is taken away.
    if (!mine || !(tmpCanShowsDao == mine)) return;
    world().destroy(mine.get());
    tmpCanShowsDao = {};
    if (engine::GameObject* axe = tmpFuTou.get()) axe->setActive(true);
    if (AllTreeManager::ins) AllTreeManager::ins->TreeAllCanShow = AllTreeManager::playerRange();
  });
}

// Same course as Dao_D, but the tool is held for kRivalSide and the chopping range stays as it is.
void PlayerDao_D::Bang_D() {
  const DaoJuConfig* c = props();
  if (!c) return engine::log::missing(gameObject(), "the composition root (GameMain)", "the club has no effect");
  dropTool();
  if (engine::GameObject* axe = tmpFuTou.get()) axe->setActive(false);
  engine::GameObject* stick = minigame::holdTool(tmpShouGuGe.get(), c->mugun.MuGunMoxing, "MuGun", c->mugun.DaoPos,
                                                 c->mugun.DaoRotation, minigame::kRivalSide);
  tmpCanShowsBangZi = stick;
  engine::ObjectRef mine = stick;
  timer(atLevel(c->mugun.TimeToPlay, HuoAllData::ShowMuBangLevel(), 4.0f), [this, mine] {
    // A club replaced meanwhile no longer matches tmpCanShowsBangZi, so its old timer leaves the
    // new one in hand.
    if (!mine || !(tmpCanShowsBangZi == mine)) return;
    world().destroy(mine.get());
    tmpCanShowsBangZi = {};
    if (engine::GameObject* axe = tmpFuTou.get()) axe->setActive(true);
  });
}

void PlayerDao_D::BangGet_D(engine::Vec3 rival) {
  const DaoJuConfig* c = props();
  // Mirrors the rival's position through the world origin and pushes it 15% further out, keeping
  // the character's own height: a rival at x = 2, z = -4 gives x = -2.3, z = 4.6.
  engine::Vec3 to{-1.15f * rival.x, transform().position().y, -1.15f * rival.z};
  // The knock-back never takes the character where the camera cannot follow it.
  to = minigame::keepOnField(to);
  // The slide and the stun start together, so the stick cannot steer against the 0.35 s move while
  // the stun lasts.
  engine::tween::move(gameObject(), to, 0.35f);
  stun(c ? c->mugun.TimeToXuanYunAI : 1.5f, true);
}

// The carried count and the logs shown on the back are kept separately, so both are emptied here
// before the stun.
void PlayerDao_D::zhadan_D() {
  const DaoJuConfig* c = props();
  if (auto* data = getComponent<PlayData>()) data->WoodNumber = 0;
  if (WoodBagPlayer::ins) WoodBagPlayer::ins->DisWoodAll();
  stun(c ? c->zhadan.TimeToXuanYunAI : 2.0f, true);
}

// --- sound board ---

void CanGoAudioPlayerIng::awake() { Ins = this; }
void CanGoAudioPlayerIng::onDestroy() {
  if (Ins == this) Ins = nullptr;
}
// Only adds to a counter, for ids 1 to 3; other ids are ignored, which keeps the index inside that
// range.
void CanGoAudioPlayerIng::CanShowAudio(int id) {
  if (id >= 1 && id <= 3) played[id] += 1;
}
